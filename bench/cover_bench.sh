#!/usr/bin/env bash
# The exact-cover solver against the npm package dancing-links (installed into bench/ by this
# script with npm, never part of the build), side by side on the same word lists
# (bench/make_cover_instances.py):
#   pentomino   every tiling of the 6x10 board by the twelve pentominoes (9,356)
#   words12     Dutch words of 4 to 7 letters without a repeated letter over "etiasrnolkud" (3,785)
#   words15     the same over "etiasrnolkudgpm" (50,270)
# `filetools combine FILE` against `node bench/cover_peer.mjs FILE`, which builds the same problem
# (columns: the bytes above the blank, rows: the lines without a repeated one). Both must list
# the same combinations; prints both times, the ratio (target: at most 0.25, that is at least
# 4x faster) and filetools' search steps per second.
#   bench/cover_bench.sh [RUNS]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
BENCH_RUNS=${1:-3}
bench_build
steps_exe=$PWD/build/release/bench/cover_steps
[ -d bench/node_modules/dancing-links ] || (cd bench && npm ci --no-audit --no-fund >/dev/null)

instances=$BENCH_DATA/cover
[ -s "$instances/words15.txt" ] || bench/make_cover_instances.py "$instances"

declare -A expected=([pentomino]=9356 [words12]=3785 [words15]=50270)
for name in pentomino words12 words15; do
  file=$instances/$name.txt
  "$FILETOOLS" combine "$file" > "$BENCH_WORK/ours"
  node bench/cover_peer.mjs "$file" > "$BENCH_WORK/theirs"
  count=$(tail -1 "$BENCH_WORK/ours" | awk '{ print $2 }')
  if ! cmp -s <(tail -n +2 "$BENCH_WORK/ours" | LC_ALL=C sort) <(LC_ALL=C sort "$BENCH_WORK/theirs"); then
    echo "$name: COMBINATIONS DIFFER from the peer's" >&2
    exit 1
  fi
  order=$(cmp -s <(tail -n +2 "$BENCH_WORK/ours") "$BENCH_WORK/theirs" && echo "same order" || echo "other order")
  echo "$name: $(wc -l < "$file") lines, $count combinations (expected ${expected[$name]}$([ "$count" = "${expected[$name]}" ] && echo ', met' || echo ', NOT met')), both list the same ($order)"
  bench_compare "cover $name" 0.25 "$FILETOOLS combine $file > /dev/null" "node bench/cover_peer.mjs $file > /dev/null"
  read -r steps _ seconds < <("$steps_exe" "$file")
  ours=$(awk -F, 'NR == 2 { print $2 }' "$BENCH_RESULTS/cover-$name.csv")
  awk -v s="$steps" -v t="$ours" -v own="$seconds" 'BEGIN {
    printf "  %d search steps: %.1f M steps/s over the command'"'"'s time, %.1f M steps/s over the search alone\n", s, s / t / 1e6, s / own / 1e6 }'
  echo "  peak memory $(bench_peak_kb "$FILETOOLS" combine "$file") KB"
done
