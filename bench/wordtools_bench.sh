#!/usr/bin/env bash
# The word-list tools side by side with their peers:
#   1. filetools anagram on the English and the Dutch word list (Debian wamerican-huge, wdutch)
#      vs an awk + sort pipeline that builds the same groups: each line's sorted letters as its
#      key, `LC_ALL=C sort`, runs of equal keys, the entries sorted. Target: at most 0.2 of its
#      wall time, and the same entries, byte for byte.
#   2. filetools lettersort and firstword on a file of real lines, output to a file, vs
#      `cat FILE > OUT`. Target: at most 5 times its wall time.
# And the peak memory of anagram against its bound: file size + 32 bytes per line + 64 MB.
#   bench/wordtools_bench.sh [MEGABYTES]   (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
bench_build
corpus=$(bench_corpus "${1:-100}")

# The peer of `filetools anagram`: trim trailing bytes 1..32, skip lines under two bytes, key
# each line by its letters in sorted order, sort, cut runs of equal keys into "%2d: " entries.
cat > "$BENCH_WORK/anagram.sh" <<'PIPE'
LC_ALL=C awk '{
    sub(/[\001- ]+$/, "")
    n = length($0)
    if (n < 2) next
    for (i = 1; i <= n; i++) c[i] = substr($0, i, 1)
    for (i = 2; i <= n; i++) { x = c[i]; for (j = i - 1; j >= 1 && c[j] > x; j--) c[j + 1] = c[j]; c[j + 1] = x }
    key = ""
    for (i = 1; i <= n; i++) key = key c[i]
    print key "\t" $0
}' "$1" | LC_ALL=C sort | LC_ALL=C awk -F'\t' '
    function flush() { if (count >= 2) printf "%2d: %s\n", count, group }
    $1 != key { flush(); key = $1; count = 0; group = "" }
    { count++; group = group $2 " " }
    END { flush() }' | LC_ALL=C sort
PIPE

echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
for list in "$BENCH_DICT_EN" "$BENCH_DICT_NL"; do
  name=$(basename "$list")
  echo "$name: $(stat -L -c %s "$list") bytes, $(wc -l < "$list") lines"
  bench_compare "anagram $name" 0.2 "$FILETOOLS anagram $list > $BENCH_WORK/ours" \
    "sh $BENCH_WORK/anagram.sh $list > $BENCH_WORK/theirs"
  "$FILETOOLS" anagram "$list" > "$BENCH_WORK/ours"
  sh "$BENCH_WORK/anagram.sh" "$list" > "$BENCH_WORK/theirs"
  if cmp -s "$BENCH_WORK/ours" "$BENCH_WORK/theirs"; then
    echo "  the same $(wc -l < "$BENCH_WORK/ours") groups"
  else
    echo "  GROUPS DIFFER"; exit 1
  fi
done

echo "corpus: $corpus, $(stat -L -c %s "$corpus") bytes, $(wc -l < "$corpus") lines"
for tool in lettersort firstword; do
  bench_compare "$tool" 5 "$FILETOOLS $tool $corpus > $BENCH_WORK/ours" "cat $corpus > $BENCH_WORK/theirs"
done

# Peak memory of anagram, on the word lists and on the corpus of longer lines.
for file in "$BENCH_DICT_EN" "$BENCH_DICT_NL" "$corpus"; do
  bound=$(( ($(stat -L -c %s "$file") + 32 * $(wc -l < "$file")) / 1024 + 64 * 1024 ))
  echo "anagram $(basename "$file"):"
  bench_report_peak "$(bench_peak_kb "$FILETOOLS" anagram "$file")" "$bound"
done
