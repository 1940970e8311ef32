#!/usr/bin/env bash
# Merge benchmark: `filetools merge` side by side with the GNU tools on two sorted files of
# about 100 MB each (bench/make_merge_inputs.sh builds them once into bench/data/).
#   -c 5 (everything)   against  LC_ALL=C sort -m A B
#   -c 3 (in A and B)   against  LC_ALL=C comm -12 A B
# Each output is removed before every run, so no run pays for truncating the previous one.
# Prints the wall-time ratios (target: at most 0.5) and the peak memory of each command
# (target for the merge: under 32 MB, whatever the size of the inputs), after checking that
# the outputs agree byte for byte.
#   bench/merge_bench.sh [MEGABYTES] [RUNS]      (defaults 100 and 10)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100}
runs=${2:-10}

scripts/build.sh release >/dev/null
filetools=$PWD/build/release/cli/filetools
data=$PWD/bench/data
mkdir -p "$data" bench/results
a=$data/merge-a-$megabytes.txt
b=$data/merge-b-$megabytes.txt
out=$data/merge-out.txt
if [ ! -s "$a" ] || [ ! -s "$b" ]; then
  echo "building $a and $b"
  bench/make_merge_inputs.sh "$a" "$b" "$megabytes"
fi
ls -l "$a" "$b" | awk '{ printf "%s: %d bytes\n", $NF, $5 }'
printf 'lines: %s and %s\n' "$(wc -l < "$a")" "$(wc -l < "$b")"

ours5="$filetools merge -c 5 $a $b $out >/dev/null 2>&1"
gnu5="LC_ALL=C sort -m $a $b > $out"
ours3="$filetools merge -c 3 $a $b $out >/dev/null 2>&1"
gnu3="LC_ALL=C comm -12 $a $b > $out"

# The outputs must agree: code 5 is sort -m on inputs without CR, and comm -12 pairs equal
# lines one to one as code 3 does.
check() {  # OURS GNU
  local expected=$data/merge-expected.txt
  eval "${2/$out/$expected}"
  eval "$1"
  if cmp -s "$out" "$expected"; then echo "same output: $2"
  else echo "OUTPUTS DIFFER: $1 / $2" >&2; exit 1; fi
  rm -f "$expected"
}
check "$ours5" "$gnu5"
check "$ours3" "$gnu3"

# Wall seconds of each command over the runs: hyperfine's mean, or, without hyperfine or with
# INTERLEAVE=1 (fairer on a machine shared with other work, whose load comes and goes), the
# median of rounds in which the four commands take turns.
declare -A mean
if command -v hyperfine >/dev/null && [ "${INTERLEAVE:-0}" != 1 ]; then
  csv=bench/results/merge.csv
  hyperfine --warmup 1 --runs "$runs" --prepare "rm -f $out" --export-csv "$csv" \
    -n ours5 "$ours5" -n gnu5 "$gnu5" -n ours3 "$ours3" -n gnu3 "$gnu3" >/dev/null
  while IFS=, read -r name seconds _; do mean[$name]=$seconds; done < <(tail -n +2 "$csv")
else
  declare -A times
  for ((i = 0; i < runs; i++)); do
    for name in ours5 gnu5 ours3 gnu3; do
      rm -f "$out"
      /usr/bin/time -f %e -o "$data/merge-time" sh -c "${!name}"
      times[$name]+="$(tail -1 "$data/merge-time") "
    done
  done
  for name in ours5 gnu5 ours3 gnu3; do
    mean[$name]=$(printf '%s\n' ${times[$name]} | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  done
  rm -f "$data/merge-time"
fi

# Peak resident memory in KB, measured on the command itself rather than on a shell.
peak=$data/merge-peak
peakOurs() {  # CODE
  rm -f "$out"
  /usr/bin/time -f %M -o "$peak" "$filetools" merge -c "$1" "$a" "$b" "$out" >/dev/null 2>&1
  tail -1 "$peak"
}
peakGnu() {  # TOOL ARGS...
  rm -f "$out"
  LC_ALL=C /usr/bin/time -f %M -o "$peak" "$@" "$a" "$b" > "$out"
  tail -1 "$peak"
}
report() {  # OURS GNU CODE GNU-COMMAND...
  local ours=${mean[$1]} gnu=${mean[$2]} code=$3
  shift 3
  printf '%-28s %7.3f s  %6d KB\n' "filetools merge -c $code" "$ours" "$(peakOurs "$code")"
  printf '%-28s %7.3f s  %6d KB\n' "LC_ALL=C $*" "$gnu" "$(peakGnu "$@")"
  awk -v a="$ours" -v b="$gnu" 'BEGIN { printf "ratio %.2f (target at most 0.50)\n\n", a / b }'
}
echo
report ours5 gnu5 5 sort -m
report ours3 gnu3 3 comm -12
rm -f "$out" "$data/merge-peak"
