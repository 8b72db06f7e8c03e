#!/bin/sh
# Makes the poker sound set of the default asset set as small Ogg Vorbis
# files in assets/media/sounds/: sox synthesises each sound (mono, 22,050 Hz)
# and oggenc encodes it. Run from anywhere; needs sox and oggenc.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/media/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

make() {
  name=$1
  shift
  sox -n -r 22050 -c 1 -b 16 "$work/$name.wav" "$@"
  oggenc -Q -q 0 --resample 22050 -o "$out/$name.ogg" "$work/$name.wav"
}

make click synth 0.04 sine 1800 fade 0 0.04 0.03 vol 0.6
make alert synth 0.35 sine 880 sine 1320 fade 0 0.35 0.1 vol 0.5
make alert_short synth 0.12 sine 1320 fade 0 0.12 0.05 vol 0.5
make deal synth 0.08 pinknoise fade 0 0.08 0.06 vol 0.4
make chipsmove synth 0.15 square 2600 fade 0 0.15 0.12 tremolo 40 90 vol 0.3
make notification synth 0.3 sine 660:990 fade 0 0.3 0.1 vol 0.5
# A loop: whole periods of its two tones, no fades, so that it repeats without a click.
make ambient_loop synth 1 sine 110 sine 165 vol 0.2
