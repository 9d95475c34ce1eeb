#!/usr/bin/env bash
# Installs what is missing, builds Release into build-release/ and makes an
# installable package of the editor there with CPack, its program stripped.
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

bash scripts/deps.sh package
# CPack builds everything before it installs, so the package build leaves out
# the tests and benchmarks it does not ship.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMORVELLA_BENCH=OFF
cmake --build build-release --parallel
rm -f build-release/morvella_*.deb
(cd build-release && cpack -G DEB)
echo "package: $(ls build-release/morvella_*.deb)"
