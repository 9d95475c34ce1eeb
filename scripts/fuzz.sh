#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a
# bounded time: scripts/fuzz.sh [seconds per target, default 60].
# New inputs the fuzzer finds collect in build-fuzz/corpus/<target>; the seeds
# in fuzz/corpus/<target> are only read. A broken property or a sanitizer
# report stops the run and leaves the input as build-fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/deps.sh fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVELLA_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz --parallel --target morvella_fuzz
# So that a report names functions and lines, not addresses.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

for target in reader roundtrip numbers txd particle; do
  mkdir -p "build-fuzz/corpus/$target"
  log="build-fuzz/fuzz-$target.log"
  echo "== fuzzing $target for ${seconds}s"
  if ! (cd build-fuzz && MORVELLA_FUZZ_TARGET="$target" fuzz/morvella_fuzz -max_total_time="$seconds" \
          -print_final_stats=1 "corpus/$target" "../fuzz/corpus/$target") >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz.sh: $target failed; the input is in build-fuzz/crash-*" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  echo "$target: $runs executions in ${took}s ($speed per second); $(ls "build-fuzz/corpus/$target" | wc -l) inputs found so far"
done
