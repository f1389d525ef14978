#!/usr/bin/env bash
# Renders every window and packaging icon from icons/source.svg (librsvg for the pixels, ImageMagick
# for the raw window icon, scripts/icon-containers.mjs for .ico/.icns). The results are committed;
# run this again after changing the source image.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's imagemagick always ships the versioned name; plain `convert` is only an alternative link.
magick_convert=$(command -v convert-im6.q16 || command -v convert) || {
  echo "ImageMagick is missing: scripts/install-deps.sh installs it" >&2
  exit 1
}
command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert is missing: scripts/install-deps.sh installs it (librsvg2-bin)" >&2
  exit 1
}

source_svg=icons/source.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png "$source_svg" --output "$work/$size.png"
done

cp "$work/32.png" icons/32x32.png
cp "$work/128.png" icons/128x128.png
cp "$work/256.png" icons/128x128@2x.png

node scripts/icon-containers.mjs ico icons/icon.ico \
  "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" "$work/64.png" "$work/128.png" "$work/256.png"

# icp4/icp5/icp6: 16/32/64 px; ic07/ic08: 128/256 px; ic11/ic12/ic13: 16/32/128 pt at twice the pixels.
node scripts/icon-containers.mjs icns icons/icon.icns \
  "icp4=$work/16.png" "icp5=$work/32.png" "icp6=$work/64.png" \
  "ic07=$work/128.png" "ic08=$work/256.png" \
  "ic11=$work/32.png" "ic12=$work/64.png" "ic13=$work/256.png"

# The window icon: 16 x 16 pixels, 8 bits per channel, R G B A, rows top to bottom (1024 bytes).
"$magick_convert" "$work/16.png" -depth 8 "RGBA:icons/window-16.rgba"

echo "icons written to icons/"
