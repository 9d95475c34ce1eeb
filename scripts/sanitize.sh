#!/usr/bin/env bash
# Builds everything, tests included, with AddressSanitizer (LeakSanitizer
# with it) and UndefinedBehaviorSanitizer into build-asan/ and runs every
# test there (the sanitizers preset). Any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/own-clone.sh
own_clone_check build build-asan
bash scripts/deps.sh build
cmake --preset sanitizers
cmake --build --preset sanitizers --parallel
ctest --preset sanitizers --parallel "$(nproc)"
