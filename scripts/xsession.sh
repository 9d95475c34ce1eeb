# shellcheck shell=bash
# Sourced by the scripts that drive the real editor window: a private Xvfb
# display, the editor on Qt's xcb platform, and a wait for its main window.
# Needs no display of its own and works as root; everything it starts is
# ended when the sourcing script exits.

xsession_dir=$(mktemp -d)
xvfb_pid=
wm_pid=
editor_pid=
# shellcheck disable=SC2034 # read by the scripts that source this one
editor_window=

# A process that has already ended must not stop the clean-up half-way.
xsession_end() {
  xsession_stop_x
  rm -rf "$xsession_dir"
}
trap xsession_end EXIT

# Ends the editor, the window manager and Xvfb, so that another display can start.
xsession_stop_x() {
  [[ -n "$editor_pid" ]] && kill "$editor_pid" 2>/dev/null || true
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null
  editor_pid= wm_pid= xvfb_pid=
  rm -rf "$xsession_dir/displayfd" "$xsession_dir/runtime"
}

# Starts Xvfb on the first free display, with a screen of $1 pixels (by
# default 1024x768), and exports DISPLAY for it.
xsession_start_x() {
  mkfifo "$xsession_dir/displayfd"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$xsession_dir/displayfd" \
    >"$xsession_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display
  if ! read -r -t 20 display <"$xsession_dir/displayfd"; then
    echo "Xvfb did not start:" >&2
    cat "$xsession_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$display"
  # Qt wants a private runtime folder and warns without one.
  export XDG_RUNTIME_DIR="$xsession_dir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# Starts openbox as the window manager of the display, which frames windows
# with a title bar as a desktop does, and waits until it has taken the screen.
xsession_start_wm() {
  openbox --sm-disable >"$xsession_dir/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not start:" >&2
  cat "$xsession_dir/openbox.log" >&2
  return 1
}

# Prints "left right top bottom", the frame that the window manager put around window $1.
xsession_frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# Starts the editor at $1 (an absolute path), in the folder $2 if given, with
# the arguments after it, and waits until its main window is shown; sets
# editor_pid and editor_window.
xsession_start_editor() {
  local program=$1 folder=${2:-.}
  shift $(( $# < 2 ? $# : 2 ))
  (cd "$folder" && QT_QPA_PLATFORM=xcb exec "$program" "$@") >"$xsession_dir/editor.log" 2>&1 &
  editor_pid=$!
  xsession_wait_for_editor
}

# Waits until the editor started as editor_pid, with its output in
# $xsession_dir/editor.log, shows its main window, for at most $1 seconds
# (10 if not given); sets editor_window.
xsession_wait_for_editor() {
  local window
  if window=$(xsession_wait_for_window '^Morvella V[0-9]' "${1:-10}" "$editor_pid"); then
    # shellcheck disable=SC2034
    editor_window=$window
    return 0
  fi
  echo "no editor window titled \"Morvella V…\" appeared; the editor said:" >&2
  cat "$xsession_dir/editor.log" >&2
  return 1
}

# The waits for what a window shows, a tenth of a second at a time. Each fails
# when its time is up, and the caller says what was missing.

# Waits up to $2 seconds (10 if not given) for a shown window whose title
# matches the regular expression $1, and prints its id; gives up early when
# process $3, if given, has ended.
xsession_wait_for_window() {
  local window
  for _ in $(seq "$(( ${2:-10} * 10 ))"); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [[ -n "$window" ]]; then
      echo "$window"
      return 0
    fi
    [[ -z "${3:-}" ]] || kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds (10 if not given) until no shown window's title
# matches the regular expression $1.
xsession_wait_for_no_window() {
  for _ in $(seq "$(( ${2:-10} * 10 ))"); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $3 seconds (10 if not given) until the title of window $1
# matches the glob pattern $2, and prints the title it had last.
xsession_wait_for_title() {
  local title=
  for _ in $(seq "$(( ${3:-10} * 10 ))"); do
    title=$(xdotool getwindowname "$1" 2>/dev/null || true)
    # shellcheck disable=SC2053 # $2 is a pattern
    [[ $title == $2 ]] && break
    sleep 0.1
  done
  echo "$title"
  # shellcheck disable=SC2053
  [[ $title == $2 ]]
}

# Makes the Wine prefix $2 a copy of the prefix $1, which wineboot made and
# no Wine server uses any more. Linked, not copied, as a prefix is 700 MB:
# what runs in a copy only adds files, except for the registry, which is
# copied.
xsession_wine_prefix_copy() {
  cp -al "$1" "$2" 2>/dev/null || { rm -rf "$2"; cp -a "$1" "$2"; }
  local registry
  for registry in "$1"/*.reg; do
    cp --remove-destination "$registry" "$2/"
  done
}

# Prints "x y width height" of a window, relative to the screen, also where a
# window manager has put it into a frame of its own (xdotool counts the frame twice).
xsession_geometry() {
  if [[ -n "$wm_pid" ]]; then
    xwininfo -id "$1" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | paste -s -d ' '
    return
  fi
  xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | paste -s -d ' '
}
