#!/usr/bin/env bash
# Builds the two sorted inputs of the merge benchmark from real text that Debian ships. Shape
# "mixed" (the default): the English and Dutch word lists (wamerican-huge, wdutch), the licence
# and copyright texts and the C and C++ headers under /usr/include. Shape "words": the two word
# lists alone. The lines are dealt out in turn to A only, to both A and B, and to B only, so that
# about half of each file also occurs in the other, and each file is sorted with `LC_ALL=C sort`.
#
# Tabs become blanks and the bytes 0..8 and CR are left out: GNU's tools compare a line without
# its newline, the merge compares a record with it (the newline, byte 10, orders below every
# printable byte), and the two orders agree exactly when no line holds a byte below 10.
#
#   bench/make_merge_inputs.sh A B [MEGABYTES [SHAPE]]   (MEGABYTES of A, default 100; B is about as large)
set -euo pipefail
a=$(realpath -m "${1:?usage: make_merge_inputs.sh A B [MEGABYTES [mixed|words]]}")
b=$(realpath -m "${2:?usage: make_merge_inputs.sh A B [MEGABYTES [mixed|words]]}")
megabytes=${3:-100}
shape=${4:-mixed}
cd "$(dirname "$0")/.."
. bench/lib.sh

lists=("$BENCH_DICT_EN" "$BENCH_DICT_NL")
for list in "${lists[@]}"; do
  [ -r "$list" ] || { echo "make_merge_inputs: $list is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

sources=$BENCH_WORK/sources
unsortedA=$BENCH_WORK/unsorted-a
unsortedB=$BENCH_WORK/unsorted-b
{
  printf '%s\n' "${lists[@]}"
  if [ "$shape" = mixed ]; then
    printf '%s\n' /usr/share/common-licenses/*
    find /usr/share/doc -name copyright -type f 2>/dev/null | LC_ALL=C sort
    find /usr/include -type f \( -name '*.h' -o -name '*.hpp' \) 2>/dev/null | LC_ALL=C sort
  fi
} > "$sources"

# The sources are read again from the start when one pass does not reach the size; the lines
# of a later pass are real lines too, they only add duplicates. When awk has enough it exits,
# the next write of cat fails, and the loop ends.
set +o pipefail
while xargs -d '\n' cat < "$sources" 2>/dev/null; do :; done |
  tr '\t' ' ' | tr -d '\000-\010\r' |
  LC_ALL=C awk -v target=$((megabytes * 1024 * 1024)) -v fileA="$unsortedA" -v fileB="$unsortedB" '
    {
      turn = NR % 3
      if (turn != 2) { print > fileA; sizeA += length($0) + 1 }
      if (turn != 0) print > fileB
      if (sizeA >= target) exit
    }'
set -o pipefail

LC_ALL=C sort -o "$a" "$unsortedA"
LC_ALL=C sort -o "$b" "$unsortedB"
