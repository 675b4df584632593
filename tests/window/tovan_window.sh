# Sourced by the game's window tests once they run under Xvfb: a scratch
# folder, screenshots, polling a checker until a screen appears, clicks,
# starting the game and leaving it through the title's exit item. The test
# sets `test_name` (for the kept screenshot of a failure) and `data` first.

work=$(mktemp -d)
# `pid` is the `timeout` that start_tovan runs the game under, which leads a
# process group of its own with the game: ending the group ends both.
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 -- "-$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
started=$(date +%s)

# The title picture beside the menu buttons and below the animation: a screen
# checker's arguments after the data folder.
title_menu=(picture 'fst\title.fst' 'fst\title.pal' 160 250 630 470)
# have_gl: whether this machine has a GL library for SDL to load.
have_gl() { ldconfig -p | grep -q 'libGL\.so\.1 '; }

# shot_view: what is done to a screenshot before the checkers read it (a
# test on a larger screen takes the game's picture out and back to its size).
shot_view=()
shot() {
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" "${shot_view[@]}" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null
}
fail() {
  echo "$1"
  if [[ -f "$work/shot.png" ]]; then
    local kept
    kept=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/tovan_${test_name}_fail.XXXXXX")
    cp "$work/shot.png" "$kept" && echo "last screenshot: $kept"
  fi
  cat "$work/tovan.log"
  exit 1
}
# A step of the test itself that fails (an X request on a window gone) says
# where, with the logs.
trap 'fail "the step on line $LINENO failed"' ERR
# await WHAT SECONDS CHECKER ARGS...: polls until the checker passes on a
# fresh screenshot (added as its last argument) or the seconds have gone;
# the checker's words are kept in check.log and shown. With
# TOVAN_PLAY_SHOTS naming a folder, each screenshot that passed is kept.
shots=0
await() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$(($(date +%s) + seconds * slowdown))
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
# click X Y [PX PY]: a press and release with no pause between, then the
# pointer moved off (to PX PY, else the park) once the game has taken it.
park=(620 20)
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  sleep 0.3
  xdotool mousemove "${3:-${park[0]}}" "${4:-${park[1]}}"
}
# drag X1 Y1 X2 Y2: a box dragged from one corner to the other, as a hand
# would.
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
# skirmish_against_one SCREENS: from the title, multiplayer, skirmish and
# one computer rival on the set-up screen (the minus button five times from
# six, which leaves the set-up picture where the other five boxes were),
# then OK; SCREENS is the skirmish screen checker. Leaves `title` holding
# the title screen's check.
skirmish_against_one() {
  title=("$1" "$data" "${title_menu[@]}")
  await "the title menu" 30 "${title[@]}"
  click 74 378  # multiplayer
  await "the game-type menu" 5 "$1" "$data" picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
  click 74 306 20 470  # skirmish
  await "the set-up screen" 10 "$1" "$data" picture 'fst\setgame.fst' 'fnt1\knight.pal' 400 300 630 430
  for _ in 1 2 3 4 5; do click 505 136 80 300; done
  await "one rival" 5 "$1" "$data" picture 'fst\setgame.fst' 'fnt1\knight.pal' 529 127 602 145
  click 234 456  # OK
}
# start_tovan PROGRAM SECONDS: the game started in the data folder, killed
# after SECONDS, and its window waited for with the pointer parked. The
# pointer moves only once the window is on the screen: a game that has no
# window yet never hears of the move and draws its cursor where it starts.
start_tovan() {
  (cd "$data" && exec timeout -s KILL $(($2 * slowdown)) "$1") >"$work/tovan.log" 2>&1 &
  pid=$!
  local deadline=$(($(date +%s) + 60 * slowdown))
  until xdotool search --onlyvisible --name 'QEL' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended before its window came up"
    (($(date +%s) < deadline)) || fail "no window from tovan"
    sleep 0.1
  done
  sleep 0.5
  xdotool mousemove 600 30
  xdotool mousemove "${park[@]}"
}
# kill_tovan: the game started by start_tovan ended at once, with its
# `timeout`, for a test that goes on with another run.
kill_tovan() {
  kill -9 -- "-$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
# await_exit SUMMARY [clean]: waits for the game to end by itself with exit
# code 0; with `clean`, nothing but fontconfig's words may be on its log (a
# message box writes its caption and text there).
await_exit() {
  for _ in $(seq $((100 * slowdown))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      pid=
      [[ $status -eq 0 ]] || fail "tovan exited with $status"
      if [[ "${2:-}" == clean ]]; then
        if [[ -n $(grep -v '^Fontconfig' "$work/tovan.log") ]]; then fail "tovan reported:"; fi
        echo "tovan: nothing on its log, no message box"
      fi
      echo "tovan: $1 in $(($(date +%s) - started)) s"
      exit 0
    fi
    sleep 0.1
  done
  fail "tovan did not leave through the exit item"
}

# --- a skirmish's first steps, checked by the play checker ----------------
# The test sets `check` (play_shot_check) and `map` first.
# playing MODE ARGS...: the checker's command for a mode on the map, into
# `cmd`; the pointer's place comes last, and the screenshot is added by await.
playing() { cmd=("$check" "$data" "$map" "$@"); }
# first_frame_plan: the game's first frame awaited; `k` is its start point,
# and the plan the checker reads from it gives the arrays box, goal,
# goal_at, build_menu_at and barrack_at.
first_frame_plan() {
  playing start "${park[@]}"
  await "the game's first frame" 15 "${cmd[@]}"
  k=$(sed -n 's/^start=//p' "$work/check.log")
  playing plan "$k" "${park[@]}"
  local plan
  plan=$("${cmd[@]}" "$work/shot.rgb") || fail "no plan on the first frame: $plan"
  eval "$plan"
  # shellcheck disable=SC2154  # the plan's assignments
  echo "start point $k: box $box, goal $goal, build menu at $build_menu_at, Barrack at $barrack_at"
  read -r -a box <<<"$box"
  read -r -a goal <<<"$goal"
  read -r -a goal_at <<<"$goal_at"
  read -r -a build_menu_at <<<"$build_menu_at"
  read -r -a barrack_at <<<"$barrack_at"
}
# farmers_to_goal: the three farmers selected by a box and sent to the goal,
# where they must stay (a farmer may rest on a cell of its way first).
farmers_to_goal() {
  drag "${box[@]}"
  playing selected "$k" "${park[@]}"
  await "the farmers selected" 5 "${cmd[@]}"
  click "${goal_at[@]}"
  playing moved "$k" "${goal[@]}" "${park[@]}"
  await "the farmers at the goal" 20 "${cmd[@]}"
  sleep 1
  await "the farmers still at the goal" 10 "${cmd[@]}"
}
# in_game_menu PLAY_CHECK: Esc, and the skirmish's in-game menu of five
# items awaited before anything on it is clicked.
in_game_menu() {
  xdotool key Escape
  local at
  read -r -a at < <(xdotool getmouselocation | sed -E 's/^x:([0-9]+) y:([0-9]+) .*/\1 \2/')
  await "the in-game menu" 10 "$1" "$data" "$map" pause 5 "${at[@]}"
}
# full_speed PLAY_CHECK: the game at its highest speed, set in the in-game
# options as a player would, each step checked by play_shot_check: Esc,
# the options item, the speed gauge's plus button held until every box is
# filled, OK. A logic frame then takes 20 ms rather than 35 (frame_ms), so
# what takes game frames (a walk, a building going up) comes sooner; the
# checks stay the same.
frame_ms=35
full_speed() {
  in_game_menu "$1"
  click 320 236 150 20  # options, the third of five items
  await "the options dialog" 10 "$1" "$data" "$map" speed 5 150 20
  eval "$(grep -E '^(plus_at|ok_at)=' "$work/check.log")"
  read -r -a plus_at <<<"$plus_at"
  read -r -a ok_at <<<"$ok_at"
  xdotool mousemove "${plus_at[@]}"
  sleep 0.2
  xdotool mousedown 1
  await "the highest game speed" 10 "$1" "$data" "$map" speed 10 "${plus_at[@]}"
  xdotool mouseup 1
  click "${ok_at[@]}"
  frame_ms=20
}
