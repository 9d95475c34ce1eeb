#!/usr/bin/env bash
# Takes the README's picture, docs/screenshot.png: the main window under
# Xvfb with examples/particle.cfg loaded, as the game's data/particle.cfg
# typed into the path box and read with "Go".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh morvella desktop

source scripts/xsession.sh
game="$xsession_dir/Vice City"
mkdir -p "$game/data"
cp examples/particle.cfg "$game/data/particle.cfg"

xsession_start_x
xsession_start_editor "$PWD/build/morvella" "$game"
read -r x y _ _ < <(xsession_geometry "$editor_window")

# The path box and "Go" stand right of the name list, below the menu bar.
xdotool mousemove "$((x + 436))" "$((y + 37))" click --repeat 3 1
xdotool type --delay 20 "data/particle.cfg"
xdotool mousemove "$((x + 660))" "$((y + 37))" click 1

for _ in $(seq 50); do
  [[ $(xdotool getwindowname "$editor_window") == *"6 Einträge gefunden"* ]] && break
  sleep 0.1
done
title=$(xdotool getwindowname "$editor_window")
if [[ $title != *"6 Einträge gefunden"* ]]; then
  echo "screenshot.sh: the sample did not load; the title says: $title" >&2
  exit 1
fi
xdotool mousemove "$((x + 300))" "$((y + 2))"
sleep 0.3

mkdir -p docs
import -window "$editor_window" -strip docs/screenshot.png
echo "screenshot.sh: docs/screenshot.png, $(identify -format '%wx%h' docs/screenshot.png), title \"$title\""
