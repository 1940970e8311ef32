#!/usr/bin/env bash
# The quick loop while working: builds build/quick (debug, no sanitizers, optimised a little) and
# runs every test that is not labelled slow, as many at a time as there are cores. The fast core
# tests run as four processes rather than one per test. Arguments go to ctest (e.g. -R merge).
# scripts/test.sh still runs everything, with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/quick -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DFILETOOLS_QUICK_TESTS=ON >/dev/null
cmake --build build/quick -j "$(nproc)"
cd build/quick
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
ctest -LE slow -j "$(nproc)" --output-on-failure "$@"
