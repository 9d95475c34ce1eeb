#!/usr/bin/env bash
# Runs one cross-built window test under Wine on an X display and in a Wine
# prefix of its own, so that the window tests run side by side: on a shared
# display and server, a window that another test opens takes the foreground
# and closes a popup. CTest runs it for each window test of the Windows build
# (tests/CMakeLists.txt). The prefix is a copy of the one that
# scripts/wine-check.sh made, named in MORVELLA_WINE_TEMPLATE; without one, the
# test runs in the caller's display and prefix.
#   wine-test.sh <i>/<n> <test.exe> [arguments...]
# With n above 1, the test's functions are dealt out in turn into n shares and
# only the i-th is run, so that a long test runs on n displays at once.
set -euo pipefail
share=$1 program=$2
shift 2

if [[ -n "${MORVELLA_WINE_TEMPLATE:-}" ]]; then
  source "$(dirname "$0")/xsession.sh"
  export WINEPREFIX=$xsession_dir/wine
  xsession_wine_prefix_copy "$MORVELLA_WINE_TEMPLATE" "$WINEPREFIX"
  trap 'wineserver -k 2>/dev/null || true; xsession_end' EXIT
  xsession_start_x
  # Wine's server and services start apart from the test: one started by it
  # would hold CTest's pipe to the test open.
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1
  # The second spelling of the temporary folder that wine-check.sh maps, here
  # for this prefix's own.
  if [[ -n "${MORVELLA_TEMP_DRIVE:-}" ]]; then
    temp=$(wine cmd /c 'echo %TEMP%' </dev/null 2>/dev/null | tr -d '\r')
    temp=$(winepath -u "$temp" 2>/dev/null)
    ln -sfn "$temp" "$WINEPREFIX/dosdevices/${MORVELLA_TEMP_DRIVE,,}"
    export MORVELLA_TEMP_UNIX=${temp%/}
  fi
fi

functions=()
if [[ ${share#*/} != 1 ]]; then
  index=${share%/*} count=${share#*/}
  mapfile -t all < <(wine "$program" -functions </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/()$//p')
  for ((k = index - 1; k < ${#all[@]}; k += count)); do
    functions+=("${all[k]}")
  done
  if [[ ${#functions[@]} -eq 0 ]]; then
    echo "wine-test.sh: $program names no test functions for share $share" >&2
    exit 1
  fi
fi
wine "$program" "$@" "${functions[@]}"
