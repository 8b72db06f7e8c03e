#!/bin/sh
# Draws the sports predictor's team flags with ImageMagick into
# assets/promotions/sportspredictor/: team1.png to team12.png, each a flag of
# three bands (two hues of the team's own turn of the colour wheel around a
# white middle band) in a thin dark frame. Run again after changing the
# drawing and commit the output.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/promotions/sportspredictor"
mkdir -p "$out"
team=1
while [ "$team" -le 12 ]; do
  hue=$(((team * 97) % 360))
  other=$(((hue + 150) % 360))
  convert -size 64x44 xc:'#101820' -fill "hsl($hue,75%,45%)" -draw 'rectangle 2,2 61,14' \
    -fill '#f4f4f4' -draw 'rectangle 2,15 61,28' -fill "hsl($other,70%,40%)" -draw 'rectangle 2,29 61,41' \
    PNG32:"$out/team$team.png"
  team=$((team + 1))
done
