#!/usr/bin/env bash
# Checks that every C++ file is laid out as .clang-format says (the house style); lists the files
# that are not and fails. `scripts/checkstyle.sh --fix` lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/checkstyle.$$; then
  grep -o '^[^:]*\.\(cpp\|h\)' /tmp/checkstyle.$$ | sort -u | sed 's/^/checkstyle: not formatted: /'
  rm -f /tmp/checkstyle.$$
  echo "checkstyle: run scripts/checkstyle.sh --fix" >&2
  exit 1
fi
rm -f /tmp/checkstyle.$$
echo "checkstyle: ${#files[@]} files formatted as .clang-format says"
