#!/bin/sh
# Draws the table chat's emotes with ImageMagick into assets/chat/: four
# image emotes packed into one atlas page (emotes.png, emotes.xml) with
# atlaspack.py, and the frames of one pulsing star packed into wave.kpaf
# with the built kpafpack. Run again after changing a drawing and commit the
# output.
#   tools/chatart/draw_chat_emotes.sh build/bin/kpafpack
set -e
here=$(cd "$(dirname "$0")" && pwd)
kpafpack=${1:?usage: draw_chat_emotes.sh path/to/kpafpack}
out="$here/../../assets/chat"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

convert -size 48x48 xc:none -fill '#ffca28' -draw 'circle 23.5,23.5 23.5,2' \
  -fill '#3e2723' -draw 'circle 16,18 16,14' -draw 'circle 31,18 31,14' \
  -stroke '#3e2723' -strokewidth 3 -fill none -draw 'arc 12,20 35,38 20,160' PNG32:"$work/smile.png"
convert -size 48x48 xc:none -fill '#e53935' -draw 'circle 16,17 16,6' -draw 'circle 31,17 31,6' \
  -draw 'polygon 6,21 41,21 23.5,42' PNG32:"$work/heart.png"
convert -size 48x48 xc:none -fill '#43a047' -draw 'roundrectangle 4,4 43,43 8,8' \
  -stroke '#ffffff' -strokewidth 5 -fill none -draw 'polyline 12,25 20,33 36,15' PNG32:"$work/check.png"
convert -size 48x48 xc:none -fill '#1e88e5' -draw 'circle 23.5,23.5 23.5,2' \
  -fill '#ffffff' -draw 'roundrectangle 20,10 27,29 3,3' -draw 'circle 23.5,36 23.5,32' PNG32:"$work/alert.png"
python3 "$here/../atlaspack/atlaspack.py" --out "$out/emotes" --name-prefix chat/ \
  "$work/smile.png" "$work/heart.png" "$work/check.png" "$work/alert.png"

frames=""
for i in 0 1 2 3 4 5; do
  radius=$((8 + 3 * i))
  convert -size 48x48 xc:none -fill '#ffd54f' -stroke '#ff6f00' -strokewidth 2 \
    -draw "translate 24,24 rotate $((i * 12)) polygon 0,-$radius 5,-5 $radius,0 5,5 0,$radius -5,5 -$radius,0 -5,-5" \
    PNG32:"$work/wave$i.png"
  frames="$frames $work/wave$i.png"
done
# shellcheck disable=SC2086
"$kpafpack" --fps 12 "$out/wave.kpaf" $frames
