#!/usr/bin/env bash
# Installs what is missing and builds one target into build/ (the default preset).
#   bash scripts/build.sh <target> [deps.sh purposes...]
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
shift
source scripts/own-clone.sh
own_clone_check "build $*" build
bash scripts/deps.sh build "$@"
cmake --preset default
cmake --build --preset default --parallel --target "$target"
