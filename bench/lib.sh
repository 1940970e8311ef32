# The shared part of every benchmark: build, data, side-by-side timing, ratio, peak memory.
# A benchmark script sources it after `cd`ing to the project's top:
#   . bench/lib.sh
#   bench_build
#   corpus=$(bench_corpus 100)
#   bench_compare "sort unique" 0.4 "$FILETOOLS sort -o $BENCH_WORK/a $corpus" "LC_ALL=C sort -u -o $BENCH_WORK/b $corpus"
#   bench_peak_kb $FILETOOLS sort -o $BENCH_WORK/a $corpus
# Timing: hyperfine when it is installed (BENCH_RUNS runs after a warm-up), otherwise, or with
# BENCH_INTERLEAVE=1 (fairer on a machine whose load comes and goes), the median of BENCH_RUNS
# rounds in which the two commands take turns. Results: bench/results/NAME.csv.

BENCH_DICT_EN=/usr/share/dict/american-english-huge  # Debian package wamerican-huge
BENCH_DICT_NL=/usr/share/dict/nederlands             # Debian package wdutch
BENCH_DATA=$PWD/bench/data
BENCH_RESULTS=$PWD/bench/results
BENCH_RUNS=${BENCH_RUNS:-5}
# FILETOOLS=PATH times another build of filetools, and nothing is built.
bench_own_build=${FILETOOLS:+no}
FILETOOLS=${FILETOOLS:-$PWD/build/release/cli/filetools}
mkdir -p "$BENCH_DATA" "$BENCH_RESULTS"
BENCH_WORK=$(mktemp -d)
trap 'rm -rf "$BENCH_WORK"' EXIT

# Builds the release executable (ninja makes this a no-op when nothing changed).
bench_build() {
  [ "$bench_own_build" = no ] || scripts/build.sh release >/dev/null
}

# Prints the path of a file of about MEGABYTES of real lines (bench/make_corpus.sh), built once.
bench_corpus() {
  local file=$BENCH_DATA/corpus$1.txt
  [ -s "$file" ] || bench/make_corpus.sh "$file" "$1" >&2
  echo "$file"
}

# Prints the median of the numbers on standard input.
bench_median() {
  sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

# Wall seconds of one run of a shell command, to the microsecond (/usr/bin/time gives only
# hundredths, a tenth of a merge's time).
bench_seconds() {
  local start=${EPOCHREALTIME/,/.}  # the locale's decimal comma, if it has one
  sh -c "$1" >/dev/null 2>&1
  local end=${EPOCHREALTIME/,/.}
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

# Wall seconds of OURS and THEIRS, side by side; prints both, the ratio and whether it is at
# most TARGET. Sets BENCH_RATIO. Exit status 0 either way: a missed target is reported, not fatal.
#   bench_compare NAME TARGET OURS THEIRS [PREPARE]
bench_compare() {
  local name=$1 target=$2 ours=$3 theirs=$4 prepare=${5:-true}
  local file=${name// /-}
  local csv=$BENCH_RESULTS/${file//\//-}.csv t_ours t_theirs
  if command -v hyperfine >/dev/null && [ "${BENCH_INTERLEAVE:-0}" != 1 ]; then
    hyperfine --style none --warmup 1 --runs "$BENCH_RUNS" --prepare "$prepare" --export-csv "$csv" \
      -n ours "$ours" -n theirs "$theirs" >/dev/null 2>&1
    t_ours=$(awk -F, 'NR == 2 { print $2 }' "$csv")
    t_theirs=$(awk -F, 'NR == 3 { print $2 }' "$csv")
  else
    local i a="" b=""
    for ((i = 0; i < BENCH_RUNS; i++)); do
      eval "$prepare"; a+="$(bench_seconds "$ours") "
      eval "$prepare"; b+="$(bench_seconds "$theirs") "
    done
    t_ours=$(printf '%s\n' $a | bench_median)
    t_theirs=$(printf '%s\n' $b | bench_median)
    printf 'command,mean\nours,%s\ntheirs,%s\n' "$t_ours" "$t_theirs" > "$csv"
  fi
  BENCH_RATIO=$(awk -v a="$t_ours" -v b="$t_theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  awk -v n="$name" -v a="$t_ours" -v b="$t_theirs" -v r="$BENCH_RATIO" -v t="$target" 'BEGIN {
    printf "%-28s filetools %8.3f s   peer %8.3f s   ratio %5.2f  %s\n", n, a, b, r,
      (r + 0 <= t + 0 ? "(target " t " met)" : "(target " t " NOT met)") }'
}

# Peak resident memory of one command in KB (measured on the command, not on a shell).
#   bench_peak_kb COMMAND ARGS...
bench_peak_kb() {
  /usr/bin/time -f %M -o "$BENCH_WORK/peak" "$@" >/dev/null 2>&1 || true
  tail -1 "$BENCH_WORK/peak"
}

# Prints "peak N KB, bound M KB (met|NOT met)".
#   bench_report_peak KB BOUND_KB
bench_report_peak() {
  echo "  peak memory $1 KB, bound $2 KB $([ "$1" -le "$2" ] && echo '(met)' || echo '(NOT met)')"
}
