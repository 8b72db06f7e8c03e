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
# The lobby's ambient loops of the fast cash and jackpot selector pages.
make lumora20_lobby_ambient synth 1 sine 175 sine 350 vol 0.2
make tridora_lobby_ambient synth 1 sine 247 sine 370 vol 0.2
# The jackpot lottery: three ambient loops (whole periods again), the item
# picks as a rising scale, and the one-shots of its steps.
make tndpokerJPSNGLotteryWaitingScreenAmbient synth 1 sine 220 sine 330 vol 0.2
make tndpokerJPSNGLotteryAmbient0 synth 1 sine 147 sine 294 vol 0.2
make tndpokerJPSNGLotteryAmbient1 synth 1 sine 196 sine 392 vol 0.2
make tndpokerJPSNGLotteryAmbient synth 1 sine 131 vol 0.2
for i in 0 1 2 3 4 5 6 7; do
  make "jpsng_lottery_itemPick$i" synth 0.06 sine $((523 + 60 * i)) fade 0 0.06 0.04 vol 0.4
done
make jpsng_lottery_itemLostLevel0 synth 0.2 sine 440:220 fade 0 0.2 0.1 vol 0.4
make jpsng_lottery_transitionLevel0 synth 0.25 pinknoise fade 0.05 0.25 0.1 vol 0.3
make jpsng_lottery_transitionLevel1 synth 0.25 brownnoise fade 0.05 0.25 0.1 vol 0.3
make jpsng_lottery_itemLevel1Winner synth 0.4 sine 660 sine 990 fade 0 0.4 0.2 vol 0.5
make jpsng_lottery_BigWinCelebration synth 0.8 sine 523:1046 sine 659:1318 fade 0 0.8 0.3 vol 0.5
# The fast cash format: the hero's level-up and the big all-in scene's steps,
# each its own tone so that a mix tells them apart.
make lumoraLevelUp synth 0.3 sine 784:1568 fade 0 0.3 0.1 vol 0.5
make lumoraAllInVSSignDown synth 0.25 sine 300 fade 0 0.25 0.1 vol 0.5
make lumoraAllInHighlight1 synth 0.12 sine 500 fade 0 0.12 0.05 vol 0.5
make lumoraAllInHighlight2 synth 0.12 sine 700 fade 0 0.12 0.05 vol 0.5
make lumoraAllInVSSignUp synth 0.25 sine 900 fade 0 0.25 0.1 vol 0.5
make lumoraAllInRoundBegins synth 0.2 sine 1100 fade 0 0.2 0.1 vol 0.5
make lumoraAllInRoundFinished synth 0.2 sine 1300 fade 0 0.2 0.1 vol 0.5
make lumoraBigPot synth 0.5 sine 392:784 sine 587:1175 fade 0 0.5 0.2 vol 0.5
# The tournament table's in-the-money animations: the bubbles' burst and the
# coin rain, loaded on demand with their animations.
make mttItmBubbleBurst synth 0.3 pinknoise fade 0 0.3 0.2 vol 0.4
make mttItmCoinRain synth 0.8 sine 1568 sine 2093 tremolo 12 80 fade 0 0.8 0.3 vol 0.4
# The game lab's page changes: the start, every page passed and the end,
# each its own tone.
make gamelabSectionSubPageSwitchStart synth 0.12 sine 600:900 fade 0 0.12 0.05 vol 0.4
make gamelabSectionSubPageSwitching synth 0.08 sine 1200 fade 0 0.08 0.04 vol 0.4
make gamelabSectionSubPageSwitchEnd synth 0.12 sine 900:600 fade 0 0.12 0.05 vol 0.4
# The game-lab view: its ambient loop (whole periods), opening and leaving a
# section, and switching the sub-section.
make gamelabAmbient synth 1 sine 131 sine 196 vol 0.2
make gamelabEnterSection synth 0.2 sine 440:880 fade 0 0.2 0.06 vol 0.4
make gamelabExitSection synth 0.2 sine 880:440 fade 0 0.2 0.06 vol 0.4
make gamelabSectionSubTypeSwitchStart synth 0.1 sine 1000:1300 fade 0 0.1 0.04 vol 0.4
# The penalty shoot-out, loaded with the game: the referee's whistle (its
# length is the game's whistle time), the goal, the miss as the ball is
# saved and the later miss of a shot that goes wide.
make tandu_penalty_whistle synth 0.5 sine 2900 tremolo 25 70 fade 0 0.5 0.05 vol 0.5
make tandu_penalty_goal synth 0.6 sine 523:1046 sine 784:1568 fade 0 0.6 0.2 vol 0.5
make tandu_penalty_miss synth 0.3 sine 392:196 fade 0 0.3 0.1 vol 0.5
make tandu_penalty_miss_delayed synth 0.4 brownnoise fade 0.05 0.4 0.2 vol 0.4
# The crowd's loops (whole periods): one by ladder level, louder and higher
# as the player climbs, and the one a level without its own loop falls back to.
make tandu_penalty_ambient0 synth 1 sine 98 sine 147 vol 0.2
make tandu_penalty_ambient1 synth 1 sine 131 sine 196 vol 0.25
make tandu_penalty_ambient synth 1 sine 110 sine 220 vol 0.2
# The token wheel, loaded with the game: its ambient and anticipation loops
# (whole periods), the spin, its end and riser, the clicks, the two sides of
# a battle, the level-up and the win.
make tandu_tridora21_ambient0 synth 1 sine 147 sine 220 vol 0.2
make tandu_tridora21_spin synth 2 square 40:90 tremolo 14 80 fade 0 2 0.3 vol 0.2
make tandu_tridora21_spin_end synth 0.25 sine 880:440 fade 0 0.25 0.1 vol 0.5
make tandu_tridora21_anticipationLoop synth 1 sine 330 tremolo 8 60 vol 0.25
make tandu_tridora21_spin_riser synth 1.5 sine 200:800 fade 0.1 1.5 0.2 vol 0.3
make tandu_tridora21_spin_click synth 0.05 sine 1500 fade 0 0.05 0.03 vol 0.6
make tandu_tridora21_ui_click synth 0.04 sine 2100 fade 0 0.04 0.03 vol 0.5
make tandu_tridora21_battle1 synth 0.12 sine 660 fade 0 0.12 0.05 vol 0.5
make tandu_tridora21_battle2 synth 0.12 sine 494 fade 0 0.12 0.05 vol 0.5
make tandu_tridora21_upgrade synth 0.5 sine 392:784 sine 587:1175 fade 0 0.5 0.15 vol 0.5
make tandu_tridora21_win_presentation_low synth 0.8 sine 523 sine 659 sine 784 fade 0 0.8 0.3 vol 0.5
# Poker flips: a level climbed, a lost hand and the top prize's celebration.
make tnd_pokerflips_level_up synth 0.3 sine 587:1175 fade 0 0.3 0.1 vol 0.5
make tnd_pokerflips_loose synth 0.4 sine 330:165 fade 0 0.4 0.15 vol 0.5
make tnd_pokerflips_main_win synth 1 sine 523:1046 sine 784:1568 tremolo 8 40 fade 0 1 0.4 vol 0.5
