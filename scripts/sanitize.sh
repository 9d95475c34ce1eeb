#!/usr/bin/env bash
# Builds everything, tests included, with AddressSanitizer (LeakSanitizer
# with it) and UndefinedBehaviorSanitizer into build-asan/ and runs every
# test there. Any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan --parallel
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
