#!/usr/bin/env bash
# Checks that the Debian package installs and starts on a system that has
# nothing but Debian 12's minimal base: debootstrap makes such a root in a
# temporary folder, apt-get installs the package there with all it depends
# on, and the editor is started inside it on Xvfb's display (the X socket
# folder bound into the root) until its window titled "Morvella V1.1" shows.
# The root is unmounted and removed in any case. The archive comes from this
# machine's own apt sources. Where the machine refuses what debootstrap needs
# (root, mounts, chroot), the check says so and is skipped.
#   bash scripts/fresh-root-check.sh [package.deb]   (default: build-release/morvella_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
suite=bookworm

skip() {
  echo "fresh-root-check.sh: SKIPPED, $1" >&2
  exit 0
}

# The archive addresses that apt's sources give for the suite, as apt itself
# reads them.
archive_address() {
  apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' "Release: $suite"
}

if [[ $(id -u) -ne 0 ]] && ! sudo -n true 2>/dev/null; then
  skip "debootstrap and chroot need root, and there is no sudo that works without a password"
fi

# The package is built by the clone's owner, before the check becomes root.
deb=${1:-}
if [[ -z "$deb" ]]; then
  deb=$(ls build-release/morvella_*.deb 2>/dev/null | head -n 1 || true)
  [[ -n "$deb" ]] || { bash scripts/package.sh deb; deb=$(ls build-release/morvella_*.deb | head -n 1); }
fi
[[ -f "$deb" ]] || { echo "fresh-root-check.sh: no package $deb" >&2; exit 1; }

if [[ $(id -u) -ne 0 ]]; then
  exec sudo -n bash "$0" "$(readlink -f "$deb")"
fi
bash scripts/deps.sh package desktop

mirror=$(archive_address | grep -E '^(https?|file):' | head -n 1 || true)
[[ -n "$mirror" ]] || { echo "fresh-root-check.sh: apt's sources name no archive for $suite" >&2; exit 1; }

# Whether this machine lets us mount and change root at all (containers often do not).
probe=$(mktemp -d)
if ! mount -t tmpfs probe "$probe" 2>/dev/null; then
  rmdir "$probe"
  skip "this machine refuses mounts (mount -t tmpfs failed)"
fi
umount "$probe"
rmdir "$probe"
chroot / true 2>/dev/null || skip "this machine refuses chroot"

root=$(mktemp -d "${TMPDIR:-/tmp}/morvella-root.XXXXXX")
# mktemp's folder is private; as the root's / it must be open to its users (apt's _apt).
chmod 755 "$root"
source scripts/xsession.sh

# Everything mounted below the root goes first, innermost first; the root is
# removed only when nothing is mounted in it any more, so that no file of the
# machine itself can be reached through it.
remove_root() {
  xsession_end
  local target
  while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done < <(findmnt -rn -o TARGET | grep -F "$root/" | sort -r)
  if findmnt -rn -o TARGET | grep -qF "$root/"; then
    echo "fresh-root-check.sh: still mounted below $root; left in place" >&2
    return
  fi
  rm -rf --one-file-system "$root"
}
trap remove_root EXIT

now() { date +%s.%N; }
seconds_since() { awk -v start="$1" -v end="$(now)" 'BEGIN { printf "%.1f", end - start }'; }
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

started=$(now)
echo "== debootstrap --variant=minbase $suite from $mirror"
step=$(now)
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1; then
  tail -n 20 "$root.log" >&2
  if grep -qiE 'operation not permitted|permission denied' "$root.log"; then
    rm -f "$root.log"
    skip "this machine refuses what debootstrap needs (see above)"
  fi
  rm -f "$root.log"
  echo "fresh-root-check.sh: debootstrap failed" >&2
  exit 1
fi
rm -f "$root.log"
debootstrap_time=$(seconds_since "$step")
echo "minimal root made in $debootstrap_time s ($(du -sm --one-file-system "$root" | cut -f1) MiB)"

echo "== apt-get install ./$(basename "$deb")"
step=$(now)
# The root gets this machine's apt sources, updates and security fixes included.
rm -f "$root/etc/apt/sources.list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -e "$file" ]] && cp "$file" "$root$file"
done
# No service that a dependency brings is started inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
cp "$deb" "$root/tmp/"
if ! { in_root apt-get update -q && in_root sh -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")"; } \
    >"$xsession_dir/apt.log" 2>&1; then
  tail -n 30 "$xsession_dir/apt.log" >&2
  echo "fresh-root-check.sh: the package did not install" >&2
  exit 1
fi
grep -E '^[0-9]+ upgraded|^(W|E): ' "$xsession_dir/apt.log" || true
in_root dpkg-query -W -f='installed: ${Package} ${Version}\n' morvella
install_time=$(seconds_since "$step")
echo "installed with its dependencies in $install_time s ($(du -sm --one-file-system "$root" | cut -f1) MiB in the root)"

echo "== morvella inside the root, on Xvfb"
step=$(now)
xsession_start_x
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mkdir -m 700 "$root/tmp/runtime"
cat >"$xsession_dir/morvella-in-root" <<EOF
#!/bin/sh
exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY=$DISPLAY \
  XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=xcb /usr/bin/morvella
EOF
chmod 755 "$xsession_dir/morvella-in-root"
xsession_start_editor "$xsession_dir/morvella-in-root"
start_time=$(seconds_since "$step")
echo "window $editor_window titled \"$(xdotool getwindowname "$editor_window")\" shown after $start_time s"
xwininfo -id "$editor_window" | sed -n 's/^ *\(Width\|Height\|Map State\): */  \1: /p'
# Drawn, not merely mapped: Qt found its platform plugin and fonts in the root.
sleep 0.5
read -r x y width height < <(xsession_geometry "$editor_window")
import -window root "$xsession_dir/screen.png"
colours=$(convert "$xsession_dir/screen.png" -crop "${width}x${height}+${x}+${y}" +repage -format '%k' info:)
echo "distinct colours in the window: $colours"
if (( colours < 8 )); then
  echo "fresh-root-check.sh: the window is not drawn" >&2
  exit 1
fi
if [[ -s "$xsession_dir/editor.log" ]]; then
  echo "the editor said:"
  sed 's/^/  /' "$xsession_dir/editor.log"
fi

echo "fresh-root-check.sh: the package installed on a fresh Debian $suite root and its window appeared drawn" \
  "(debootstrap $debootstrap_time s, install $install_time s, start $start_time s, total $(seconds_since "$started") s)"
