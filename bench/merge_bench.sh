#!/usr/bin/env bash
# Merge benchmark: `filetools merge` side by side with the GNU tools on two sorted files of about
# MEGABYTES each (bench/make_merge_inputs.sh builds them once into bench/data/), in two shapes:
# "mixed" (words, licence texts and C headers: lines of every length) and "words" (the word lists
# alone: short lines, many shared between A and B, the most records per byte).
#   -c 5 (everything)   against  LC_ALL=C sort -m A B
#   -c 3 (in A and B)   against  LC_ALL=C comm -12 A B
# Each output is removed before every run, so no run pays for truncating the previous one. Prints
# the wall-time ratios (target: at most 0.3) and the peak memory of the merge (bound: 32 MB,
# whatever the size of the inputs), after checking that the outputs agree byte for byte. A merge
# takes a fifth of a second, and this machine's times move by more than a tenth from one batch of
# runs to the next, so ours and the peer's are timed in turns, eleven runs each, and the medians
# compared.
# With a key (-k 1,8) the merge first reads both inputs once to settle their encoding; that
# reading is timed against the same merge told the encoding it settles on (--encoding bytes for
# the mixed shape, which holds Windows-1252 bytes; utf-8 for the words shape), which skips it
# (target: at most 1.1).
#   bench/merge_bench.sh [MEGABYTES]      (default 100; BENCH_RUNS: see lib.sh, default 11 here)
set -euo pipefail
cd "$(dirname "$0")/.."
BENCH_RUNS=${BENCH_RUNS:-11}
. bench/lib.sh
megabytes=${1:-100}
bench_build
out=$BENCH_WORK/out
BENCH_INTERLEAVE=1

# The outputs must agree: code 5 is sort -m on inputs without CR, and comm -12 pairs equal lines
# one to one as code 3 does.
check() {  # OURS THEIRS
  local expected=$BENCH_WORK/expected
  eval "${2/$out/$expected}"
  eval "$1"
  cmp -s "$out" "$expected" || { echo "OUTPUTS DIFFER: $1 / $2" >&2; exit 1; }
  rm -f "$expected"
}

for shape in mixed words; do
  a=$BENCH_DATA/merge-$shape-a-$megabytes.txt
  b=$BENCH_DATA/merge-$shape-b-$megabytes.txt
  [ -s "$a" ] && [ -s "$b" ] || bench/make_merge_inputs.sh "$a" "$b" "$megabytes" "$shape" >&2
  echo "$shape: A $(stat -c %s "$a") bytes, $(wc -l < "$a") lines; B $(stat -c %s "$b") bytes, $(wc -l < "$b") lines"
  ours5="$FILETOOLS merge -c 5 $a $b $out >/dev/null 2>&1"
  gnu5="LC_ALL=C sort -m $a $b > $out"
  ours3="$FILETOOLS merge -c 3 $a $b $out >/dev/null 2>&1"
  gnu3="LC_ALL=C comm -12 $a $b > $out"
  check "$ours5" "$gnu5"
  check "$ours3" "$gnu3"
  bench_compare "merge $shape -c 5 vs sort -m" 0.3 "$ours5" "$gnu5" "rm -f $out"
  bench_report_peak "$(bench_peak_kb "$FILETOOLS" merge -c 5 "$a" "$b" "$out")" $((32 * 1024))
  bench_compare "merge $shape -c 3 vs comm -12" 0.3 "$ours3" "$gnu3" "rm -f $out"
  bench_report_peak "$(bench_peak_kb "$FILETOOLS" merge -c 3 "$a" "$b" "$out")" $((32 * 1024))
  settled=bytes
  [ "$shape" = words ] && settled=utf-8
  bench_compare "merge $shape -k 1,8 auto/$settled" 1.1 \
    "$FILETOOLS merge -c 5 -k 1,8 $a $b $out >/dev/null 2>&1" \
    "$FILETOOLS merge --encoding $settled -c 5 -k 1,8 $a $b $out >/dev/null 2>&1" "rm -f $out"
done
