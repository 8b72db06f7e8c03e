#!/usr/bin/env bash
# The client's idle processor use in demo mode: runs each given client
# binary in turn under its own Xvfb against the operator test double, lets
# it reach the logged-in lobby, then reads its processor time from /proc
# over a measured stretch and prints it as a share of one core.
#   bench/idle_cpu.sh build/bin/MorvikPoker [other/bin/MorvikPoker ...]
# IDLE_CPU_SETTLE (s, default 20) and IDLE_CPU_SECONDS (default 20) change
# the waits; IDLE_CPU_ROUNDS (default 1) repeats the binaries interleaved.
# IDLE_CPU_DOUBLE_OPTIONS adds options to the test double's: with
# "--mtt-table" the player is seated at a tournament table after the login,
# whose notices end within 30 s (settle for 60 s to measure the idle table).
# IDLE_CPU_DISPLAY picks the X display number (default one at random from
# 200-699). The client runs in a home of its own each time: with the user's
# home, a client of the user's already running there would take the command
# line over and this one would quit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
settle=${IDLE_CPU_SETTLE:-20}
seconds=${IDLE_CPU_SECONDS:-20}
rounds=${IDLE_CPU_ROUNDS:-1}
read -r -a double_options <<<"${IDLE_CPU_DOUBLE_OPTIONS:-}"
what=$([ ${#double_options[@]} -gt 0 ] && echo "the double with ${double_options[*]}" || echo "the lobby logged in")
if [ $# -lt 1 ]; then
  echo "usage: bench/idle_cpu.sh CLIENT [CLIENT...]" >&2
  exit 2
fi

ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {
  local client=$1 display xvfb double_pid client_pid before after home
  display=":${IDLE_CPU_DISPLAY:-$((200 + RANDOM % 500))}"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  coproc DOUBLE { exec /usr/bin/python3 "$root/tools/operatord/operatord.py" --dealer "${double_options[@]}"; }
  double_pid=$DOUBLE_PID
  local announcement=""
  read -r announcement <&"${DOUBLE[0]}" || true
  local config
  config=$(/usr/bin/python3 -c 'import json, sys; print(json.loads(sys.argv[1])["config"])' "$announcement")
  # A home of its own: a fresh cache each run, and no other running client
  # of the user's to hand the command line to in place of starting.
  home=$(mktemp -d)
  mkdir -m 700 "$home/run"
  env HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    DISPLAY="$display" TND_CLIENT_CONFIG_URL="$config" "$client" ticket=demo >/dev/null 2>&1 &
  client_pid=$!
  sleep "$settle"
  before=$(cpu_ticks "$client_pid")
  sleep "$seconds"
  after=$(cpu_ticks "$client_pid")
  awk -v c="$client" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v w="$what" \
    'BEGIN { printf "%s: %.3f of a core over %d s, %s\n", c, t / hz / s, s, w }'
  stop "$client_pid"
  stop "$double_pid"
  stop "$xvfb"
  rm -rf "$home"
}

# Asks a process to end, and ends it when it has not within 5 s.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

for _ in $(seq "$rounds"); do
  for client in "$@"; do measure "$client"; done
done
