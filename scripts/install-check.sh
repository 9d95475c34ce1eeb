#!/usr/bin/env bash
# Installs the editor into a temporary prefix, as a packager or a user with
# `cmake --install` would, and checks that everything a desktop needs arrived.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh morvella desktop

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix"

failed=0
check() {
  if [[ -e "$prefix/$1" ]]; then
    echo "installed: $1"
  else
    echo "install-check.sh: missing $1" >&2
    failed=1
  fi
}
check bin/morvella
check share/applications/morvella.desktop
check share/icons/hicolor/scalable/apps/morvella.svg
for size in 16 32 48 64 128 256; do
  icon="share/icons/hicolor/${size}x${size}/apps/morvella.png"
  check "$icon"
  if [[ -e "$prefix/$icon" && $(identify -format '%wx%h' "$prefix/$icon") != "${size}x${size}" ]]; then
    echo "install-check.sh: $icon is $(identify -format '%wx%h' "$prefix/$icon")" >&2
    failed=1
  fi
done
[[ -x "$prefix/bin/morvella" ]] || { echo "install-check.sh: bin/morvella is not executable" >&2; failed=1; }

desktop-file-validate "$prefix/share/applications/morvella.desktop" || failed=1
[[ $failed -eq 0 ]] && echo "install-check.sh: all installed files are in place"
exit "$failed"
