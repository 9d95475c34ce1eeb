#!/usr/bin/env bash
# Installs the Debian packages that are missing for the given purposes, and
# nothing else: it is the one command to run as root (the build scripts refuse
# to build in a clone that is not yours):
#   build   compiler, CMake and Qt, and libsquish, the independent S3TC decoder
#           that the texture tests compare with (always included)
#   bench   Google Benchmark
#   fuzz    clang with libFuzzer, the sanitizer runtimes and the symbolizer
#   desktop Xvfb, xdotool, a window manager (openbox) and the tools for the
#           real-window and install checks
#   resources the SVG renderer and ImageMagick that draw the icon and info picture
#   package the Debian package tools, its checkers and debootstrap for the fresh-root check
#   windows MinGW-w64, Qt's host tools and what building Qt from Debian's
#           source needs, unzip for the package's check, Wine for its tests
set -euo pipefail

packages=(cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libsquish-dev)
for purpose in "$@"; do
  case "$purpose" in
    build) ;;
    bench) packages+=(libbenchmark-dev) ;;
    fuzz) packages+=(clang libclang-rt-14-dev llvm-14) ;;
    desktop) packages+=(xvfb xauth xdotool x11-utils imagemagick desktop-file-utils openbox) ;;
    resources) packages+=(librsvg2-bin imagemagick fonts-dejavu-core) ;;
    package) packages+=(dpkg-dev fakeroot file lintian appstream desktop-file-utils debootstrap) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools ninja-build perl dpkg-dev unzip wine wine64 fonts-wine) ;;
    *) echo "deps.sh: unknown purpose '$purpose'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    # Root installs the packages with this script alone and builds nothing:
    # what root builds in this clone, its owner could not build over.
    here=$(cd "$(dirname "$0")" && pwd)
    cat >&2 <<MESSAGE
deps.sh: these Debian packages are missing: ${missing[*]}
deps.sh: installing them needs root, and this system has no sudo. Install them as root
         with the command that does only that, then build as yourself ($(id -un)):
    su -c 'bash $here/deps.sh ${*:-build}'
         and then your command again, as $(id -un). (Or install sudo once as root and add
         yourself to its group: apt-get install sudo; adduser $(id -un) sudo; log in anew.)
MESSAGE
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
