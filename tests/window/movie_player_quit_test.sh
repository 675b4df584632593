#!/usr/bin/env bash
# A movie player started and quit fifty times in a row under a window
# manager, on a screen larger than the player's mode, so that every quit
# gives the desktop's mode back while the window manager takes the window's
# frame down: each run shows a window titled with the program's name and
# ends with exit code 0 and no X error.
#   movie_player_quit_test.sh PROGRAM MOVIE DATA [RUNS]
set -euo pipefail
program=${1:?player program}
movie=${2:?its movie file}
data=${3:?data folder}
runs=${4:-50}
export XVFB_EXTRA="-screen 0 1024x768x24"
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 -- "-$pid" 2>/dev/null; [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
unset TOVAN_WINDOWED
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
class=$(basename "$program")
fail() { echo "$class: $*"; [[ -f "$work/player.log" ]] && cat "$work/player.log"; exit 1; }

command -v openbox >/dev/null || fail "no window manager (scripts/setup installs openbox)"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not come up"

mkdir -p "$work/own"
cp "$data/$movie" "$work/own/"
keys=(Escape space Return)
for run in $(seq "$runs"); do
  timeout -s KILL 30 "$program" "$work/own/" >"$work/player.log" 2>&1 &
  pid=$!
  win=
  for _ in $(seq $((100 * slowdown))); do
    win=$(xdotool search --onlyvisible --class "$class" 2>/dev/null | head -1 || true)
    [[ -n "$win" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "run $run ended before its window came up"
    sleep 0.05
  done
  [[ -n "$win" ]] || fail "run $run: no window"
  title=$(xdotool getwindowname "$win")
  [[ "$title" == "$class" ]] || fail "run $run: the window is titled '$title'"
  sleep 0.3
  # A tap, no hold: the player must see it all the same.
  xdotool key "${keys[run % 3]}"
  status=0
  wait "$pid" || status=$?
  pid=
  [[ $status -eq 0 ]] || fail "run $run (${keys[run % 3]}) exited with $status"
  if grep -q 'X Error' "$work/player.log"; then fail "run $run reported an X error"; fi
done
echo "$class: $runs runs under a window manager, each titled '$class' and quit with exit code 0"
