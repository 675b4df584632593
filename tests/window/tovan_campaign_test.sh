#!/usr/bin/env bash
# Plays the road into the first campaign under Xvfb on the demo data, as a
# player would: the title, the campaign item, the first nation, its briefing
# with the text scrolling up through the band, Enter, and the first stage
# with its objects; then Esc, back to the title, and quit with exit code 0.
# The briefing and the stage are checked against the game's own data.
set -euo pipefail
tovan=${1:?game program}
pictures=${2:?skirmish_shot_check program}
check=${3:?briefing_shot_check program}
data=${4:?data folder}
if [[ -z "${WINDOW_TEST_INNER:-}" ]]; then
  export WINDOW_TEST_INNER=1
  exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 "$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

shot() {
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null
}
fail() {
  echo "$1"
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "${TMPDIR:-/tmp}/tovan_campaign_fail.png" &&
    echo "last screenshot: ${TMPDIR:-/tmp}/tovan_campaign_fail.png"
  cat "$work/tovan.log"
  exit 1
}
# Polls until the checker given passes; the screen has `tries` tenths of a
# second. The checker's report is left in check.log.
await() {
  local what=$1 tries=$2 program=$3
  shift 3
  for _ in $(seq "$tries"); do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended while waiting for $what"
    if shot && "$program" "$data" "$@" "$work/shot.rgb" >"$work/check.log" 2>&1; then return 0; fi
    sleep 0.1
  done
  cat "$work/check.log"
  fail "$what never appeared"
}
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  sleep 0.3
  xdotool mousemove "$3" "$4"
}

(cd "$data" && exec timeout -s KILL 100 "$tovan") >"$work/tovan.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  xdotool search --name 'QEL' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5
xdotool mousemove 600 30
xdotool mousemove 620 20

title=(picture 'fst\title.fst' 'fst\title.pal' 160 250 630 470)
await "the title menu" 300 "$pictures" "${title[@]}"
click 74 342 620 20  # campaign
# The campaign menu has three buttons: the title picture where the fourth was.
await "the campaign menu" 50 "$pictures" picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
click 74 306 20 470  # the first nation

# The text rises through the band ten rows a second: a second later it
# stands where a later step puts it.
await "the briefing of stage 1" 100 "$check" briefing 1 0 20 470
cat "$work/check.log"
first=$(sed -n 's/^step \([0-9]*\):.*/\1/p' "$work/check.log")
sleep 1
await "the briefing scrolled on" 50 "$check" briefing 1 $((first + 5)) 20 470
cat "$work/check.log"

xdotool keydown Return
sleep 0.15
xdotool keyup Return
await "stage 1 with its objects" 150 "$check" stage 1 20 470
cat "$work/check.log"

xdotool key Escape
sleep 0.5
click 320 316 150 20  # back to the title, the sixth of seven items
await "the title again" 150 "$pictures" "${title[@]}"
click 74 450 150 20  # quit
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "tovan exited with $status"
    echo "tovan: title, campaign, the first nation's briefing scrolling, stage 1, back to the title and quit"
    exit 0
  fi
  sleep 0.1
done
fail "tovan did not leave through the exit item"
