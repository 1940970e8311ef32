#!/usr/bin/env bash
# Builds filetools. `scripts/build.sh release` (default) builds build/release for use and
# benchmarks; `scripts/build.sh debug` builds build/debug with the sanitizers, for the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) flags=(-DCMAKE_BUILD_TYPE=Debug -DFILETOOLS_SANITIZE=ON) ;;
  *) echo "usage: $0 [release|debug]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)"
