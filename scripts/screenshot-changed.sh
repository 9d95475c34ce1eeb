#!/usr/bin/env bash
# Takes the README's picture of changed values, docs/changed.png: the main
# window under Xvfb with examples/particle.cfg loaded as screenshot.sh loads
# it, three values of the first entry changed by typing, and the tooltip of
# the first one, which tells what the file holds there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh morvella desktop

source scripts/xsession.sh
game="$xsession_dir/Vice City"
mkdir -p "$game/data"
cp examples/particle.cfg "$game/data/particle.cfg"

xsession_start_x
xsession_start_editor "$PWD/build/morvella" "$game"
read -r x y width height < <(xsession_geometry "$editor_window")

# The path box and "Go" stand right of the name list, below the menu bar.
xdotool mousemove "$((x + 436))" "$((y + 37))" click --repeat 3 1
xdotool type --delay 20 "data/particle.cfg"
xdotool mousemove "$((x + 660))" "$((y + 37))" click 1
for _ in $(seq 50); do
  [[ $(xdotool getwindowname "$editor_window") == *"6 Einträge gefunden"* ]] && break
  sleep 0.1
done
if [[ $(xdotool getwindowname "$editor_window") != *"6 Einträge gefunden"* ]]; then
  echo "screenshot-changed.sh: the sample did not load" >&2
  exit 1
fi

# A click into a field at its place in the layout, then the new value over its text.
type_value() {
  xdotool mousemove "$((x + $1))" "$((y + $2))" click 1
  xdotool key ctrl+a
  xdotool type --delay 40 "$3"
}
type_value 104 88 17    # Render Coluring R
type_value 104 112 99   # G
type_value 360 312 2,5  # Initial Radius
# Resting on the first field shows its tooltip.
xdotool mousemove "$((x + 104))" "$((y + 88))"
sleep 0.2
xdotool mousemove "$((x + 106))" "$((y + 89))"
sleep 1.5

mkdir -p docs
# The tooltip is a window of its own: the picture is cut from the screen.
import -window root -crop "${width}x${height}+${x}+${y}" +repage -strip docs/changed.png
echo "screenshot-changed.sh: docs/changed.png, $(identify -format '%wx%h' docs/changed.png)"
