#!/usr/bin/env bash
# The client's resident memory in demo mode: runs each given client binary in
# turn under its own Xvfb against the operator test double, lets it reach the
# logged-in lobby and stay there, then reads /proc: the resident size, its
# anonymous and file parts, the shared libraries' share, and every mapping
# that holds more than a few MiB, largest first.
#   bench/client_memory.sh build/bin/MorvikPoker [other/bin/MorvikPoker ...]
# MEMORY_SETTLE (s, default 60) is the wait before the reading;
# MEMORY_MAPPING_MIB (default 2) the smallest mapping listed; MEMORY_ROUNDS
# (default 1) repeats the binaries interleaved; MEMORY_HEADLESS=1 runs the
# client on its in-memory window instead of an X server; MEMORY_HEAP=1 adds
# the allocator's own account (gdb asks the client for malloc_info): what its
# arenas hold in use and free, and its mapped blocks. MEMORY_DISPLAY picks
# the X display number (default one at random from 200-699).
# MEMORY_DOUBLE_OPTIONS adds options to the test double's: with "--mtt-table"
# the player is seated at a tournament table after the login, so that the
# reading holds the lobby and one table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
settle=${MEMORY_SETTLE:-60}
smallest=${MEMORY_MAPPING_MIB:-2}
rounds=${MEMORY_ROUNDS:-1}
headless=${MEMORY_HEADLESS:-0}
heap=${MEMORY_HEAP:-0}
read -r -a double_options <<<"${MEMORY_DOUBLE_OPTIONS:-}"
if [ $# -lt 1 ]; then
  echo "usage: bench/client_memory.sh CLIENT [CLIENT...]" >&2
  exit 2
fi

# The mappings of a process summed by kind, then the large ones.
report() {
  local pid=$1
  grep -E '^(VmRSS|VmHWM|RssAnon|RssFile|RssShmem):' "/proc/$pid/status" | tr -s ' \t' ' ' | paste -sd ' '
  /usr/bin/python3 - "/proc/$pid/smaps" "$smallest" <<'PY'
import re, sys
kinds, big, path, size = {}, [], None, 0
for line in open(sys.argv[1]):
    head = re.match(r"([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)", line)
    if head:
        size = (int(head.group(2), 16) - int(head.group(1), 16)) / 2**20
        path = head.group(3).strip() or "[anonymous]"
        continue
    if line.startswith("Rss:"):
        rss = int(line.split()[1]) / 1024
        kind = "libraries" if ".so" in path else path if path.startswith("[") else "other files"
        kinds[kind] = kinds.get(kind, 0) + rss
        if rss >= float(sys.argv[2]):
            big.append((rss, size, path))
for kind, rss in sorted(kinds.items(), key=lambda k: -k[1]):
    print(f"  {kind:<24} {rss:8.1f} MiB")
for rss, size, path in sorted(big, reverse=True):
    print(f"  {rss:8.1f} MiB resident of {size:8.1f} MiB  {path}")
PY
  [ "$heap" = 1 ] && heap_report "$pid"
  return 0
}

# The allocator's arenas and mapped blocks, from malloc_info written by the
# client itself while gdb holds it.
heap_report() {
  local pid=$1 info
  info=$(mktemp)
  gdb -p "$pid" -batch -ex "call (int)malloc_info(0, (void*)fopen(\"$info\", \"w\"))" -ex 'call (int)fflush(0)' >/dev/null 2>&1 || true
  /usr/bin/python3 - "$info" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
mib = lambda b: int(b) / 2**20
heaps = re.findall(r'<heap nr="(\d+)">(.*?)</heap>', text, re.S)
def field(body, tag, kind, attr="size"):
    found = re.search(rf'<{tag} type="{kind}"[^>]*?{attr}="(\d+)"', body)
    return int(found.group(1)) if found else 0
rows = []
for number, body in heaps:
    system = field(body, "system", "current")
    free = field(body, "total", "fast") + field(body, "total", "rest")
    rows.append((system, free, number))
tail = text.rsplit("</heap>", 1)[-1]
system, free = sum(r[0] for r in rows), sum(r[1] for r in rows)
print(f"  heap: {len(rows)} arenas hold {mib(system):.1f} MiB, {mib(system - free):.1f} in use, {mib(free):.1f} free;"
      f" {field(tail, 'total', 'mmap', 'count')} mapped blocks {mib(field(tail, 'total', 'mmap')):.1f} MiB")
for system, free, number in sorted(rows, reverse=True)[:6]:
    print(f"    arena {number:>3}: {mib(system):6.1f} MiB, {mib(system - free):6.1f} in use, {mib(free):6.1f} free")
PY
  rm -f "$info"
}

measure() {
  local client=$1 display="" xvfb="" double_pid client_pid
  if [ "$headless" != 1 ]; then
    display=":${MEMORY_DISPLAY:-$((200 + RANDOM % 500))}"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
      DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  coproc DOUBLE { exec /usr/bin/python3 "$root/tools/operatord/operatord.py" --dealer "${double_options[@]}"; }
  double_pid=$DOUBLE_PID
  local announcement=""
  read -r announcement <&"${DOUBLE[0]}" || true
  local config
  config=$(/usr/bin/python3 -c 'import json, sys; print(json.loads(sys.argv[1])["config"])' "$announcement")
  # A home of its own: a fresh cache each run, and no other running client
  # of the user's to hand the command line to in place of starting.
  local home
  home=$(mktemp -d)
  mkdir -m 700 "$home/run"
  local -a place=(HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config")
  if [ "$headless" = 1 ]; then
    env -u DISPLAY "${place[@]}" TND_WINDOW_SYSTEM=headless TND_CLIENT_CONFIG_URL="$config" "$client" ticket=demo >/dev/null 2>&1 &
  else
    env "${place[@]}" DISPLAY="$display" TND_CLIENT_CONFIG_URL="$config" "$client" ticket=demo >/dev/null 2>&1 &
  fi
  client_pid=$!
  sleep "$settle"
  echo "$client after $settle s$([ "$headless" = 1 ] && echo ", headless")$([ ${#double_options[@]} -gt 0 ] && echo ", the double with ${double_options[*]}"):"
  report "$client_pid"
  stop "$client_pid"
  stop "$double_pid"
  [ -n "$xvfb" ] && stop "$xvfb"
  rm -rf "$home"
  return 0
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
