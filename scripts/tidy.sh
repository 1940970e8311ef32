#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every C++ source file of the tree that a
# build compiles, using that build's compile_commands.json (default build/debug; the build must
# have been configured, and the dialog's generated moc files built). Fails on the first finding.
# `scripts/tidy.sh [BUILD_DIR] [FILE…]` checks only the named files. The build's flags are g++'s:
# clang would take -Wconversion to mean -Wsign-conversion too and know no -Wno-maybe-uninitialized.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
shift || true
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
if [ $# -gt 0 ]; then
  files=("$@")
else
  # The tree's own sources, as git knows them, that the build compiles.
  mapfile -t files < <(git ls-files '*.cpp' | while read -r f; do
    grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet \
  --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-sign-conversion >"$report" 2>&1 || status=$?
grep -v '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\|^Suppressed\|^Use -header-filter' "$report" || true
if [ "$status" -ne 0 ]; then
  echo "tidy: clang-tidy found the problems above" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files checked, nothing found"
