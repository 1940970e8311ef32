#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, and runs every test.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh" debug
cd "$here/../build/debug"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
export ASAN_OPTIONS=detect_leaks=1
ctest --output-on-failure -j "$(nproc)"
