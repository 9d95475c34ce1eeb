#!/usr/bin/env bash
# Starts the built editor on laptop screens under a real window manager
# (openbox on Xvfb, Qt's xcb platform), each at the scaling its users set,
# and checks that the whole window, its frame and title bar too, lies on the
# screen, and that it is drawn. On screens that hold it as drawn it keeps its
# size, 679 x 656 inside. The editor is then ended with F10, Up and Return.
#   bash scripts/small-screen-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh morvella desktop
source scripts/xsession.sh

failed=0
# screen, scale factor, whether the window keeps its drawn size there
while read -r screen scale drawn; do
  xsession_start_x "$screen"
  xsession_start_wm
  QT_SCALE_FACTOR=$scale xsession_start_editor "$PWD/build/morvella"
  sleep 1
  read -r x y width height < <(xsession_geometry "$editor_window")
  read -r left right top bottom < <(xsession_frame_extents "$editor_window")
  screen_width=${screen%x*} screen_height=${screen#*x}
  frame="$((x - left)),$((y - top)) to $((x + width + right)),$((y + height + bottom))"
  echo "small-screen-check.sh: $screen at $scale: window $width x $height at $x,$y, frame $frame"
  if (( x - left < 0 || y - top < 0 || x + width + right > screen_width || y + height + bottom > screen_height )); then
    echo "small-screen-check.sh: on $screen at $scale the window with its frame is off the screen" >&2
    failed=1
  fi
  # The inside is 679 pixels wide as drawn, times the scale factor.
  if [[ $drawn == yes ]] && (( width != $(awk -v s="$scale" 'BEGIN { printf "%d", 679 * s + 0.5 }') )); then
    echo "small-screen-check.sh: on $screen at $scale the window fits, yet was drawn $width wide" >&2
    failed=1
  fi
  import -window root "$xsession_dir/screen.png"
  colours=$(convert "$xsession_dir/screen.png" -crop "${width}x${height}+${x}+${y}" +repage -format '%k' info:)
  if (( colours < 8 )); then
    echo "small-screen-check.sh: on $screen at $scale the window is not drawn" >&2
    failed=1
  fi
  xdotool key F10
  sleep 0.3
  xdotool key Up
  sleep 0.2
  xdotool key Return
  for _ in $(seq 50); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$editor_pid" 2>/dev/null; then
    echo "small-screen-check.sh: on $screen at $scale \"Beenden\" did not end the editor" >&2
    failed=1
  fi
  xsession_stop_x
done <<'SCREENS'
1366x768 1 yes
1366x768 1.25 no
1366x768 1.5 no
1280x720 1 yes
1920x1080 1 yes
1920x1080 1.5 yes
1280x1024 2 no
SCREENS
exit "$failed"
