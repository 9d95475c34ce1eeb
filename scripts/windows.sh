#!/usr/bin/env bash
# Builds the portable Windows ZIP, build-windows/morvella-<version>-win64.zip,
# on Debian 12 and tests it under Wine. Qt's qtbase is cross-built from
# Debian's own source package with Debian's MinGW-w64 once and kept in a cache
# folder outside the source tree, which later runs reuse; then the editor is
# cross-built in Release (the windows preset) and CPack packs it
# (cmake/windows-package.cmake says what goes into the ZIP).
#   bash scripts/windows.sh     builds what is missing, packs the ZIP, runs scripts/wine-check.sh
#   bash scripts/windows.sh --qt-only   only builds Qt for Windows into the cache, if missing
# Environment:
#   MORVELLA_CACHE=<dir>        where Qt for Windows is kept, by default
#                               ${XDG_CACHE_HOME:-$HOME/.cache}/morvella
#   MORVELLA_JOBS=<n>           parallel build jobs, by default all cores
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
source scripts/own-clone.sh
own_clone_check "windows desktop" build-windows
bash scripts/deps.sh windows

jobs=${MORVELLA_JOBS:-$(nproc)}
cache=${MORVELLA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvella}
toolchain=$source_dir/cmake/mingw-w64.cmake
triple=x86_64-w64-mingw32
build=$source_dir/build-windows

# The host tools (moc, rcc, uic) come from Debian's Qt, so the Windows Qt is
# built from exactly the same version's source.
qt_package_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
qt_version=${qt_package_version%%+*}
host_info=$(dpkg -L qt6-base-dev | grep '/Qt6HostInfo/Qt6HostInfoConfig.cmake$')
host_cmake_dir=$(dirname "$(dirname "$host_info")")

# Everything the editor does not use is switched off, which keeps the build
# short: it links Core, Gui, Widgets and Test, and of those it never loads the
# graphics view, the MDI area, the calendar, colour and font dialogs, the
# wizard, PDF, ODF and Markdown, movies or the tray icon. The Direct2D
# platform plugin would compile the Windows platform's sources a second time.
# Debian's source lacks the Wintab headers (tablet events); without OpenGL,
# the choice between OpenGL and its software form goes too; and DirectWrite 3
# does not link with MinGW-w64's import libraries.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_directwrite3=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_graphicsview=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_pdf=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_movie=OFF
  -DFEATURE_systemtrayicon=OFF
)
# A change of version, options, toolchain or compiler builds a new Qt beside the old.
# The toolchain's emulator only runs the editor's tests, so it is no part of the key.
qt_key=$( (echo "$qt_package_version" "${qt_options[*]}"; grep -v CMAKE_CROSSCOMPILING_EMULATOR "$toolchain"
           "$triple-g++-posix" --version | head -n 1) | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$qt_version-mingw-$qt_key

# Debian's source package, fetched through a private apt configuration whose
# deb-src lines name the archives and suites of the machine's own deb lines,
# as apt itself lists them, so the system's apt setup stays as it is.
fetch_qt_source() {
  local apt_dir=$1
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u >"$apt_dir/sources.list"
  if [[ ! -s "$apt_dir/sources.list" ]]; then
    echo "windows.sh: apt names no archive to fetch the source from" >&2
    exit 1
  fi
  local apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "APT::Sandbox::User=$(id -un)"
  )
  apt-get "${apt_options[@]}" update -q
  (cd "$apt_dir" && apt-get "${apt_options[@]}" source -q "qt6-base=$qt_package_version")
}

# Qt is LGPL; the libraries it bundles into its DLLs keep their own licences.
# Both go into the ZIP, so they are kept with the built Qt.
copy_qt_licences() {
  local source=$1 target=$2
  mkdir -p "$target/3rdparty"
  cp "$source/LICENSES/LGPL-3.0-only.txt" "$source/LICENSES/GPL-3.0-only.txt" "$target/"
  local library
  for library in double-conversion easing freetype harfbuzz-ng icc libpng pcre2 pixman tinycbor zlib; do
    mkdir -p "$target/3rdparty/$library"
    find "$source/src/3rdparty/$library" -maxdepth 1 -type f \
      \( -iname 'LICEN[CS]E*' -o -iname 'COPYING*' -o -iname '*-LICENSE.txt' \) \
      -exec cp {} "$target/3rdparty/$library/" \;
  done
}

build_qt() {
  local source_cache=$cache/qt6-base-$qt_package_version-source source
  if [[ ! -f "$source_cache/complete" ]]; then
    rm -rf "$source_cache"
    fetch_qt_source "$source_cache"
    touch "$source_cache/complete"
  fi
  source=$(find "$source_cache" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  local work=$cache/qt-$qt_version-mingw-$qt_key.build
  rm -rf "$work"
  cmake -G Ninja -S "$source" -B "$work" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    "${qt_options[@]}"
  cmake --build "$work" --parallel "$jobs"
  rm -rf "$qt_prefix"
  cmake --install "$work"
  rm -rf "$work"
  # What the ZIP passes on besides the DLLs: Qt's licences and where its source is.
  copy_qt_licences "$source" "$qt_prefix/morvella/licenses"
  echo "$qt_package_version" >"$qt_prefix/morvella/debian-version"
  # The source takes four times the room of the built Qt; apt fetches it again if needed.
  rm -rf "$source_cache"
}

# The windows preset takes the Qt built here and Debian's host tools from these two.
build_editor() {
  export MORVELLA_WINDOWS_QT=$qt_prefix MORVELLA_QT_HOST_CMAKE_DIR=$host_cmake_dir
  cmake --preset windows
  cmake --build --preset windows --parallel "$jobs"
}

pack_zip() {
  rm -f "$build"/morvella-*-win64.zip
  cpack --preset windows >/dev/null
  zip_file=$(ls "$build"/morvella-*-win64.zip)
}

if [[ ! -f "$qt_prefix/morvella/debian-version" ]]; then
  echo "windows.sh: building Qt $qt_version for Windows into $qt_prefix"
  start=$SECONDS
  build_qt
  echo "windows.sh: Qt built in $((SECONDS - start)) s"
else
  echo "windows.sh: using Qt $qt_version for Windows from $qt_prefix"
fi
[[ "${1:-}" == --qt-only ]] && exit 0

start=$SECONDS
build_editor
echo "windows.sh: Morvella built for Windows in $((SECONDS - start)) s"
pack_zip
echo "windows.sh: $zip_file, $(du -k "$zip_file" | cut -f1) KB"

bash scripts/wine-check.sh "$zip_file" "$build"
