#!/bin/sh
# Draws the default asset set's simple shapes with ImageMagick and packs them
# into assets/media/ with atlaspack.py. Run from anywhere; needs convert.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/media"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

convert -size 96x32 xc:none -fill '#2e7d32' -draw 'roundrectangle 0,0 95,31 8,8' PNG32:"$work/button.png"
convert -size 96x32 xc:none -fill '#1b5e20' -draw 'roundrectangle 0,0 95,31 8,8' PNG32:"$work/button-pressed.png"
convert -size 64x64 xc:none -fill '#263238' -draw 'roundrectangle 0,0 63,63 12,12' PNG32:"$work/panel.png"
convert -size 32x32 xc:none -fill '#ffc107' -draw 'circle 15.5,15.5 15.5,1' PNG32:"$work/circle.png"
convert -size 24x24 xc:none -stroke '#ffffff' -strokewidth 3 -fill none -draw 'polyline 4,12 10,18 20,6' PNG32:"$work/check.png"
convert -size 8x8 xc:white PNG32:"$work/white.png"

python3 "$here/atlaspack.py" --out "$out/ui" --name-prefix ui/ \
  "$work/button.png" "$work/button-pressed.png" "$work/panel.png" "$work/circle.png" \
  "$work/check.png" "$work/white.png"
