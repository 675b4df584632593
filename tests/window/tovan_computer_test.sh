#!/usr/bin/env bash
# Plays a skirmish against one computer player under Xvfb on the demo data,
# every click a press and release at once: title, multiplayer, skirmish, one
# computer rival on the set-up screen, OK; the game speed raised to its
# highest in the in-game options; the map revealed through the chat
# line, the player's base still whole; the view moved with the arrow keys to
# the computer's base, where its headquarters stands on its start point and
# the barracks it puts up first is found, then seen complete; back to the
# player's base, still whole; Esc, back to the title, and quit with exit
# code 0 and nothing on the game's log. Every screen is checked against the
# game's own data and code (the checkers say what they compared); every wait
# polls up to a deadline.
set -euo pipefail
tovan=${1:?game program}
screens=${2:?skirmish_shot_check program}
play=${3:?play_shot_check program}
check=${4:?computer_shot_check program}
data=${5:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=computer
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
# The first custom map by name is the one the set-up screen starts on.
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)
# The view moved with the arrow keys until the checker, reading where it is
# from the terrain, finds it on the base asked for: each round the keys are
# held for a frame (frame_ms) less than the cells still to go, both axes at
# once while both have some.
steer() {
  local base=$1 seconds=$2
  local deadline=$(($(date +%s) + seconds * slowdown)) dx dy n m keys hold
  while :; do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended while moving the view"
    sleep 0.2
    if shot && "$check" "$data" "$map" steer "$k" "$base" "${park[@]}" "$work/shot.rgb" >"$work/check.log" 2>&1; then
      read -r dx dy <<<"$(sed -n "s/^move='\(.*\)'$/\1/p" "$work/check.log")"
      if ((dx == 0 && dy == 0)); then
        echo "== the view on the $base base ($(($(date +%s) - started)) s)"
        cat "$work/check.log"
        return 0
      fi
      keys=()
      ((dx > 0)) && keys+=(Right)
      ((dx < 0)) && keys+=(Left)
      ((dy > 0)) && keys+=(Down)
      ((dy < 0)) && keys+=(Up)
      n=$((dx < 0 ? -dx : dx))
      m=$((dy < 0 ? -dy : dy))
      ((m > 0 && (n == 0 || m < n))) && n=$m
      xdotool keydown "${keys[@]}"
      hold=$((frame_ms * n - 20))
      sleep "$(printf '0.%03d' $((hold > 999 ? 999 : hold)))"
      xdotool keyup "${keys[@]}"
    fi
    if (($(date +%s) >= deadline)); then
      cat "$work/check.log"
      fail "the view never reached the $base base"
    fi
  done
}

start_tovan "$tovan" 170

# The road into the game.
skirmish_against_one "$screens"
await "the game's first frame" 15 "$play" "$data" "$map" start "${park[@]}"
k=$(sed -n 's/^start=//p' "$work/check.log")
full_speed "$play"

# The chat line's phrase that shows the whole map; the player's base is as
# it was.
xdotool key Return
sleep 0.3
xdotool type --delay 30 'Ring no bells.'
xdotool key Return
await "the revealed map" 10 "$screens" "$data" terrain "$map" "${park[@]}"
await "the player's base after the reveal" 5 "$play" "$data" "$map" start "${park[@]}"
[[ $(sed -n 's/^start=//p' "$work/check.log") == "$k" ]] || fail "the view is not on start point $k"

# The computer's base: the barracks it orders first stands as a site after
# some 400 frames and is complete after some 1,400.
steer rival 60
await "the computer's base" 40 "$check" "$data" "$map" rival "$k" any "${park[@]}"
await "the computer's complete barracks" 70 "$check" "$data" "$map" rival "$k" complete "${park[@]}"

# Back to the player's base, still whole.
steer own 60
await "the player's base at the end" 10 "$play" "$data" "$map" start "${park[@]}"
[[ $(sed -n 's/^start=//p' "$work/check.log") == "$k" ]] || fail "the view is not on start point $k"

# Back to the title and out.
in_game_menu "$play"
click 320 276 150 20  # back to the title, the fourth of five items
await "the title again" 15 "${title[@]}"
click 74 450 150 20  # quit
await_exit "a skirmish on $map against one computer from start point $k, and quit" clean
