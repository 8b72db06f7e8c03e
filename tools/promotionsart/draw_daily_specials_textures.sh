#!/bin/sh
# Draws the daily-specials textures with ImageMagick into
# assets/promotions/dailyspecials/: the cash event's day icon (a gold coin
# with a dark-green "$" bar pair on a transparent ground), its week tile (a
# green felt square with a gold band) and the banner strip (a wine-red to
# orange gradient). Run again after changing a drawing and commit the output.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/promotions/dailyspecials"
mkdir -p "$out"
convert -size 64x64 xc:none -fill '#f2b705' -draw 'circle 31.5,31.5 31.5,2' \
  -fill '#1e5631' -draw 'rectangle 27,12 36,51' -draw 'rectangle 18,22 45,28' -draw 'rectangle 18,36 45,42' \
  PNG32:"$out/cash_day_icon.png"
convert -size 96x96 xc:'#0b6e3a' -fill '#f2b705' -draw 'rectangle 0,70 95,81' PNG32:"$out/cash_week_tile.png"
convert -size 256x64 gradient:'#7b1e3a'-'#f28c28' PNG32:"$out/banner.png"
