#!/usr/bin/env bash
# Starts the game under Xvfb on the demo data, waits through the logo movie
# for the title menu, and leaves through its exit item: the program must end
# with exit code 0. Run twice: from the data folder, and from elsewhere with
# the registry file naming the data folder.
set -euo pipefail
tovan=${1:?game program}
data=${2:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 -- "-$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

shot() { import -window root "$work/shot.png" 2>/dev/null; }
pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }
colours() { convert "$work/shot.png" -format '%k' info:; }

run_once() {
  local where=$1
  (cd "$where" && exec timeout -s KILL $((90 * slowdown)) "$tovan") >"$work/tovan.log" 2>&1 &
  pid=$!
  # The title menu is up once the screen holds the title picture: many
  # colours, not the black of a movie's borders or a fade.
  local up=0
  for _ in $(seq $((300 * slowdown))); do
    kill -0 "$pid" 2>/dev/null || { echo "tovan ended early"; cat "$work/tovan.log"; exit 1; }
    if shot && [[ $(colours) -ge 16 && $(pixel 74 450) != "srgb(0,0,0)" ]]; then
      sleep 1
      shot
      [[ $(colours) -ge 16 ]] && { up=1; break; }
    fi
    sleep 0.1
  done
  [[ $up -eq 1 ]] || { echo "the title menu never appeared"; cat "$work/tovan.log"; exit 1; }
  cp "$work/shot.png" "$work/title.png"

  # Sprites from the data set on the real screen: the five menu buttons are
  # the same four button frames, so a point of the first button's picture
  # (clear of its label) shows the same colour on every button, and the
  # cursor frame appears where the pointer is and goes with it.
  xdotool mousemove 300 60
  sleep 0.5
  shot
  local button
  button=$(pixel 14 294)
  for y in 330 366 402 438; do
    [[ $(pixel 14 $y) == "$button" ]] || { echo "button at y=$y differs: $(pixel 14 $y) vs $button"; exit 1; }
  done
  [[ $(pixel 14 294) != $(pixel 14 280) ]] || { echo "no button picture over the background"; exit 1; }
  local under
  under=$(pixel 302 64)
  xdotool mousemove 500 60
  sleep 0.5
  shot
  [[ $(pixel 302 64) != "$under" ]] || { echo "no cursor was drawn at the pointer"; exit 1; }

  # The exit item is the fifth button, at (10, 434), 128 by 32.
  xdotool mousemove 74 450
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  for _ in $(seq $((200 * slowdown))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      pid=
      [[ $status -eq 0 ]] || { echo "tovan exited with $status"; cat "$work/tovan.log"; exit 1; }
      return 0
    fi
    sleep 0.1
  done
  echo "tovan did not leave through the exit item"; cat "$work/tovan.log"; exit 1
}

export TOVAN_REGISTRY=/nonexistent/registry.ini
run_once "$data"

cat >"$work/registry.ini" <<INI
[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]
TOVAN5 PATH=$data/
CDROM PATH=$data/
INI
export TOVAN_REGISTRY="$work/registry.ini"
mkdir -p "$work/elsewhere"
run_once "$work/elsewhere"
echo "tovan: title menu reached and left through its exit item, from the data folder and through the registry"
