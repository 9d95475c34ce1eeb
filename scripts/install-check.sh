#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it the way Debian
# checks its own: lintian on the package, then desktop-file-validate and
# appstreamcli on the menu entry and the AppStream metadata of the installed
# tree, which are CTest tests labelled install (`ctest --preset install`).
# Lintian must report no error and no warning; its information and pedantic
# lines are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/own-clone.sh
own_clone_check "package desktop" build build-release
bash scripts/package.sh deb
deb=$(ls build-release/morvella_*.deb)

failed=0
echo "== lintian $deb"
# Lintian warns when run as root, which CI is; that is no finding of the package.
lintian --display-info --pedantic --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) || failed=1

echo "== desktop-file-validate and appstreamcli on the installed tree"
# Configured again, so that the checkers that package.sh installed are found.
cmake --preset default >/dev/null
cmake --build --preset default --parallel
ctest --preset install || failed=1

if [[ $failed -eq 0 ]]; then
  echo "install-check.sh: $deb passes lintian, desktop-file-validate and appstreamcli"
fi
exit "$failed"
