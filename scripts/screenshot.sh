#!/usr/bin/env bash
# Takes the README's picture, docs/screenshot.png: the main window under
# Xvfb with examples/particle.cfg loaded, as the game's data/particle.cfg
# typed into the path box and read with "Go". With "warning", takes
# docs/warning.png instead: the same, with the mouse on a field that the game
# check marks, so that its tooltip shows.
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
mkdir -p docs
if [[ "${1:-}" == warning ]]; then
  # "Rotation Speed": the game reads -2.5 as -2, and a spinning sprite hides
  # the trail. The tooltip is a window of its own, so the picture is taken
  # from the screen.
  read -r _ _ width height < <(xsession_geometry "$editor_window")
  xdotool mousemove "$((x + 196))" "$((y + 415))"
  sleep 1.5
  import -window root -crop "$((width + 90))x${height}+${x}+${y}" +repage -strip docs/warning.png
  echo "screenshot.sh: docs/warning.png, $(identify -format '%wx%h' docs/warning.png)"
  exit 0
fi
xdotool mousemove "$((x + 300))" "$((y + 2))"
sleep 0.3

import -window "$editor_window" -strip docs/screenshot.png
echo "screenshot.sh: docs/screenshot.png, $(identify -format '%wx%h' docs/screenshot.png), title \"$title\""
