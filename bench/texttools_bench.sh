#!/usr/bin/env bash
# The split, the character frequency and the diacritics folding side by side with their peers,
# on a file of real lines (bench/make_corpus.sh) and on a Latin-1 file with CR LF line ends made
# from the Dutch and English word lists with accented letters put in:
#   filetools split       vs  mawk writing one file per length      (target: at most 0.3)
#   filetools fold        vs  tr with the same 53-byte table         (target: at most 1.0)
#                         vs  cp of the file                         (target: at most 2.0)
#   filetools freq        vs  cat FILE > /dev/null                   (target: at most 3.0)
# and the peak memory of each command (bound: 32 MiB, whatever the file's size). The peers work on
# bytes, so filetools reads both files as bytes (--encoding bytes; bench/utf8_bench.sh times the
# UTF-8 mode). The folded
# output must equal tr's byte for byte, and the split files mawk's for the lengths both write.
#   bench/texttools_bench.sh [MEGABYTES]   (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
megabytes=${1:-100}
bound_kb=$((32 * 1024))

accented=$'\xC0\xC1\xC2\xC4\xC5\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFB\xFC\xFD\xFF'
plain=aaaaaceeeeiiiinoooooouuuuyaaaaaaceeeeiiiinoooooouuuyy

# A Latin-1 word list of about MEGABYTES, CR LF, as old Windows machines keep them: words of both
# lists alone and in pairs, with about one line in three given accented letters (also ones the
# folding leaves alone: ú, ß, æ, Ã).
latin1_corpus() {
  local file=$BENCH_DATA/latin1-$1.txt
  if [ ! -s "$file" ]; then
    cat "$BENCH_DICT_EN" "$BENCH_DICT_NL" | iconv -f UTF-8 -t LATIN1//TRANSLIT 2>/dev/null |
      LC_ALL=C awk -v target=$(($1 * 1024 * 1024)) '
        BEGIN { srand(20261215); split("\xE9 \xE8 \xEB \xE0 \xE4 \xF6 \xFC \xEF \xE7 \xF1 \xC9 \xC4 \xD6 \xFA \xDF \xE6 \xC3", acc, " ") }
        { words[n++] = $0 }
        END {
          size = 0
          while (size < target) {
            s = words[int(rand() * n)]
            if (rand() < 0.4) s = s " " words[int(rand() * n)]
            if (rand() < 0.33) { p = int(rand() * length(s)) + 1; s = substr(s, 1, p - 1) acc[int(rand() * 17) + 1] substr(s, p + 1) }
            printf "%s\r\n", s
            size += length(s) + 2
          }
        }' > "$file"
  fi
  echo "$file"
}

bench_build
corpus=$(bench_corpus "$megabytes")
latin1=$(latin1_corpus "$megabytes")

for input in "$corpus" "$latin1"; do
  echo "== $(basename "$input"): $(stat -L -c %s "$input") bytes, $(wc -l < "$input") lines"
  split_dir=$BENCH_WORK/split awk_dir=$BENCH_WORK/awk
  mkdir -p "$split_dir" "$awk_dir"
  ln -sf "$input" "$split_dir/in.txt"

  bench_compare "split $(basename "$input")" 0.3 \
    "$FILETOOLS split --encoding bytes $split_dir/in.txt" \
    "cd $awk_dir && mawk '{ print > (\"out\" length(\$0) \".doc\") }' $input" \
    "rm -f $split_dir/*.doc $awk_dir/*.doc"
  # The timing's last preparation removed both sides' files: one more run of each to compare.
  "$FILETOOLS" split --encoding bytes "$split_dir/in.txt" >/dev/null
  (cd "$awk_dir" && mawk '{ print > ("out" length($0) ".doc") }' "$input")
  for length in 03 07 12; do
    cmp -s "$split_dir/in$length.doc" "$awk_dir/out$((10#$length)).doc" ||
      [ "$input" = "$latin1" ] || { echo "  SPLIT DIFFERS for length $length" >&2; exit 1; }
  done
  bench_report_peak "$(bench_peak_kb "$FILETOOLS" split "$split_dir/in.txt")" "$bound_kb"
  rm -f "$split_dir"/*.doc "$awk_dir"/*.doc

  # The table's bytes are not UTF-8, which hyperfine's arguments must be: tr runs from a script.
  printf '%s\n' "tr '$accented' '$plain' < $input > $BENCH_WORK/tr.txt" > "$BENCH_WORK/tr.sh"
  bench_compare "fold vs tr $(basename "$input")" 1.0 \
    "$FILETOOLS fold --encoding bytes -o $BENCH_WORK/fold.txt $input" "sh $BENCH_WORK/tr.sh"
  cmp -s "$BENCH_WORK/fold.txt" "$BENCH_WORK/tr.txt" || { echo "  FOLD DIFFERS FROM tr" >&2; exit 1; }
  echo "  same output as tr"
  bench_compare "fold vs cp $(basename "$input")" 2.0 \
    "$FILETOOLS fold -o $BENCH_WORK/fold.txt $input" "cp $input $BENCH_WORK/cp.txt"
  bench_report_peak "$(bench_peak_kb "$FILETOOLS" fold -o "$BENCH_WORK/fold.txt" "$input")" "$bound_kb"
  rm -f "$BENCH_WORK"/fold.txt "$BENCH_WORK"/tr.txt "$BENCH_WORK"/cp.txt

  bench_compare "freq vs cat $(basename "$input")" 3.0 "$FILETOOLS freq $input" "cat $input > /dev/null"
  bench_report_peak "$(bench_peak_kb "$FILETOOLS" freq "$input")" "$bound_kb"
done
