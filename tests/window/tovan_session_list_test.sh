#!/usr/bin/env bash
# The session dialog lists every session found: eight headless hosts wait
# for a player, one search at the typed address finds all eight (a relay
# asks each in turn), the list shows the first six with a scroll bar, two
# clicks on its down arrow bring the eighth into view, and Join on it joins
# the eighth host, whose game then starts with this player.
set -euo pipefail
tovan=${1:?game program}
check=${2:?skirmish_shot_check program}
runner=${3:?runner program}
relay=${4:?relay program}
data=${5:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"
# The game's search port and the relay's, then two for each of eight hosts.
# shellcheck source=tests/net/ports.sh
source "$(dirname "${BASH_SOURCE[0]}")/../net/ports.sh"
reserve_ports 20

test_name=session_list
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
hosts=()
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 -- "-$pid" 2>/dev/null; for p in "${hosts[@]}"; do kill -9 "$p" 2>/dev/null || true; done' EXIT
export TOVAN_WINDOWED=1 TOVAN_NET_PORT=$port TOVAN_NET_BROADCAST=0

start_tovan "$tovan" 150
await "the title menu" 30 "$check" "$data" "${title_menu[@]}"
click 74 378  # multiplayer
await "the game-type menu" 5 "$check" "$data" picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
click 74 342  # network game
# The dialog is up when its title bar has the blue of the chosen protocol's
# row, unlike its white session list, and its face is one grey at two
# corners (as tovan_network_test.sh reads it).
pixel() { od -An -tu1 -j $((($2 * 640 + $1) * 3)) -N3 "$work/shot.rgb" | xargs; }
for _ in $(seq $((100 * slowdown))); do
  shot && [[ $(pixel 460 41) == "$(pixel 540 290)" && $(pixel 460 41) != "$(pixel 300 150)" &&
    $(pixel 64 95) == "$(pixel 570 415)" ]] && break
  sleep 0.1
done
[[ $(pixel 460 41) == "$(pixel 540 290)" ]] || fail "the session dialog never appeared"

# The hosts, each on a port of its own, and the relay that answers a search
# at this game's port with all of theirs, in port order.
ports=()
for k in 0 1 2 3 4 5 6 7; do
  ports+=($((port + 4 + 2 * k)))
  "$runner" --data "$data" --map cross4.stg --net host --players 2 --port "${ports[k]}" --frames 200 \
    >"$work/host$k.txt" 2>"$work/host$k.err" &
  hosts+=($!)
done
"$relay" search --port "$port" --hosts "$(IFS=,; echo "${ports[*]}")" >"$work/relay.txt" 2>&1 &
hosts+=($!)
for k in 0 1 2 3 4 5 6 7; do
  for _ in $(seq $((100 * slowdown))); do grep -q '^session port' "$work/host$k.err" && break; sleep 0.1; done
done

click 460 79  # the address
xdotool type --delay 50 "127.0.0.1"
click 246 385  # Search
for _ in $(seq $((100 * slowdown))); do
  grep -q '^relay: a search answered by 8 of 8 hosts' "$work/relay.txt" && break
  sleep 0.1
done
grep -q '^relay: a search answered by 8 of 8 hosts' "$work/relay.txt" || { cat "$work/relay.txt"; fail "the search found not all eight hosts"; }
# The game lists what it hears at its next frame.
sleep 1
# The list's scroll bar runs down its right edge: the down arrow at its foot.
click 544 222
click 544 222
# The sixth row, now the eighth session.
click 200 218
[[ -n ${TOVAN_PLAY_SHOTS:-} ]] && shot && cp "$work/shot.png" "$TOVAN_PLAY_SHOTS/session list scrolled.png"
click 366 385  # Join
# The host starts as soon as its second player is in: the game leaves the
# set-up screen for its first frame.
for _ in $(seq $((150 * slowdown))); do
  kill -0 "$pid" 2>/dev/null || fail "tovan ended"
  grep -q '^setup ' "$work"/host*.txt 2>/dev/null && break
  sleep 0.1
done
grep -q '^setup ' "$work/host7.txt" || { cat "$work/host7.err"; fail "the eighth host's game never started"; }
for k in 0 1 2 3 4 5 6; do ! grep -q '^setup ' "$work/host$k.txt" || fail "host $k was joined, not the eighth"; done
echo "session list: eight sessions found, the eighth reached through the scroll bar and joined"
