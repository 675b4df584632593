#!/usr/bin/env bash
# Saves a skirmish and loads it again under Xvfb on the demo data, as a
# player would: into a skirmish against one computer, the three farmers
# sent to a goal; Esc, save, OK on the first slot, and the game goes on;
# Esc, back to the title; load, OK on that slot; and the game is back with
# the farmers round the goal where they were saved, checked against the
# game's own data. Then back to the title and quit with exit code 0 and
# nothing on the log. The game runs in a copy of the data folder made of
# links, so its save files stay there.
set -euo pipefail
tovan=${1:?game program}
screens=${2:?skirmish_shot_check program}
check=${3:?play_shot_check program}
data=${4:?data folder}
if [[ -z "${WINDOW_TEST_INNER:-}" ]]; then
  export WINDOW_TEST_INNER=1
  exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
cp -rs "$(cd "$data" && pwd)" "$work/data"
data=$work/data
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 "$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The first custom map by name is the one the set-up screen starts on.
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)
started=$(date +%s)

shot() {
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null
}
fail() {
  echo "$1"
  [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "${TMPDIR:-/tmp}/tovan_save_fail.png" &&
    echo "last screenshot: ${TMPDIR:-/tmp}/tovan_save_fail.png"
  cat "$work/tovan.log"
  exit 1
}
# Polls until the check passes or `seconds` have gone; the check's words
# are kept in check.log and shown. With TOVAN_PLAY_SHOTS naming a folder,
# the screenshot that passed is kept there.
shots=0
await() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$(($(date +%s) + seconds))
  while :; do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended while waiting for $what"
    if shot && "$@" "$work/shot.rgb" >"$work/check.log" 2>&1; then
      echo "== $what ($(($(date +%s) - started)) s)"
      cat "$work/check.log"
      shots=$((shots + 1))
      [[ -n "${TOVAN_PLAY_SHOTS:-}" ]] && cp "$work/shot.png" "$TOVAN_PLAY_SHOTS/$(printf %02d $shots) $what.png"
      return 0
    fi
    if (($(date +%s) >= deadline)); then
      cat "$work/check.log"
      fail "$what never appeared"
    fi
    sleep 0.1
  done
}
# The play checker's command for a mode on the map, into `cmd`; the
# pointer's place comes last, and the screenshot is added by await.
playing() { cmd=("$check" "$data" "$map" "$@"); }
# A click with no pause between press and release, then the pointer moved
# off once the game has taken it.
park=(620 20)
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  sleep 0.3
  xdotool mousemove "${3:-${park[0]}}" "${4:-${park[1]}}"
}
# A box dragged from one corner to the other, as a hand would.
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.1
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  xdotool mousemove "${park[@]}"
}

(cd "$data" && exec timeout -s KILL 200 "$tovan") >"$work/tovan.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  xdotool search --name 'QEL' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5
xdotool mousemove 600 30
xdotool mousemove "${park[@]}"

# The road into the game.
title=("$screens" "$data" picture 'fst\title.fst' 'fst\title.pal' 160 250 630 470)
await "the title menu" 30 "${title[@]}"
click 74 378  # multiplayer
await "the game-type menu" 5 "$screens" "$data" picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
click 74 306 20 470  # skirmish
await "the set-up screen" 10 "$screens" "$data" picture 'fst\setgame.fst' 'fnt1\knight.pal' 400 300 630 430
# One computer rival: the minus button five times from six, which leaves
# the set-up picture where the other five boxes were.
for _ in 1 2 3 4 5; do click 505 136 80 300; done
await "one rival" 5 "$screens" "$data" picture 'fst\setgame.fst' 'fnt1\knight.pal' 529 127 602 145
click 234 456  # OK
playing start "${park[@]}"
await "the game's first frame" 15 "${cmd[@]}"
k=$(sed -n 's/^start=//p' "$work/check.log")
playing plan "$k" "${park[@]}"
plan=$("${cmd[@]}" "$work/shot.rgb") || fail "no plan on the first frame: $plan"
eval "$plan"
# shellcheck disable=SC2154  # the plan's assignments
echo "start point $k: box $box, goal $goal, build menu at $build_menu_at, Barrack at $barrack_at"
read -r -a box <<<"$box"
read -r -a goal <<<"$goal"
read -r -a goal_at <<<"$goal_at"
read -r -a build_menu_at <<<"$build_menu_at"
read -r -a barrack_at <<<"$barrack_at"

# The three farmers selected by a box, and sent to the goal.
drag "${box[@]}"
playing selected "$k" "${park[@]}"
await "the farmers selected" 5 "${cmd[@]}"
click "${goal_at[@]}"
playing moved "$k" "${goal[@]}" "${park[@]}"
await "the farmers at the goal" 20 "${cmd[@]}"
sleep 1
await "the farmers still at the goal" 10 "${cmd[@]}"

# Saved into the first slot: the in-game menu's first item, then OK on the
# slot screen, whose first row is chosen.
[[ ! -e "$data/save0000.dat" ]] || fail "a save was there before"
xdotool key Escape
sleep 0.5
click 320 156 150 20  # save, the first of five items
sleep 1
click 144 256 150 20  # OK
for _ in $(seq 50); do
  [[ -s "$data/save0000.dat" ]] && break
  sleep 0.1
done
[[ -s "$data/save0000.dat" ]] || fail "no save file was written"
echo "== saved: $(stat -c %s "$data/save0000.dat") bytes"
await "the game going on after the save" 10 "${cmd[@]}"

# Back to the title, and the save loaded from its load item.
xdotool key Escape
sleep 0.5
click 320 276 150 20  # back to the title, the fourth of five items
await "the title again" 15 "${title[@]}"
click 74 306 150 20  # load
sleep 1
click 144 256 150 20  # OK on the first slot
await "the farmers at the goal after the load" 20 "${cmd[@]}"

# Back to the title and out.
xdotool key Escape
sleep 0.5
click 320 276 150 20
await "the title once more" 15 "${title[@]}"
click 74 450 150 20  # quit
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "tovan exited with $status"
    if grep -v '^Fontconfig' "$work/tovan.log" | grep -q .; then fail "tovan reported:"; fi
    echo "tovan: nothing on its log, no message box"
    echo "tovan: a skirmish on $map saved, left and loaded again in $(($(date +%s) - started)) s, and quit"
    exit 0
  fi
  sleep 0.1
done
fail "tovan did not leave through the exit item"
