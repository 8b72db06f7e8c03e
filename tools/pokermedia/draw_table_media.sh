#!/bin/sh
# Draws the table pictures of the default asset set with ImageMagick into
# assets/media/: background 1 in its six parts (left, middle and right of the
# landscape felt "1-0", "1-1", "1-2", and of the portrait felt "1-0p", "1-1p",
# "1-2p") and the default avatar. Run from anywhere; needs convert.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/media"
mkdir -p "$out/backgrounds" "$out/avatars"
png="-define png:exclude-chunk=date,time"

# One felt drawn whole, then cut in three: the parts meet without a seam.
felt() {
  width=$1 height=$2 suffix=$3 tile=$4
  convert -size "${width}x${height}" radial-gradient:'#2e8b57'-'#0b3d20' \
    -fill none -stroke '#5d4037' -strokewidth 6 \
    -draw "roundrectangle 4,4 $((width - 5)),$((height - 5)) $((height / 3)),$((height / 3))" \
    -crop "$tile" +repage $png "PNG32:$out/backgrounds/1-%d$suffix.png"
}
felt 192 108 "" 64x108
felt 108 192 p 108x64

convert -size 48x48 xc:'#455a64' -fill '#cfd8dc' -stroke none \
  -draw 'circle 24,18 24,9' -draw 'ellipse 24,48 17,14 180,360' $png "PNG32:$out/avatars/default.png"
