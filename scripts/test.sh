#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (the default preset).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/own-clone.sh
own_clone_check build build
bash scripts/deps.sh build
cmake --preset default
cmake --build --preset default --parallel
ctest --preset default --parallel "$(nproc)"
