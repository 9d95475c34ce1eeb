#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. It is a desktop
# program, so without a display it says so before it builds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: Morvella is a desktop program and needs a display: run this in a terminal on" >&2
  echo "        your desktop (or through ssh -X). Without one, bash scripts/test.sh builds it" >&2
  echo "        and runs its tests." >&2
  exit 1
fi
bash scripts/build.sh morvella
exec build/morvella "$@"
