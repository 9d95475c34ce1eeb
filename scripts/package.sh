#!/usr/bin/env bash
# Installs what is missing, builds Release into build-release/ (the release
# preset, without the tests and benchmarks it does not ship, since CPack
# builds everything before it installs) and makes an installable package of
# the editor there with CPack, its program stripped.
#   bash scripts/package.sh deb   gives build-release/morvella_<version>_amd64.deb
# scripts/install-check.sh checks the package, scripts/fresh-root-check.sh
# installs and starts it on a freshly made Debian system.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-}
if [[ "$kind" != deb ]]; then
  echo "usage: bash scripts/package.sh deb" >&2
  exit 2
fi

source scripts/own-clone.sh
own_clone_check package build-release
bash scripts/deps.sh package
cmake --preset release
cmake --build --preset release --parallel
rm -f build-release/morvella_*.deb
cpack --preset deb
echo "package: $(ls build-release/morvella_*.deb)"
