#!/usr/bin/env bash
# The file sort against GNU sort, side by side on one file of real lines (bench/make_corpus.sh):
#   1. filetools sort (defaults: equal records left out)  vs  LC_ALL=C sort -u
#   2. filetools sort -k 3,4 --keep-equal                 vs  LC_ALL=C sort -s -t\001 -k1.3,1.6
# Prints the wall-time ratios (target: at most 0.5) and filetools' peak memory against its bound
# (file size + 24 bytes per record + 64 MB). Both outputs of a pair must hold the same lines.
#   bench/sort_bench.sh [MEGABYTES]   (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100}
exe=build/release/cli/filetools
[ -x "$exe" ] || scripts/build.sh release
mkdir -p bench/data bench/results
corpus=bench/data/corpus$megabytes.txt
[ -s "$corpus" ] || bench/make_corpus.sh "$corpus" "$megabytes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sep=$(printf '\001')

bench_pair() {  # name, filetools command, GNU command
  local name=$1 ours=$2 theirs=$3 csv="bench/results/sort-$1.csv"
  hyperfine --style basic --warmup 1 --runs 5 --export-csv "$csv" -n filetools "$ours" -n "GNU sort" "$theirs" >&2
  awk -F, -v name="$name" 'NR == 2 { ours = $2 } NR == 3 { theirs = $2 }
    END { printf "%-22s filetools %.3f s   GNU sort %.3f s   ratio %.2f %s\n", name, ours, theirs, ours / theirs,
          (ours / theirs <= 0.5 ? "(target met)" : "(target 0.5 not met)") }' "$csv"
}

same_lines() {  # two outputs hold the same lines (the orders of equal keys may differ)
  if cmp -s <(LC_ALL=C sort "$1") <(LC_ALL=C sort "$2"); then echo "  outputs hold the same lines"; else echo "  OUTPUTS DIFFER"; exit 1; fi
}

peak_memory() {  # filetools arguments...
  local kb
  /usr/bin/time -o "$work/memory" -f '%M' "$exe" "$@" >/dev/null 2>&1
  kb=$(tail -1 "$work/memory")
  local size records bound
  size=$(stat -c %s "$corpus")
  records=$(wc -l < "$corpus")
  bound=$(( (size + 24 * records) / 1024 + 64 * 1024 ))
  echo "  peak memory ${kb} KB, bound ${bound} KB $([ "$kb" -le "$bound" ] && echo '(met)' || echo '(NOT met)')"
}

echo "corpus: $corpus, $(stat -c %s "$corpus") bytes, $(wc -l < "$corpus") lines, $(nproc) cores"
bench_pair unique "$exe sort -o $work/ft1 $corpus" "LC_ALL=C sort -u -o $work/gnu1 $corpus"
same_lines "$work/ft1" "$work/gnu1"
peak_memory sort -o "$work/ft1" "$corpus"
bench_pair key-3-4 "$exe sort -k 3,4 --keep-equal -o $work/ft2 $corpus" \
  "LC_ALL=C sort -s -t'$sep' -k1.3,1.6 -o $work/gnu2 $corpus"
same_lines "$work/ft2" "$work/gnu2"
peak_memory sort -k 3,4 --keep-equal -o "$work/ft2" "$corpus"
