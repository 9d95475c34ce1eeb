#!/usr/bin/env bash
# Installs what is missing, builds Release into build-release/ and runs every
# benchmark three times; after the table comes a summary against the floors
# and the targets, from the medians. Further arguments go to Google Benchmark,
# e.g. --benchmark_filter=Datei_oeffnen; --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh bench
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMORVELLA_BENCH=ON
cmake --build build-release --parallel --target morvella_bench
[[ "${1:-}" == --build-only ]] && exit 0
QT_QPA_PLATFORM=offscreen build-release/bench/morvella_bench \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
