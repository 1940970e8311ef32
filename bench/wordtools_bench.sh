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

# The peer of `filetools anagram` (bench/anagram_peer.sh) keys on bytes: the word lists are
# UTF-8, so filetools reads them as bytes too (--encoding bytes); bench/utf8_bench.sh times the
# UTF-8 mode.

echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
for list in "$BENCH_DICT_EN" "$BENCH_DICT_NL"; do
  name=$(basename "$list")
  echo "$name: $(stat -L -c %s "$list") bytes, $(wc -l < "$list") lines"
  bench_compare "anagram $name" 0.2 "$FILETOOLS anagram --encoding bytes $list > $BENCH_WORK/ours" \
    "sh bench/anagram_peer.sh $list > $BENCH_WORK/theirs"
  "$FILETOOLS" anagram --encoding bytes "$list" > "$BENCH_WORK/ours"
  sh bench/anagram_peer.sh "$list" > "$BENCH_WORK/theirs"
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
