#!/usr/bin/env bash
# Plays the road into a skirmish under Xvfb on the demo data, clicking as a
# player would (press and release at once): title, multiplayer, skirmish,
# the set-up screen's OK, the game's first frame and, with the map revealed
# through the chat line, its terrain; then Esc, back to the title, and quit
# with exit code 0. Every screen is checked against the game's own data.
set -euo pipefail
tovan=${1:?game program}
check=${2:?skirmish_shot_check program}
data=${3:?data folder}
if [[ -z "${WINDOW_TEST_INNER:-}" ]]; then
  export WINDOW_TEST_INNER=1
  exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 "$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The first custom map by name is the one the set-up screen starts on.
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)

shot() {
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null
}
fail() {
  echo "$1"
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "${TMPDIR:-/tmp}/tovan_skirmish_fail.png" &&
    echo "last screenshot: ${TMPDIR:-/tmp}/tovan_skirmish_fail.png"
  cat "$work/tovan.log"
  exit 1
}
# Polls until the check given passes; the screen has `tries` tenths of a second.
await() {
  local what=$1 tries=$2
  shift 2
  for _ in $(seq "$tries"); do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended while waiting for $what"
    if shot && "$check" "$data" "$@" "$work/shot.rgb" >"$work/check.log" 2>&1; then return 0; fi
    sleep 0.1
  done
  cat "$work/check.log"
  fail "$what never appeared"
}
# A click with no pause between press and release, then the pointer moved
# off once the game has taken it.
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  sleep 0.3
  xdotool mousemove "$3" "$4"
}

(cd "$data" && exec timeout -s KILL 90 "$tovan") >"$work/tovan.log" 2>&1 &
pid=$!
# The pointer off the checked parts of the screen, once the window is there
# to see it move.
for _ in $(seq 100); do
  xdotool search --name 'QEL' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5
xdotool mousemove 600 30
xdotool mousemove 620 20

# The title picture beside the buttons and below the animation.
title=(picture 'fst\title.fst' 'fst\title.pal' 160 250 630 470)
await "the title menu" 300 "${title[@]}"
click 74 378 620 20  # multiplayer
# The game-type menu has three buttons: the title picture where the fourth was.
await "the game-type menu" 50 picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
click 74 306 20 470  # skirmish
await "the set-up screen" 100 picture 'fst\setgame.fst' 'fnt1\knight.pal' 400 300 630 430
click 234 456 80 300  # OK
await "the game's first frame" 150 start "$map" 80 300

# The chat line's phrase that shows the whole map.
xdotool key Return
sleep 0.3
xdotool type --delay 30 'Ring no bells.'
xdotool key Return
await "the revealed map" 100 terrain "$map" 80 300
cat "$work/check.log"

xdotool key Escape
sleep 0.5
click 320 276 150 20  # back to the title, the fourth of five items
await "the title again" 150 "${title[@]}"
click 74 450 150 20  # quit
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "tovan exited with $status"
    echo "tovan: title, skirmish set-up, the game on $map, back to the title and quit"
    exit 0
  fi
  sleep 0.1
done
fail "tovan did not leave through the exit item"
