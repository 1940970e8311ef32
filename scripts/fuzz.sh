#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan) in build/fuzz and runs
# each for SECONDS (default 30), starting from its seeds in fuzz/corpus/TARGET. New inputs go to
# build/fuzz/corpus/TARGET. A target that fails stops the script with exit 1 and keeps the
# reproducer in build/fuzz/crashes/ (run it again with: build/fuzz/fuzz/TARGET_fuzz FILE).
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: keys linereader sort merge fold split
#                                               lettersort anagram cover
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(keys linereader sort merge fold split lettersort anagram cover)

cmake -S . -B build/fuzz -G Ninja -DFILETOOLS_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILETOOLS_BUILD_TESTS=OFF -DFILETOOLS_BUILD_GUI=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

mkdir -p build/fuzz/crashes
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  if ! build/fuzz/fuzz/"${target}_fuzz" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/${target}-" "$corpus" "fuzz/corpus/$target" \
      >"build/fuzz/$target.log" 2>&1; then
    tail -n 60 "build/fuzz/$target.log"
    echo "fuzz: $target FAILED; reproducer: $(ls -t build/fuzz/crashes/"$target"-* 2>/dev/null | head -n 1)"
    failed+=("$target")
  else
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "build/fuzz/$target.log" | tr '\n' ' '
    echo
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}"; exit 1; }
