#!/usr/bin/env bash
# Installs what is missing, checks the layout of the code against .clang-format, builds with the
# sanitizers, runs every test, then runs each fuzz target for FILETOOLS_FUZZ_SECONDS (default 30;
# 0 skips the fuzzing).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/checkstyle.sh"
"$here/build.sh" debug
cd "$here/../build/debug"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
export ASAN_OPTIONS=detect_leaks=1
ctest --output-on-failure -j "$(nproc)"

seconds=${FILETOOLS_FUZZ_SECONDS:-30}
[ "$seconds" -eq 0 ] || "$here/fuzz.sh" "$seconds"
