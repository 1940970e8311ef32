#!/usr/bin/env bash
# Installs what is missing, checks the layout of the code against .clang-format, builds with the
# sanitizers and with the compiler's warnings as errors, runs clang-tidy over the tree on that
# build's compile_commands.json (any finding fails), runs every test, builds the tests of the
# threaded code with ThreadSanitizer and runs them, then runs each
# fuzz target for FILETOOLS_FUZZ_SECONDS (default 30; 0 skips the fuzzing).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/checkstyle.sh"
FILETOOLS_WERROR=ON "$here/build.sh" debug
"$here/tidy.sh" build/debug
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
export ASAN_OPTIONS=detect_leaks=1
(cd "$here/../build/debug" && ctest --output-on-failure -j "$(nproc)")

FILETOOLS_WERROR=ON "$here/build.sh" tsan
(cd "$here/../build/tsan" && ctest --output-on-failure -j "$(nproc)" -L threads)

seconds=${FILETOOLS_FUZZ_SECONDS:-30}
[ "$seconds" -eq 0 ] || "$here/fuzz.sh" "$seconds"
