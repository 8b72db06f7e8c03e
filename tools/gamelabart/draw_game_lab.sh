#!/bin/sh
# Draws the game lab's pictures into assets/gamelab/ (draw_game_lab.py) and
# packs the tiles' hover frames into assets/gamelab/icon_hover.kpaf with the
# built kpafpack. Run again after changing a drawing and commit the output.
#   tools/gamelabart/draw_game_lab.sh build/bin/kpafpack
set -e
here=$(cd "$(dirname "$0")" && pwd)
kpafpack=${1:?usage: draw_game_lab.sh path/to/kpafpack}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/draw_game_lab.py" "$work"
python3 "$here/draw_hall_of_fame.py"
python3 "$here/draw_loyalty_prizes.py"
"$kpafpack" --fps 12 "$here/../../assets/gamelab/icon_hover.kpaf" \
  "$work/hover0.png" "$work/hover1.png" "$work/hover2.png" "$work/hover3.png" "$work/hover4.png" "$work/hover5.png"
