#!/usr/bin/env bash
# Installs what is missing, builds Release into build-release/ (the bench
# preset) and runs every benchmark three times; after the table comes a
# summary against the floors and the targets, from the medians. Further
# arguments go to Google Benchmark, e.g. --benchmark_filter=Datei_oeffnen;
# --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/own-clone.sh
own_clone_check bench build-release
bash scripts/deps.sh bench
cmake --preset bench
cmake --build --preset bench --parallel
[[ "${1:-}" == --build-only ]] && exit 0
QT_QPA_PLATFORM=offscreen build-release/bench/morvella_bench \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
