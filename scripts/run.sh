#!/usr/bin/env bash
# Installs what is missing, builds, and starts filetools (the dialog, or a command if given).
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh" release
exec "$here/../build/release/cli/filetools" "$@"
