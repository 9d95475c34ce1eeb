#!/usr/bin/env bash
# Installs what is missing and builds one target into build/.
#   bash scripts/build.sh <target> [deps.sh purposes...]
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
shift
bash scripts/deps.sh build "$@"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target "$target"
