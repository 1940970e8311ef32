#!/usr/bin/env bash
# The file sort against GNU sort, side by side, on every shape of data that bench/make_corpus.sh
# builds (word lists, heavy duplication, long shared prefixes, sorted, reversed, identical
# lines, mixed line lengths), two jobs each:
#   defaults (equal records left out)       vs  LC_ALL=C sort -u
#   -k 3,4 --keep-equal                     vs  LC_ALL=C sort -s -t\001 -k1.3,1.6
# Per shape and job: both wall times, the ratio (target: at most 0.2), and filetools' peak
# memory against its bound (file size + 24 bytes per line + 64 MB). Both outputs of a job must
# hold the same lines (the order of records with equal keys may differ), or the bench stops.
# The UTF-8 shapes (utf8words: the word lists repeated; utf8records: fixed columns counted in
# characters) are sorted with key positions counted in characters, against the same key text
# counted in bytes (--encoding bytes; target: at most 1.5) and against GNU sort with the same
# columns, which counts bytes whatever the locale (the closest form it has; target 0.2):
#   utf8words   -k 3,4                    vs  LC_ALL=C sort -s -t\001 -k1.3,1.6
#   utf8records -k 26,8,1,24 (the number, then the Dutch word)
#                                         vs  LC_ALL=C sort -s -t\001 -k1.26,1.33 -k1.1,1.24
#   bench/sort_bench.sh [MEGABYTES] [SHAPE...]   (default 100 MB, every shape; 1000 for 1 GB,
#                                                  which takes minutes per shape)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
megabytes=${1:-100}
shift || true
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(words duplicates prefixes sorted reversed identical lengths utf8words utf8records)
BENCH_RUNS=${BENCH_RUNS:-3}
target=0.2
sep=$(printf '\001')

bench_build

same_lines() {  # two outputs hold the same lines
  if ! cmp -s <(LC_ALL=C sort "$1") <(LC_ALL=C sort "$2"); then
    echo "  OUTPUTS DIFFER: $1 $2" >&2
    exit 1
  fi
}

# Prints the peak memory of `filetools sort ARGS... -o OUT FILE` against the bound.
peak_against_bound() {
  local file=$1; shift
  local size lines bound kb
  size=$(stat -c %s "$file")
  lines=$(wc -l < "$file")
  bound=$(( (size + 24 * lines) / 1024 + 64 * 1024 ))
  kb=$(bench_peak_kb "$FILETOOLS" sort "$@" -o "$BENCH_WORK/peak.out" "$file")
  bench_report_peak "$kb" "$bound"
}

# Key positions in characters on a UTF-8 file: against the same key text in bytes, and GNU sort.
#   utf8_jobs SHAPE FILE KEYS GNU_KEYS...
utf8_jobs() {
  local shape=$1 file=$2 keys=$3
  shift 3
  bench_compare "$shape chars vs bytes $keys" 1.5 \
    "$FILETOOLS sort -k $keys --keep-equal -o $BENCH_WORK/ours $file" \
    "$FILETOOLS sort --encoding bytes -k $keys --keep-equal -o $BENCH_WORK/theirs $file"
  same_lines "$BENCH_WORK/ours" "$BENCH_WORK/theirs"
  bench_compare "$shape key $keys" "$target" \
    "$FILETOOLS sort -k $keys --keep-equal -o $BENCH_WORK/ours $file" \
    "LC_ALL=C sort -s -t'$sep' $* -o $BENCH_WORK/theirs $file"
  same_lines "$BENCH_WORK/ours" "$BENCH_WORK/theirs"
  peak_against_bound "$file" -k "$keys" --keep-equal
}

echo "sort bench: ${megabytes} MB per shape, $(nproc) cores, $BENCH_RUNS runs, target ratio $target"
for shape in "${shapes[@]}"; do
  file=$BENCH_DATA/sort-$shape-$megabytes.txt
  [ -s "$file" ] || bench/make_corpus.sh "$file" "$megabytes" "$shape"
  echo "$shape: $(stat -c %s "$file") bytes, $(wc -l < "$file") lines"
  case "$shape" in
    utf8words) utf8_jobs "$shape" "$file" 3,4 -k1.3,1.6; continue ;;
    utf8records) utf8_jobs "$shape" "$file" 26,8,1,24 -k1.26,1.33 -k1.1,1.24; continue ;;
  esac
  bench_compare "$shape unique" "$target" \
    "$FILETOOLS sort -o $BENCH_WORK/ours $file" \
    "LC_ALL=C sort -u -o $BENCH_WORK/theirs $file"
  same_lines "$BENCH_WORK/ours" "$BENCH_WORK/theirs"
  peak_against_bound "$file"
  bench_compare "$shape key 3,4" "$target" \
    "$FILETOOLS sort -k 3,4 --keep-equal -o $BENCH_WORK/ours $file" \
    "LC_ALL=C sort -s -t'$sep' -k1.3,1.6 -o $BENCH_WORK/theirs $file"
  same_lines "$BENCH_WORK/ours" "$BENCH_WORK/theirs"
  peak_against_bound "$file" -k 3,4 --keep-equal
done
