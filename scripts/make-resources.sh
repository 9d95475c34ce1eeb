#!/usr/bin/env bash
# Renders the icons (PNGs and the Windows .ico) and the info picture from
# their SVG sources in resources/.
# The PNGs and the .ico are committed, so building the editor needs none of
# these tools; run this again only after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh resources

cd resources
mkdir -p icons
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" morvella.svg -o "icons/morvella-$size.png"
done

# Windows takes the program's icon from one .ico that holds every size.
convert icons/morvella-{16,32,48,64,128,256}.png morvella.ico

# The info window shows the picture as it is: 24-bit RGB without alpha, at
# exactly the window's size. -strip keeps the file free of time stamps.
rsvg-convert -w 425 -h 169 info.svg -o info-rgba.png
convert info-rgba.png -background black -alpha remove -alpha off -strip \
  -define png:color-type=2 -define png:bit-depth=8 PNG24:info.png
rm info-rgba.png

[[ $(identify -format '%wx%h %[channels] %z' info.png) == "425x169 srgb 8" ]] || {
  echo "make-resources.sh: info.png is not 425x169 8-bit RGB: $(identify info.png)" >&2
  exit 1
}
