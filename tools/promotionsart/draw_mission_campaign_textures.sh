#!/bin/sh
# Draws the mission campaigns' textures with ImageMagick into
# assets/promotions/missions/: the team collector's four team badges (a
# shield in the team's colour with a white band) and the Christmas
# calendar's 24 day symbols (a star on a round tile, the tile's hue turning
# with the day). Run again after changing a drawing and commit the output.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/promotions/missions"
mkdir -p "$out"
team=7
for colour in '#c62828' '#1565c0' '#2e7d32' '#f9a825'; do
  convert -size 96x96 xc:none -fill "$colour" -draw 'polygon 8,6 87,6 87,50 47,90 8,50' \
    -fill '#ffffff' -draw 'rectangle 8,30 87,42' PNG32:"$out/team$team.png"
  team=$((team + 1))
done
day=0
while [ "$day" -lt 24 ]; do
  hue=$((day * 15))
  convert -size 64x64 xc:none -fill "hsl($hue,70%,40%)" -draw 'circle 31.5,31.5 31.5,1' \
    -fill '#ffe082' -draw 'polygon 32,8 38,25 56,25 41,36 47,54 32,43 17,54 23,36 8,25 26,25' \
    PNG32:"$out/day$day.png"
  day=$((day + 1))
done
# The days-of page's check mark (a white tick on a teal disc) and the
# calendar full view's cover of a day not done yet (a dark blue tile).
convert -size 48x48 xc:none -fill '#00bfa5' -draw 'circle 23.5,23.5 23.5,1' -stroke '#ffffff' -strokewidth 6 \
  -fill none -draw 'polyline 12,25 20,34 36,14' PNG32:"$out/check.png"
convert -size 64x64 xc:'#1a2a4a' -fill '#2c4470' -draw 'rectangle 4,4 59,59' PNG32:"$out/cover.png"
