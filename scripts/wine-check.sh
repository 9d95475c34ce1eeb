#!/usr/bin/env bash
# Tests the Windows build under Wine, in a fresh Wine prefix on a private Xvfb
# display.
# - CTest runs the cross-built tests in the build folder, with Wine as its
#   emulator (cmake/mingw-w64.cmake): those labelled data, and with
#   MORVELLA_WINE_WINDOW_TESTS=1 those labelled window too (about four
#   minutes more: under Wine every new window takes about two seconds). Each
#   window test runs on an Xvfb display and in a Wine prefix of its own
#   (scripts/wine-test.sh), so all run side by side.
# - The real window, from the ZIP unpacked into a new folder, the way a user
#   meets it: morvella.exe starts, a path typed into the box and "Go" load the
#   sample, and the title shows the count; two fields are edited and
#   "Speichern" is answered "Ja" in the "Achtung" question. The file must then
#   be byte for byte tests/fixtures/sample_edited.cfg, which the writer's test
#   checks on every platform, and the backup the old file. "Beenden" then ends
#   the program. Once more with the path in double quotes and a blank after
#   it, as pasted from Explorer: the same file must be saved, and nothing
#   beside it. Then a GTA III file, tests/fixtures/gta3_layout.cfg, edited
#   and saved the same way: byte for byte tests/fixtures/gta3_edited.cfg, in
#   GTA III's 37 numbers a line.
#   bash scripts/wine-check.sh [ZIP] [build folder]
# By default the ZIP and the build that scripts/windows.sh leaves in
# build-windows/. MORVELLA_WINE_SCREENSHOT=<file.png> keeps a picture of the
# program with its "Achtung" question; MORVELLA_WINE_JOBS=<n> is how many tests
# run at once (by default six a core, which on two cores runs every window
# test at once: they mostly wait for Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
zip_file=${1:-$(find build-windows -maxdepth 1 -name 'morvella-*-win64.zip' 2>/dev/null | head -n 1)}
build_dir=${2:-build-windows}
[[ -f "$zip_file" && -f "$build_dir/CTestTestfile.cmake" ]] || {
  echo "wine-check.sh: no ZIP and build to check; run scripts/windows.sh first" >&2
  exit 1
}
zip_file=$(readlink -f "$zip_file")
build_dir=$(readlink -f "$build_dir")
bash scripts/deps.sh windows desktop

labels=data
if [[ ${MORVELLA_WINE_WINDOW_TESTS:-} == 1 ]]; then
  labels='data|window'
fi

source scripts/xsession.sh
wine_end() {
  [[ -n "${WINEPREFIX:-}" ]] && wineserver -k 2>/dev/null || true
  wine_faults_end
  xsession_end
}

# The fault cases of tst_faults on Windows. The full disk is a small tmpfs,
# mounted here and mapped as Wine's drive M:, whose folder the tests find in
# MORVELLA_SMALL_DISK; mounting needs root, and without it those cases skip
# with their reason. A folder that takes no new file is one on it made
# immutable, which stops root too, with a writable file in it, named in
# MORVELLA_LOCKED_FOLDER. The program that holds a file open without sharing
# it is holdfile.exe, which the build puts beside the tests.
# Another spelling of the tests' temporary folder: drive T: maps it, and Z:
# maps the whole Unix file system, where it is MORVELLA_TEMP_UNIX.
small_disk=
wine_faults_start() {
  small_disk=$xsession_dir/small-disk
  mkdir -p "$small_disk"
  if [[ $(id -u) == 0 ]] && mount -t tmpfs -o size=64k,mode=0755 tmpfs "$small_disk"; then
    ln -sfn "$small_disk" "$WINEPREFIX/dosdevices/m:"
    export MORVELLA_SMALL_DISK=M:/
    mkdir "$small_disk/locked"
    : >"$small_disk/locked/particle.cfg"
    if chattr +i "$small_disk/locked" 2>/dev/null; then
      export MORVELLA_LOCKED_FOLDER=M:/locked
    else
      echo "wine-check.sh: no folder that takes no new file: the small disk refuses chattr +i"
    fi
  else
    small_disk=
    echo "wine-check.sh: no small disk for the full-disk cases: mounting a tmpfs needs root"
  fi
  local temp
  temp=$(wine cmd /c 'echo %TEMP%' </dev/null 2>/dev/null | tr -d '\r')
  temp=$(winepath -u "$temp" 2>/dev/null)
  if [[ -d "$temp" ]]; then
    ln -sfn "$temp" "$WINEPREFIX/dosdevices/t:"
    export MORVELLA_TEMP_DRIVE=T: MORVELLA_TEMP_UNIX=${temp%/}
  fi
}
wine_faults_end() {
  if [[ -n "$small_disk" ]]; then
    chattr -i "$small_disk/locked" 2>/dev/null || true
    umount -l "$small_disk" 2>/dev/null || true
  fi
}
trap wine_end EXIT

xsession_start_x
export WINEDEBUG=-all
# No Mono and no Gecko: Wine would offer to download them, and nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Qt's platform is Windows' own there; a Linux setting must not leak through.
unset QT_QPA_PLATFORM
start=$SECONDS
# One new prefix is made, and each Wine prefix of the check is a copy of it:
# that of the data tests and of the real window here, and one for each window
# test, which runs on its own display (scripts/wine-test.sh).
export MORVELLA_WINE_TEMPLATE=$xsession_dir/wine-template
WINEPREFIX=$MORVELLA_WINE_TEMPLATE wineboot --init </dev/null >"$xsession_dir/wineboot.log" 2>&1
WINEPREFIX=$MORVELLA_WINE_TEMPLATE wineserver -w
export WINEPREFIX=$xsession_dir/wine
xsession_wine_prefix_copy "$MORVELLA_WINE_TEMPLATE" "$WINEPREFIX"
# Wine's server and services run for the whole check, started here apart from
# CTest: one started by a test would hold CTest's pipe to that test open, and
# CTest would wait for it to end.
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >>"$xsession_dir/wineboot.log" 2>&1
echo "wine-check.sh: new Wine prefix in $((SECONDS - start)) s"
wine_faults_start

failed=0
# Qt Test's console output is lost under Wine, so each test writes its results
# beside it (tests/CMakeLists.txt); those of a test that failed are shown.
rm -f "$build_dir"/tests/tst_*.txt
if ! ctest --test-dir "$build_dir" -L "$labels" --parallel "${MORVELLA_WINE_JOBS:-$(( $(nproc) * 6 ))}"; then
  failed=1
  while IFS=: read -r _ test; do
    echo "wine-check.sh: $test FAILED under Wine:" >&2
    cat "$build_dir/tests/$test.txt" >&2 || true
  done <"$build_dir/Testing/Temporary/LastTestsFailed.log"
fi

unpacked=$xsession_dir/unpacked
unzip -q "$zip_file" -d "$unpacked"
program_dir=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d)

# Waits up to 10 s until window $1's title contains $2.
wait_for_title() {
  local title
  title=$(xsession_wait_for_title "$1" "*$2*") && return 0
  echo "wine-check.sh: the title is \"$title\", not \"…$2…\"" >&2
  return 1
}

# Waits up to 10 s for a shown window titled exactly $1 and prints its id.
wait_for_window() {
  xsession_wait_for_window "^$1\$" && return 0
  echo "wine-check.sh: no window \"$1\" appeared" >&2
  return 1
}

# Opens "Datei" and picks an item with the keyboard: no item has an access key.
menu_datei() {
  xdotool mousemove "$((x + 12))" "$((y + 9))" click 1
  sleep 0.5
  xdotool key "$@"
  sleep 0.2
  xdotool key Return
}

# Drives the editor that runs as editor_pid in the game folder $1, where it was
# asked to open $2 of $3 entries: "Go", two edits, "Speichern" with "Ja", "Beenden".
edit_and_save() {
  local game=$1 path=$2 entries=$3 shot=${4:-}
  read -r x y _ _ < <(xsession_geometry "$editor_window")
  # The path box and "Go" stand right of the name list, below the menu bar.
  xdotool mousemove "$((x + 436))" "$((y + 37))" click --repeat 3 1
  xdotool type --delay 20 "$path"
  xdotool mousemove "$((x + 660))" "$((y + 37))" click 1
  wait_for_title "$editor_window" "$entries Einträge gefunden"

  # Red of the render colour, top left, and the colour fade time below it.
  xdotool mousemove "$((x + 100))" "$((y + 87))" click --repeat 3 1
  xdotool type --delay 20 "200"
  xdotool mousemove "$((x + 100))" "$((y + 359))" click --repeat 3 1
  xdotool type --delay 20 "450"

  menu_datei Down Down
  local question qx qy qw qh
  question=$(wait_for_window Achtung)
  read -r qx qy qw qh < <(xsession_geometry "$question")
  xdotool mousemove "$((qx + qw / 2))" "$((qy + qh / 2))"
  sleep 0.5
  if [[ -n "$shot" ]]; then
    import -window root -strip "$shot"
  fi
  # "Ja" is the default button.
  xdotool key Return
  for _ in $(seq 100); do
    [[ -f "$game/data/particle.cfg.orig" ]] && ! xdotool search --onlyvisible --name '^Achtung$' >/dev/null 2>&1 &&
      break
    sleep 0.1
  done

  menu_datei Up
  for _ in $(seq 100); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$editor_pid" 2>/dev/null; then
    echo "wine-check.sh: the editor still runs 10 seconds after \"Beenden\"" >&2
    return 1
  fi
  wait "$editor_pid"
  editor_pid=
}

mkdir -p "$xsession_dir/game/data"
cp examples/particle.cfg "$xsession_dir/game/data/"
start=$SECONDS
(cd "$xsession_dir/game" && exec wine "$program_dir/morvella.exe") >"$xsession_dir/editor.log" 2>&1 &
editor_pid=$!
xsession_wait_for_editor 60
echo "wine-check.sh: morvella.exe showed its window under Wine in $((SECONDS - start)) s"
edit_and_save "$xsession_dir/game" 'data\particle.cfg' 6 "${MORVELLA_WINE_SCREENSHOT:-}"

if cmp tests/fixtures/sample_edited.cfg "$xsession_dir/game/data/particle.cfg"; then
  echo "wine-check.sh: the saved file is byte for byte tests/fixtures/sample_edited.cfg"
else
  echo "wine-check.sh: the saved file is not tests/fixtures/sample_edited.cfg" >&2
  failed=1
fi
if cmp examples/particle.cfg "$xsession_dir/game/data/particle.cfg.orig"; then
  echo "wine-check.sh: the backup is byte for byte the old file"
else
  echo "wine-check.sh: the backup is not the old file" >&2
  failed=1
fi
# A path as Explorer's "Als Pfad kopieren" gives it, in double quotes, with a
# blank typed after it: "Go" and "Speichern" must use the file itself, and
# Windows must get no second file "particle.cfg " beside it.
mkdir -p "$xsession_dir/quoted/data"
cp examples/particle.cfg "$xsession_dir/quoted/data/"
(cd "$xsession_dir/quoted" && exec wine "$program_dir/morvella.exe") >"$xsession_dir/editor.log" 2>&1 &
editor_pid=$!
xsession_wait_for_editor 60
edit_and_save "$xsession_dir/quoted" '"data\particle.cfg" ' 6
listing=$(cd "$xsession_dir/quoted/data" && ls -A | paste -s -d '|')
if [[ $listing == 'particle.cfg|particle.cfg.orig' ]] &&
   cmp tests/fixtures/sample_edited.cfg "$xsession_dir/quoted/data/particle.cfg"; then
  echo "wine-check.sh: a quoted path with a trailing blank saved the file itself, and nothing beside it"
else
  echo "wine-check.sh: a quoted path with a trailing blank left \"$listing\" in data" >&2
  failed=1
fi
# GTA III's file: the same two fields, written back in GTA III's layout.
mkdir -p "$xsession_dir/gta3/data"
cp tests/fixtures/gta3_layout.cfg "$xsession_dir/gta3/data/particle.cfg"
(cd "$xsession_dir/gta3" && exec wine "$program_dir/morvella.exe") >"$xsession_dir/editor.log" 2>&1 &
editor_pid=$!
xsession_wait_for_editor 60
edit_and_save "$xsession_dir/gta3" 'data\particle.cfg' 68
if cmp tests/fixtures/gta3_edited.cfg "$xsession_dir/gta3/data/particle.cfg" &&
   cmp tests/fixtures/gta3_layout.cfg "$xsession_dir/gta3/data/particle.cfg.orig"; then
  echo "wine-check.sh: the GTA III file is saved byte for byte as tests/fixtures/gta3_edited.cfg, its backup the old file"
else
  echo "wine-check.sh: the saved GTA III file or its backup is not as expected" >&2
  failed=1
fi

# A file given to the program, as Explorer passes one dropped onto
# morvella.exe or opened with "Öffnen mit": it loads at start. --help answers
# on the console and starts no window.
mkdir -p "$xsession_dir/given/data"
cp examples/particle.cfg "$xsession_dir/given/data/"
given=$(winepath -w "$xsession_dir/given/data/particle.cfg" 2>/dev/null)
(cd "$xsession_dir/given" && exec wine "$program_dir/morvella.exe" "$given") >"$xsession_dir/editor.log" 2>&1 &
editor_pid=$!
xsession_wait_for_editor 60
if wait_for_title "$editor_window" "6 Einträge gefunden"; then
  echo "wine-check.sh: a file given to morvella.exe loads at start"
else
  failed=1
fi
read -r x y _ _ < <(xsession_geometry "$editor_window")
menu_datei Up
wait "$editor_pid" || true
editor_pid=
help=$(wine "$program_dir/morvella.exe" --help 2>/dev/null | tr -d '\r' || true)
if [[ $help == "Aufruf: morvella [DATEI]"* ]]; then
  echo "wine-check.sh: morvella.exe --help answers in German"
else
  echo "wine-check.sh: morvella.exe --help said: $help" >&2
  failed=1
fi
exit "$failed"
