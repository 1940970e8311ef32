#!/usr/bin/env bash
# The sort of a file larger than its memory budget against GNU sort with the same budget, side by
# side, on the shapes of real lines that bench/make_corpus.sh builds (words, duplicates, long
# shared prefixes): `filetools sort -S BUDGET` (runs in temporary files, merged) against
# `LC_ALL=C sort -u -S BUDGET --parallel=THREADS` (the threads filetools sorts with), both with
# their temporary files in the same folder. Per shape it prints the wall times and their ratio
# against the target (at most 0.4), filetools' peak memory against the budget + 64 MB, and the
# most temporary space it held (sampled every 0.1 s) against 1.1 times the file. The output must
# be byte for byte the in-memory sort's, or the bench stops.
#   bench/spill_bench.sh [MEGABYTES] [BUDGET] [SHAPE...]
#     MEGABYTES  size of each file (default 1000; 4096 for the 4 GB figures)
#     BUDGET     -S for both (default an eighth of the file: 125M for 1000, 512M for 4096)
#     SHAPE      words, duplicates, prefixes (default all three)
#   BENCH_RUNS (default 1), BENCH_INTERLEAVE, FILETOOLS: see bench/lib.sh. The in-memory check
#   needs the file's size + 24 bytes a line of memory; BENCH_SKIP_CHECK=1 leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
BENCH_RUNS=${BENCH_RUNS:-1}  # before lib.sh, whose default is 5
. bench/lib.sh
megabytes=${1:-1000}
budget=${2:-$((megabytes / 8))M}
shift 2 || shift $#
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(words duplicates prefixes)
target=0.4
threads=$(( $(nproc) < 2 ? $(nproc) : 2 ))
bench_build
tmp=$BENCH_WORK/tmp
mkdir -p "$tmp"
budget_kb=$(( $(numfmt --from=iec "$budget") / 1024 ))
echo "spill bench: $megabytes MB per shape, budget $budget, $(nproc) cores ($threads threads each)," \
  "$BENCH_RUNS runs; target ratio $target, peak at most budget + 64 MB, temporary space at most 1.1 x file"

# Runs filetools once more, and prints its peak memory and the most temporary space it held.
peak_and_space() {
  local file=$1 pid used most=0 size_kb
  size_kb=$(( $(stat -c %s "$file") / 1024 ))
  /usr/bin/time -f %M -o "$BENCH_WORK/peak" \
    "$FILETOOLS" sort -S "$budget" -T "$tmp" -o "$BENCH_WORK/ours" "$file" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    used=$(du -sk "$tmp" 2>/dev/null | cut -f1)
    [ "${used:-0}" -gt "$most" ] && most=$used
    sleep 0.1
  done
  wait "$pid"
  bench_report_peak "$(tail -1 "$BENCH_WORK/peak")" $((budget_kb + 64 * 1024))
  awk -v m="$most" -v f="$size_kb" 'BEGIN {
    printf "  temporary space at most %d KB, file %d KB: %.2f x the file %s\n", m, f, m / f,
      (m <= 1.1 * f ? "(met)" : "(NOT met)") }'
}

for shape in "${shapes[@]}"; do
  file=$BENCH_DATA/sort-$shape-$megabytes.txt
  [ -s "$file" ] || bench/make_corpus.sh "$file" "$megabytes" "$shape"
  echo "$shape: $(stat -c %s "$file") bytes, $(wc -l < "$file") lines"
  bench_compare "spill $shape -S $budget" "$target" \
    "$FILETOOLS sort -S $budget -T $tmp -o $BENCH_WORK/ours $file" \
    "LC_ALL=C sort -u -S $budget --parallel=$threads -T $tmp -o $BENCH_WORK/theirs $file"
  peak_and_space "$file"
  # The spilled output must be byte for byte the in-memory sort's (which may order lines with
  # bytes below the newline differently from GNU sort).
  if [ "${BENCH_SKIP_CHECK:-0}" != 1 ]; then
    "$FILETOOLS" sort -o "$BENCH_WORK/memory" "$file" >/dev/null 2>&1
    cmp -s "$BENCH_WORK/ours" "$BENCH_WORK/memory" || { echo "  OUTPUTS DIFFER ($shape)" >&2; exit 1; }
    rm -f "$BENCH_WORK/memory"
  fi
done
