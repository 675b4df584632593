#!/usr/bin/env bash
# Two games under one Xvfb play a network game over the loopback address,
# clicked as two players would: the first, named 주인, creates a session,
# the second, named 손님, types 127.0.0.1, searches, finds it and joins; on
# the set-up screen the guest says 안녕하세요 and the host answers
# 반갑습니다, each line shown on both machines under its sayer's name;
# then the host's OK starts the game on both machines, and each shows its
# own first frame. Searches reach only the typed address.
set -euo pipefail
tovan=${1:?game program}
check=${2:?skirmish_shot_check program}
data=${3:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"
# shellcheck source=tests/net/ports.sh
source "$(dirname "${BASH_SOURCE[0]}")/../net/ports.sh"
reserve_ports 2

work=$(mktemp -d)
pids=()
# The games end with the test, whatever happens.
trap 'rm -rf "$work"; for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini TOVAN_WINDOWED=1
export TOVAN_NET_PORT=$port TOVAN_NET_BROADCAST=0
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)
host_name=주인 guest_name=손님 greeting=안녕하세요 answer=반갑습니다

shot() {
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null
}
fail() {
  echo "$1"
  if [[ -f "$work/shot.png" ]]; then
    local kept
    kept=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/tovan_network_fail.XXXXXX")
    cp "$work/shot.png" "$kept" && echo "last screenshot: $kept"
  fi
  cat "$work"/*.log
  exit 1
}
# A step of the test itself that fails (an X request on a window gone) says
# where, with the logs.
trap 'fail "the step on line $LINENO failed"' ERR
await() {
  local what=$1 tries=$2
  shift 2
  for _ in $(seq $((tries * slowdown))); do
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || fail "a game ($p of ${pids[*]}) ended while waiting for $what"; done
    if [[ $1 == gone ]]; then
      shot && ! "$check" "$data" "${@:2}" "$work/shot.rgb" >"$work/check.out" 2>&1 && return 0
    elif shot && "$check" "$data" "$@" "$work/shot.rgb" >"$work/check.out" 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  cat "$work/check.out"
  fail "$what never appeared"
}
# await_pixels WHAT TRIES X1,Y1=X2,Y2|X1,Y1!=X2,Y2...: until each pair of
# pixels shows one colour (=) or two (!=).
pixel() { od -An -tu1 -j $((($2 * 640 + $1) * 3)) -N3 "$work/shot.rgb" | xargs; }
await_pixels() {
  local what=$1 tries=$2 pair op a b ok
  shift 2
  for _ in $(seq $((tries * slowdown))); do
    if shot; then
      ok=1
      for pair in "$@"; do
        [[ $pair =~ ^([0-9]+),([0-9]+)(!?=)([0-9]+),([0-9]+)$ ]] || fail "no pixel pair: $pair"
        op=${BASH_REMATCH[3]}
        a=$(pixel "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
        b=$(pixel "${BASH_REMATCH[4]}" "${BASH_REMATCH[5]}")
        if [[ $op == = && $a != "$b" || $op == '!=' && $a == "$b" ]]; then ok=0; fi
      done
      ((ok)) && return 0
    fi
    sleep 0.1
  done
  fail "$what never appeared"
}
# Press and release on a window, then the pointer off to a corner.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  sleep 0.3
  xdotool mousemove --window "$1" 630 10
}
front() {
  xdotool windowraise "$1"
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.5
}
# Korean typed as text, whatever the locale the test runs in.
typein() { LC_ALL=C.UTF-8 xdotool type --window "$1" "$2"; }
# The keyboard has no Hangul. For a syllable off the keymap xdotool puts it
# on a spare key just before pressing it and takes it off after, and a game
# that reads the key a little later looks it up in another keymap: it sees
# the next syllable or none (안녕하세요 came as 녕녕요 or 녕녕세). So every
# syllable the test types gets a key of its own before the games start, one
# of the extra keys named I<code> (media keys, which the game never reads);
# each press then reaches the game as one text event of its syllable.
hangul_keys() {
  local keymap="$work/keymap.xkb" keys="" taken=" " ch name
  xkbcomp -xkb "$DISPLAY" "$keymap" 2>/dev/null || fail "the keymap could not be read"
  local -a spare
  mapfile -t spare < <(sed -n 's/^ *<\(I[0-9]*\)> = [0-9]*;$/\1/p' "$keymap")
  local -i k=0
  while read -r ch; do
    ((k < ${#spare[@]})) || fail "too few keys for the syllables"
    name=${spare[k]}
    k+=1
    keys+="    key <$name> { [ U$(LC_ALL=C.UTF-8 printf %X "'$ch") ] };"$'\n'
    taken+="$name "
  done < <(LC_ALL=C.UTF-8 grep -o '[^ -~]' <<<"$*" | sort -u)
  # The taken keys' own symbols out, the syllables in.
  awk -v keys="$keys" -v taken="$taken" '
    /^xkb_symbols/ { symbols = 1 }
    symbols && /^};/ { printf "%s", keys; symbols = 0 }
    symbols && match($0, /key <[A-Z0-9]+>/) && index(taken, " " substr($0, RSTART + 5, RLENGTH - 6) " ") { next }
    { print }' "$keymap" | xkbcomp - "$DISPLAY" 2>/dev/null || fail "the keymap could not be loaded"
}
# Starts a game; its window in `window`. The game makes its window hidden
# and shows it once it can draw into it (SDL may have made it again by
# then): the window to drive is the one on the screen.
launch() {
  (cd "$data" && exec "$tovan") >"$work/$1.log" 2>&1 &
  pids+=($!)
  local deadline=$(($(date +%s) + 60 * slowdown))
  until window=$(xdotool search --all --onlyvisible --pid "${pids[-1]}" --name QEL 2>/dev/null | tail -n 1) &&
    [[ -n $window ]]; do
    kill -0 "${pids[-1]}" 2>/dev/null || fail "the $1 ended before its window came up"
    (($(date +%s) < deadline)) || fail "no window for the $1"
    sleep 0.1
  done
  xdotool windowmove "$window" 0 0
  sleep 0.5
  xdotool mousemove --window "$window" 600 30
  xdotool mousemove --window "$window" 630 10
}
# The dialog's controls, from its layout at two pixels a unit from (60, 55).
# The dialog is up when its title bar has the blue of the chosen protocol's
# row, unlike its white session list, and its face is one grey at two
# corners; a session found is chosen, and its row in the list turns blue.
create=(126 385) search=(246 385) join=(366 385) name=(270 79) address=(460 79)
dialog=(460,41=540,290 460,41!=300,150 64,95=570,415) session_chosen=(540,127=540,290)
title=(picture 'fst\title.fst' 'fst\title.pal' 160 250 630 470)
setgame=(picture 'fst\setgame.fst' 'fnt1\knight.pal' 400 300 630 430)

to_dialog() {
  await "the title menu" 300 "${title[@]}"
  click "$1" 74 378  # multiplayer
  await "the game-type menu" 50 picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
  click "$1" 74 342  # network game
  await_pixels "the session dialog" 100 "${dialog[@]}"
  # The login name, at most 14 bytes, makes way for the player's own: with
  # room for a slow game to take the field and each key (under the
  # sanitizers keys sent at once were lost), and more presses than it holds.
  click "$1" "${name[@]}"
  sleep 0.5
  xdotool key --window "$1" --delay 80 --repeat 20 BackSpace
  sleep 0.3
  typein "$1" "$2"
}
# chat WHAT TYPED LINE...: the set-up screen's chat box showing the history
# lines and TYPED in its input line, as the game draws them.
chat() {
  local what=$1
  shift
  await "$what" 50 chat "$@"
  echo "$what: $(cat "$work/check.out")"
}

hangul_keys "$host_name$guest_name$greeting$answer"

launch host
host=$window
to_dialog "$host" "$host_name"
click "$host" "${create[@]}"
await "the host's set-up screen" 100 "${setgame[@]}"

launch guest
guest=$window
front "$guest"
to_dialog "$guest" "$guest_name"
click "$guest" "${address[@]}"
xdotool type --window "$guest" "127.0.0.1"
click "$guest" "${search[@]}"
await_pixels "the host's session found" 100 "${session_chosen[@]}"
click "$guest" "${join[@]}"
await "the guest's set-up screen" 100 "${setgame[@]}"

# The chat line is open on the set-up screen: the first syllable typed must
# come through. A game away from the front runs no passes, so each screen
# is read with its window in front.
typein "$guest" "$greeting"
chat "the guest's greeting typed" "$greeting"
xdotool key --window "$guest" Return
chat "the guest's greeting said" "" "$guest_name> $greeting"
front "$host"
chat "the guest's greeting on the host" "" "$guest_name> $greeting"
typein "$host" "$answer"
xdotool key --window "$host" Return
chat "the host's answer said" "" "$guest_name> $greeting" "$host_name> $answer"
front "$guest"
chat "the host's answer on the guest" "" "$guest_name> $greeting" "$host_name> $answer"

front "$host"
sleep 1
click "$host" 234 456  # OK
await "the host's first frame" 150 start "$map" 630 10
# The guest plays another colour than the checker's player, whose
# headquarters it looks for: its set-up screen leaves for the game instead.
front "$guest"
await "the guest's game" 150 gone "${setgame[@]}"
for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || fail "a game ended"; done
echo "network window test: ok"
