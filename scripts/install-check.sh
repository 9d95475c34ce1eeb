#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it the way Debian
# checks its own: lintian on the package, then desktop-file-validate and
# appstreamcli on the menu entry and the AppStream metadata it installs.
# Lintian must report no error and no warning; its information and pedantic
# lines are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh deb
deb=$(ls build-release/morvella_*.deb)

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"

failed=0
echo "== lintian $deb"
# Lintian warns when run as root, which CI is; that is no finding of the package.
lintian --display-info --pedantic --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) || failed=1

echo "== desktop-file-validate"
for entry in "$contents"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" && echo "${entry#"$contents"}: valid" || failed=1
done

echo "== appstreamcli"
for metainfo in "$contents"/usr/share/metainfo/*.metainfo.xml; do
  echo "${metainfo#"$contents"}:"
  appstreamcli validate --no-net --pedantic "$metainfo" || failed=1
done
# The tree as installed: the launchable names a menu entry that is there, with its icon.
echo "installed tree:"
appstreamcli validate-tree --no-net --pedantic "$contents" || failed=1

if [[ $failed -eq 0 ]]; then
  echo "install-check.sh: $deb passes lintian, desktop-file-validate and appstreamcli"
fi
exit "$failed"
