#!/usr/bin/env bash
# Takes the README's pictures: docs/screenshot.png, the main window under
# Xvfb with examples/particle.cfg loaded, as the game's data/particle.cfg
# typed into the path box and read with "Go"; and docs/small-screen.png, the
# whole screen of a 1366 x 768 laptop at 125 % under a window manager
# (openbox), with the window drawn smaller to fit, loaded the same way; and,
# where scripts/windows.sh has left the ZIP in build-windows/, the same
# under Wine, docs/small-screen-windows.png, at Windows' 125 % (120 dpi).
# With "warning", takes only docs/warning.png: the first window, with the
# mouse on a field that the game check marks, so that its tooltip shows.
# With "preview", takes only docs/preview.png: the preview window of one
# type of a file shaped like the game's (tests/fixtures/vicecity_shipped_like.cfg),
# GUNSMOKE2 unless another name follows, chosen in the name list and previewed
# from the keyboard, a few seconds into its run.
# With "changed", takes only docs/changed.png: the first window with three
# values of the first entry changed by typing, and the tooltip of the first,
# which tells what the file holds there.
# With "compare", takes only docs/compare.png: the first window compared
# through "Vergleichen mit …" with the backup beside the file, in which three
# values stand otherwise, and the window "Unterschiede" below it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh morvella desktop

source scripts/xsession.sh
game="$xsession_dir/Vice City"
mkdir -p "$game/data"
sample=examples/particle.cfg
found="6 Einträge gefunden"
if [[ "${1:-}" == preview ]]; then
  sample=tests/fixtures/vicecity_shipped_like.cfg
  found="83 Einträge gefunden"
fi
cp "$sample" "$game/data/particle.cfg"
if [[ "${1:-}" == compare ]]; then
  # The backup: GLOW_TRAIL's red and start radius, MIST_SWIRL's red otherwise.
  awk 'BEGIN { OFS = "\t" } /^;/ || NF == 0 { print; next }
       { n++; if (n == 1) { $2 = 200; $10 = 0.6 } if (n == 3) { $2 = 180 } print }' \
    "$sample" >"$game/data/particle.cfg.orig"
  xsession_start_x 1280x1400
else
  xsession_start_x
fi
xsession_start_editor "$PWD/build/morvella" "$game"
read -r x y _ _ < <(xsession_geometry "$editor_window")

# The path box and "Go" stand right of the name list, below the menu bar.
xdotool mousemove "$((x + 436))" "$((y + 37))" click --repeat 3 1
xdotool type --delay 20 "data/particle.cfg"
xdotool mousemove "$((x + 660))" "$((y + 37))" click 1

if ! title=$(xsession_wait_for_title "$editor_window" "*$found*" 5); then
  echo "screenshot.sh: the sample did not load; the title says: $title" >&2
  exit 1
fi
mkdir -p docs
if [[ "${1:-}" == changed ]]; then
  read -r _ _ width height < <(xsession_geometry "$editor_window")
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
  # The tooltip is a window of its own: the picture is cut from the screen.
  import -window root -crop "${width}x${height}+${x}+${y}" +repage -strip docs/changed.png
  echo "screenshot.sh: docs/changed.png, $(identify -format '%wx%h' docs/changed.png)"
  exit 0
fi
if [[ "${1:-}" == compare ]]; then
  read -r _ _ width height < <(xsession_geometry "$editor_window")
  # "Vergleichen mit …", the fourth item of "Datei", opened by a click; Return
  # takes the backup that the question offers.
  xdotool mousemove "$((x + 16))" "$((y + 10))" click 1
  sleep 0.5
  xdotool key Down Down Down Down
  sleep 0.2
  xdotool key Return
  sleep 0.8
  xdotool key Return
  differences_window=
  for _ in $(seq 50); do
    differences_window=$(xdotool search --onlyvisible --name '^Unterschiede$' 2>/dev/null | head -n 1 || true)
    [[ -n "$differences_window" ]] && break
    sleep 0.1
  done
  if [[ -z "$differences_window" ]]; then
    echo "screenshot.sh: the window Unterschiede did not open; the title says: $(xdotool getwindowname "$editor_window")" >&2
    exit 1
  fi
  xdotool windowmove "$differences_window" "$x" "$((y + height + 8))"
  sleep 1
  read -r _ _ list_width list_height < <(xsession_geometry "$differences_window")
  xdotool mousemove "$((x + width - 2))" "$((y + 2))"
  sleep 0.3
  crop_width=$((list_width > width ? list_width : width))
  import -window root -crop "${crop_width}x$((height + 8 + list_height + 16))+${x}+${y}" +repage -strip docs/compare.png
  echo "screenshot.sh: docs/compare.png, $(identify -format '%wx%h' docs/compare.png)"
  exit 0
fi
if [[ "${1:-}" == preview ]]; then
  # The type is typed into the open name list, which goes to the first name
  # that begins so, and Return chooses it.
  entry=${2:-GUNSMOKE2}
  xdotool mousemove "$((x + 110))" "$((y + 37))" click 1
  sleep 0.5
  xdotool type --delay 20 "$entry"
  xdotool key Return
  sleep 0.3
  # "Vorschau" from the keyboard; the game folder has no textures (none is
  # ever shipped), so the preview draws its soft sprite and says why.
  xdotool mousemove "$((x + 300))" "$((y + 300))"
  xdotool key F10
  sleep 0.5
  xdotool key Left
  sleep 0.2
  xdotool key Return
  if ! preview_window=$(xsession_wait_for_window '^Vorschau' 5); then
    echo "screenshot.sh: the preview did not open" >&2
    exit 1
  fi
  if [[ $(xdotool getwindowname "$preview_window") != "Vorschau – $entry" ]]; then
    echo "screenshot.sh: the preview shows $(xdotool getwindowname "$preview_window"), not $entry" >&2
    exit 1
  fi
  # Long enough for the first particles to have grown and the next to follow.
  sleep 3
  import -window "$preview_window" -strip docs/preview.png
  echo "screenshot.sh: docs/preview.png, $(identify -format '%wx%h' docs/preview.png)"
  exit 0
fi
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

# The laptop: the path box has the focus when the window opens.
xsession_stop_x
xsession_start_x 1366x768
xsession_start_wm
QT_SCALE_FACTOR=1.25 xsession_start_editor "$PWD/build/morvella" "$game"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "data/particle.cfg"
xdotool key Return
if ! title=$(xsession_wait_for_title "$editor_window" "*6 Einträge gefunden*" 5); then
  echo "screenshot.sh: the sample did not load at 125 %; the title says: $title" >&2
  exit 1
fi
xdotool mousemove 0 767
sleep 0.3
import -window root -strip docs/small-screen.png
echo "screenshot.sh: docs/small-screen.png, $(identify -format '%wx%h' docs/small-screen.png), title \"$title\""

zip_file=$(find build-windows -maxdepth 1 -name 'morvella-*-win64.zip' 2>/dev/null | head -n 1)
if [[ -z "$zip_file" ]]; then
  echo "screenshot.sh: no Windows ZIP in build-windows/, so no docs/small-screen-windows.png"
  exit 0
fi
bash scripts/deps.sh windows
xsession_stop_x
xsession_start_x 1366x768
xsession_start_wm
export WINEPREFIX=$xsession_dir/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; xsession_end' EXIT
wineboot --init >"$xsession_dir/wineboot.log" 2>&1
wineserver -w
# Windows' "125 %" is 120 dots per inch.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
wineserver -w
unzip -q "$zip_file" -d "$xsession_dir/unpacked"
program_dir=$(find "$xsession_dir/unpacked" -mindepth 1 -maxdepth 1 -type d)
(cd "$game" && unset QT_QPA_PLATFORM && exec wine "$program_dir/morvella.exe" -platform windows:fontengine=freetype) \
  >"$xsession_dir/editor.log" 2>&1 &
editor_pid=$!
xsession_wait_for_editor 60
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 'data\particle.cfg'
xdotool key Return
if ! title=$(xsession_wait_for_title "$editor_window" "*6 Einträge gefunden*"); then
  echo "screenshot.sh: the sample did not load under Wine; the title says: $title" >&2
  exit 1
fi
xdotool mousemove 0 767
sleep 0.5
import -window root -strip docs/small-screen-windows.png
echo "screenshot.sh: docs/small-screen-windows.png, $(identify -format '%wx%h' docs/small-screen-windows.png), title \"$title\""
