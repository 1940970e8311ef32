#!/usr/bin/env bash
# The sort of a file larger than its memory budget against GNU sort with the same budget, side by
# side: `filetools sort -S SIZE` (runs in temporary files, merged) against
# `LC_ALL=C sort -u -S SIZE`, both with their temporary files in the same folder. Prints the
# wall times and their ratio (target: at most 0.4), filetools' peak memory against the budget +
# 64 MB, and the most temporary space it held (sampled). The output must be byte-identical to
# the in-memory sort's.
#   bench/spill_bench.sh [MEGABYTES] [BUDGET]     (default 1000 MB, 128M; BENCH_RUNS, see lib.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
megabytes=${1:-1000}
budget=${2:-128M}
BENCH_RUNS=${BENCH_RUNS:-1}
bench_build
file=$(bench_corpus "$megabytes")
tmp=$BENCH_WORK/tmp
mkdir -p "$tmp"
echo "spill bench: $(stat -c %s "$file") bytes, $(wc -l < "$file") lines, budget $budget, $(nproc) cores"
bench_compare "spill unique -S $budget" 0.4 \
  "$FILETOOLS sort -S $budget -T $tmp -o $BENCH_WORK/ours $file" \
  "LC_ALL=C sort -u -S $budget -T $tmp -o $BENCH_WORK/theirs $file"
# The spilled output must be byte for byte the in-memory sort's (which may order lines with
# bytes below the newline differently from GNU sort).
"$FILETOOLS" sort -o "$BENCH_WORK/memory" "$file" >/dev/null 2>&1
cmp "$BENCH_WORK/ours" "$BENCH_WORK/memory" || { echo "OUTPUTS DIFFER" >&2; exit 1; }

# Peak memory, and the temporary space sampled every 0.1 s while it runs.
"$FILETOOLS" sort -S "$budget" -T "$tmp" -o "$BENCH_WORK/ours" "$file" >/dev/null 2>&1 &
pid=$!
most=0
while kill -0 "$pid" 2>/dev/null; do
  used=$(du -sk "$tmp" | cut -f1)
  [ "$used" -gt "$most" ] && most=$used
  sleep 0.1
done
wait "$pid"
echo "  temporary space at most ${most} KB, file $(( $(stat -c %s "$file") / 1024 )) KB"
bound=$(( $(numfmt --from=iec "$budget") / 1024 + 64 * 1024 ))
bench_report_peak "$(bench_peak_kb "$FILETOOLS" sort -S "$budget" -T "$tmp" -o "$BENCH_WORK/ours" "$file")" "$bound"
