#!/usr/bin/env bash
# Starts the built editor in a real X window (Xvfb, Qt's xcb platform), checks
# from a screenshot that the main window is drawn, and ends it the way a user
# does: a click on "Datei", then "Beenden" chosen with the keyboard. The
# editor must then exit on its own, cleanly, within 5 seconds. Then it starts
# the editor again for each of Alt and F10, which must open "Datei" with its
# first item highlighted, so that Up picks "Beenden" without the mouse.
# Then a file named on the command line and one opened through the desktop
# entry, as a file manager's "Open with" does, must load at start; the
# preview must open from the keyboard, be drawn and close with Escape, and
# its window tests pass on the X server; and --help must answer without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh morvella desktop
cmake --build --preset default --parallel --target tst_preview

source scripts/xsession.sh
xsession_start_x
xsession_start_editor "$PWD/build/morvella"
read -r x y width height < <(xsession_geometry "$editor_window")
echo "window $editor_window at $x,$y, $width x $height"

# A window that is mapped but not painted is one flat colour; the drawn one
# has frames, fields, captions and the menu bar.
sleep 0.5
import -window root "$xsession_dir/screen.png"
colours=$(convert "$xsession_dir/screen.png" -crop "${width}x${height}+${x}+${y}" +repage -format '%k' info:)
echo "distinct colours in the window: $colours"
if (( colours < 8 )); then
  echo "window-check.sh: the window is not drawn" >&2
  exit 1
fi

# "Datei" is the first title of the menu bar, at the window's top left. No item
# has an access key: Up from the freshly opened menu picks its last item.
xdotool mousemove "$((x + 12))" "$((y + 9))" click 1
sleep 0.5
xdotool key Up
sleep 0.2
xdotool key Return

# Waits up to 5 seconds for the editor to end and checks that it ended cleanly.
expect_exit() {
  local tenths=0
  while (( tenths < 50 )) && kill -0 "$editor_pid" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
  if kill -0 "$editor_pid" 2>/dev/null; then
    echo "window-check.sh: the editor still runs 5 seconds after \"Beenden\" ($1)" >&2
    exit 1
  fi
  local status=0
  wait "$editor_pid" || status=$?
  editor_pid=
  if (( status != 0 )); then
    echo "window-check.sh: the editor exited with status $status ($1)" >&2
    exit 1
  fi
  echo "window-check.sh: the editor exited $((tenths / 10)).$((tenths % 10)) s after \"Beenden\" ($1)"
}
expect_exit "menu opened by a click"

for key in Alt_L F10; do
  xsession_start_editor "$PWD/build/morvella"
  read -r x y _ _ < <(xsession_geometry "$editor_window")
  # Without a window manager the keyboard goes to the window under the pointer.
  xdotool mousemove "$((x + 300))" "$((y + 300))"
  sleep 0.5
  xdotool key "$key"
  sleep 0.5
  xdotool key Up
  sleep 0.2
  xdotool key Return
  expect_exit "menu opened by $key"
done

# Waits up to 10 seconds for window $1 to be titled as the pattern $2 says.
expect_title() {
  local title
  title=$(xsession_wait_for_title "$1" "$2") && return 0
  echo "window-check.sh: the title is \"$title\", not \"$2\" ($3)" >&2
  exit 1
}
loaded="Morvella V[0-9]*   6 Einträge gefunden"

# A relative name is the shell's: the folder the editor starts in.
xsession_start_editor "$PWD/build/morvella" "$PWD/examples" particle.cfg
expect_title "$editor_window" "$loaded" "a file on the command line"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
echo "window-check.sh: a file on the command line loads at start"

# gio runs the entry's Exec line with the file in place of %f, as desktops do.
PATH="$PWD/build:$PATH" QT_QPA_PLATFORM=xcb gio launch resources/org.example.morvella.desktop \
  "$PWD/examples/particle.cfg" >"$xsession_dir/editor.log" 2>&1
editor_pid=
if ! editor_window=$(xsession_wait_for_window '^Morvella V[0-9]'); then
  echo "window-check.sh: the desktop entry started no editor" >&2
  cat "$xsession_dir/editor.log" >&2
  exit 1
fi
expect_title "$editor_window" "$loaded" "the desktop entry"
kill "$(xdotool getwindowpid "$editor_window")"
echo "window-check.sh: the desktop entry loads the file it is given"

# "Vorschau" from the keyboard: F10 opens "Datei", Left goes round to the
# last item of the bar. Its window must be drawn, and Escape must close it.
xsession_start_editor "$PWD/build/morvella" "$PWD/examples" particle.cfg
expect_title "$editor_window" "$loaded" "the file for the preview"
read -r x y _ _ < <(xsession_geometry "$editor_window")
xdotool mousemove "$((x + 300))" "$((y + 300))"
sleep 0.5
xdotool key F10
sleep 0.5
xdotool key Left
sleep 0.2
xdotool key Return
if ! preview_window=$(xsession_wait_for_window '^Vorschau'); then
  echo "window-check.sh: F10, Left, Return opened no preview" >&2
  exit 1
fi
sleep 0.5
read -r px py pwidth pheight < <(xsession_geometry "$preview_window")
import -window root "$xsession_dir/screen.png"
colours=$(convert "$xsession_dir/screen.png" -crop "${pwidth}x${pheight}+${px}+${py}" +repage -format '%k' info:)
echo "window-check.sh: the preview is open, $pwidth x $pheight, $colours distinct colours"
if (( colours < 8 )); then
  echo "window-check.sh: the preview is not drawn" >&2
  exit 1
fi
xdotool mousemove "$((px + 20))" "$((py + 20))"
sleep 0.2
xdotool key Escape
if ! xsession_wait_for_no_window '^Vorschau' 5; then
  echo "window-check.sh: Escape did not close the preview" >&2
  exit 1
fi
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=
echo "window-check.sh: the preview opens from the keyboard and Escape closes it"

# The preview's window tests, on this X server instead of offscreen.
QT_QPA_PLATFORM=xcb build/tests/tst_preview >"$xsession_dir/tst_preview.log" 2>&1 || {
  cat "$xsession_dir/tst_preview.log" >&2
  echo "window-check.sh: tst_preview failed under xcb" >&2
  exit 1
}
echo "window-check.sh: tst_preview passes under xcb"

help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb build/morvella --help)
if [[ "$help" != "Aufruf: morvella [DATEI]"* ]]; then
  echo "window-check.sh: --help without a display said: $help" >&2
  exit 1
fi
echo "window-check.sh: --help answers without a display"
