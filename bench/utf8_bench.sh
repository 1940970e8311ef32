#!/usr/bin/env bash
# The text tools in UTF-8 mode, on about MEGABYTES of UTF-8 text of real lines: the Dutch and
# English word lists (Debian wdutch, wamerican-huge) repeated.
#   fold, lettersort, split, freq   vs  the same command with --encoding bytes     (target: at most 1.5)
#   fold                            vs  iconv -f utf-8 -t ascii//TRANSLIT           (target: at most 1.0)
#   anagram on the two lists        vs  the awk + sort pipeline (bench/anagram_peer.sh) (target: at most 0.2)
#   fold --encoding auto            vs  fold --encoding bytes on the same text in ASCII:
#                                       the cost of the scan that settles the mode  (target: at most 1.1)
#   bench/utf8_bench.sh [MEGABYTES]   (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
megabytes=${1:-100}

# The two word lists after each other, repeated up to MEGABYTES.
utf8_corpus() {
  local file=$BENCH_DATA/utf8-$1.txt
  if [ ! -s "$file" ]; then
    local target=$(($1 * 1024 * 1024)) i
    local rounds=$((target / ($(stat -L -c %s "$BENCH_DICT_NL") + $(stat -L -c %s "$BENCH_DICT_EN")) + 1))
    for ((i = 0; i < rounds; i++)); do cat "$BENCH_DICT_NL" "$BENCH_DICT_EN"; done > "$BENCH_WORK/rounds.txt"
    LC_ALL=C awk -v t="$target" '{ s += length($0) + 1; if (s > t) exit; print }' "$BENCH_WORK/rounds.txt" > "$file"
    rm -f "$BENCH_WORK/rounds.txt"
  fi
  echo "$file"
}

bench_build
utf8=$(utf8_corpus "$megabytes")
ascii=$BENCH_DATA/utf8-$megabytes-ascii.txt
[ -s "$ascii" ] || iconv -f utf-8 -t ascii//TRANSLIT "$utf8" > "$ascii"
lists=$BENCH_WORK/lists.txt
cat "$BENCH_DICT_NL" "$BENCH_DICT_EN" > "$lists"

echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== $(basename "$utf8"): $(stat -c %s "$utf8") bytes, $(wc -l < "$utf8") lines"
work=$BENCH_WORK
mkdir -p "$work/split" "$work/split-bytes"
ln -sf "$utf8" "$work/split/in.txt"
ln -sf "$utf8" "$work/split-bytes/in.txt"

bench_compare "utf8 fold vs bytes" 1.5 \
  "$FILETOOLS fold -o $work/fold.txt $utf8" "$FILETOOLS fold --encoding bytes -o $work/fold-bytes.txt $utf8"
bench_compare "utf8 fold vs iconv" 1.0 \
  "$FILETOOLS fold -o $work/fold.txt $utf8" "iconv -f utf-8 -t ascii//TRANSLIT $utf8 > $work/iconv.txt"
bench_compare "utf8 lettersort vs bytes" 1.5 \
  "$FILETOOLS lettersort $utf8 > /dev/null" "$FILETOOLS lettersort --encoding bytes $utf8 > /dev/null"
bench_compare "utf8 split vs bytes" 1.5 \
  "$FILETOOLS split $work/split/in.txt" "$FILETOOLS split --encoding bytes $work/split-bytes/in.txt"
bench_compare "utf8 freq vs bytes" 1.5 "$FILETOOLS freq $utf8" "$FILETOOLS freq --encoding bytes $utf8"
bench_compare "utf8 detection fold ascii" 1.1 \
  "$FILETOOLS fold -o $work/fold.txt $ascii" "$FILETOOLS fold --encoding bytes -o $work/fold-bytes.txt $ascii"

echo "== the two word lists: $(stat -c %s "$lists") bytes, $(wc -l < "$lists") lines"
bench_compare "utf8 anagram vs awk" 0.2 "$FILETOOLS anagram $lists > $work/ours" "sh bench/anagram_peer.sh $lists > $work/theirs"
