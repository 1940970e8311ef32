#!/usr/bin/env bash
# The dialog through a large sort, driven as a user would on the offscreen platform
# (bench/dialog_steps.cpp), against the command line's sort of the same file:
#   - the longest time the window does not answer while the sort runs      (target: under 100 ms)
#   - peak memory with "Gelijke records weglaten" and "Toon gelijke", against
#     `filetools sort --show-equal` of the same file                       (target: at most 1.3x)
#   - the time from Escape, pressed 1 s and 2.5 s into the sort, to its end, under the whole-record
#     key and a key text                                                    (target: at most 200 ms)
# The file: MEGABYTES of nine-digit numbers, one a line, out of a million values, so that
# nearly every line is left out (1000 MB: about 100 M lines, 99 M of them left out).
#   bench/dialog_bench.sh [MEGABYTES]   (default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
megabytes=${1:-200}
bench_build
steps=build/release/bench/dialog_steps
[ -x "$steps" ] || { echo "dialog_bench: $steps is not built (the dialog's tests are off?)" >&2; exit 1; }

input=$BENCH_DATA/dialog-$megabytes.txt
if [ ! -s "$input" ]; then
  LC_ALL=C awk -v n=$((megabytes * 100000)) 'BEGIN { srand(7); for (i = 0; i < n; i++) printf "%09d\n", int(rand() * 1000000) }' > "$input"
fi
echo "dialog bench: $(stat -c %s "$input") bytes, $(wc -l < "$input") lines, $(nproc) cores"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$BENCH_WORK
chmod 700 "$BENCH_WORK"

value() { awk -v k="$1" '$1 == k { print $2 }' "$BENCH_WORK/steps"; }

"$steps" "$input" "$BENCH_WORK/dialog.txt" --show-equal > "$BENCH_WORK/steps"
dialog_kb=$(value peak_kb)
gap=$(value longest_gap)
cli_kb=$(bench_peak_kb "$FILETOOLS" sort --show-equal -o "$BENCH_WORK/cli.txt" "$input")
cmp -s "$BENCH_WORK/dialog.txt" "$BENCH_WORK/cli.txt" || { echo "dialog_bench: the dialog's output differs from the command line's" >&2; exit 1; }
echo "sort with Toon gelijke: $(value seconds) s, $(value report) lines in the report"
awk -v g="$gap" 'BEGIN { printf "  longest time the window did not answer %6d ms   (target 100 ms %s)\n", g, (g < 100 ? "met" : "NOT met") }'
awk -v d="$dialog_kb" -v c="$cli_kb" 'BEGIN { r = d / c; printf "  peak memory: dialog %d KB, command line %d KB, ratio %.2f   (target 1.3 %s)\n", d, c, r, (r <= 1.3 ? "met" : "NOT met") }'

for keys in "" "3,4"; do
  for after in 1000 2500; do
    "$steps" "$input" "$BENCH_WORK/dialog.txt" --keys "$keys" --escape-after $after > "$BENCH_WORK/steps"
    stop=$(value stop_ms)
    if [ -z "$stop" ]; then echo "  the sort (keys ${keys:-whole record}) ended before Escape at $after ms"; continue; fi
    awk -v s="$stop" -v a=$after -v k="${keys:-whole record}" 'BEGIN { printf "  Escape %d ms into the sort (keys %s): ended %d ms later   (target 200 ms %s)\n", a, k, s, (s <= 200 ? "met" : "NOT met") }'
  done
done
