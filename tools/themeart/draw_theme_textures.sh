#!/bin/sh
# Draws the textures of the "winter" application theme with ImageMagick into
# assets/theme/winter/: a lobby backdrop (a night-blue gradient with a snow
# band) and a badge (a white snowflake of three crossed bars on a round
# ice-blue plate). Run again after changing a drawing and commit the output.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/theme/winter"
mkdir -p "$out"
convert -size 64x64 gradient:'#0d1b4c'-'#3a6ea5' -fill '#f5f9ff' -draw 'rectangle 0,52 63,63' \
  PNG32:"$out/backdrop.png"
convert -size 48x48 xc:none -fill '#90caf9' -draw 'circle 23.5,23.5 23.5,1' \
  -stroke '#ffffff' -strokewidth 4 -draw 'line 23.5,6 23.5,41' -draw 'line 8.5,14.5 38.5,32.5' \
  -draw 'line 8.5,32.5 38.5,14.5' PNG32:"$out/badge.png"
