#!/usr/bin/env bash
# Builds filetools. `scripts/build.sh release` (default) builds build/release for use and
# benchmarks; `scripts/build.sh debug` builds build/debug with the sanitizers, for the tests;
# `scripts/build.sh tsan` builds build/tsan with ThreadSanitizer: only the tests of the threaded
# code (threads_tests), which `ctest` in build/tsan runs. FILETOOLS_WERROR=ON in the environment
# turns the compiler's warnings into errors, as CI does. `scripts/build.sh package` builds
# build/package (release, no tests) and makes the Debian package there with `cpack -G DEB`.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
targets=()
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) flags=(-DCMAKE_BUILD_TYPE=Debug -DFILETOOLS_SANITIZE=ON) ;;
  tsan) flags=(-DCMAKE_BUILD_TYPE=Debug -DFILETOOLS_TSAN=ON -DFILETOOLS_BUILD_GUI=OFF) targets=(--target threads_tests) ;;
  package) flags=(-DCMAKE_BUILD_TYPE=Release -DFILETOOLS_BUILD_TESTS=OFF) ;;
  *) echo "usage: $0 [release|debug|tsan|package]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" -DFILETOOLS_WERROR="${FILETOOLS_WERROR:-OFF}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)" "${targets[@]}"
if [ "$kind" = package ]; then
  (cd build/package && cpack -G DEB)
fi
