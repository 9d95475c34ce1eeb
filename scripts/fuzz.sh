#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (the fuzzing preset) and
# runs them all side by side as CTest tests, each for a bounded time:
#   bash scripts/fuzz.sh [seconds per target, default 60]
# New inputs the fuzzer finds collect in build-fuzz/corpus/<target>; the seeds
# in fuzz/corpus/<target> are only read. A broken property or a sanitizer
# report fails that target's test and leaves the input as build-fuzz/crash-<target>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
source scripts/own-clone.sh
own_clone_check fuzz build-fuzz
bash scripts/deps.sh fuzz
cmake --preset fuzzing -DMORVELLA_FUZZ_SECONDS="$seconds"
cmake --build --preset fuzzing --parallel
status=0
ctest --preset fuzzing --parallel 5 || status=$?

# libFuzzer's final statistics of each target, from CTest's log of the run.
awk '/^[0-9]+\/[0-9]+ Testing: / { target = $3 }
     /^stat::number_of_executed_units:/ { runs[target] = $2 }
     /^stat::average_exec_per_sec:/ { speed[target] = $2 }
     END { for (t in runs) printf "%s: %s executions (%s per second)\n", t, runs[t], speed[t] }' \
  build-fuzz/Testing/Temporary/LastTest.log | sort
for corpus in build-fuzz/corpus/*/; do
  echo "$(basename "$corpus"): $(ls "$corpus" | wc -l) inputs found so far"
done
exit "$status"
