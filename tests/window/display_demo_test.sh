#!/usr/bin/env bash
# Starts the display demonstration under Xvfb on a screen of the mode's size,
# reads the picture back from the X server, and checks that Esc and a mouse
# click each end it with exit code 0.
set -euo pipefail
demo=${1:?demo program}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent
# SDL loads and unloads the desktop's D-Bus library at run time; what that
# keeps can no longer be named, so leak reports from a real window are noise.
# Our own code is checked for leaks by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

start_demo() {
  # Never outlives the test, whatever happens to it.
  timeout -s KILL $((60 * slowdown)) "$demo" >"$work/demo.log" 2>&1 &
  pid=$!
  # Wait until the picture is up: the top-left quadrant turns red.
  for _ in $(seq $((100 * slowdown))); do
    if import -window root "$work/shot.png" 2>/dev/null && [[ $(pixel 100 100) == "srgb(252,0,0)" ]]; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "demo ended early"; cat "$work/demo.log"; exit 1; }
    sleep 0.1
  done
  echo "the picture never appeared"; cat "$work/demo.log"; exit 1
}

expect_exit_zero() {
  for _ in $(seq $((100 * slowdown))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      pid=
      [[ $status -eq 0 ]] || { echo "demo exited with $status"; cat "$work/demo.log"; exit 1; }
      return 0
    fi
    sleep 0.1
  done
  echo "demo did not exit after $1"; exit 1
}

check() {
  local got
  got=$(pixel "$1" "$2")
  [[ "$got" == "$3" ]] || { echo "pixel ($1,$2): got $got, want $3 ($4)"; failed=1; }
}

failed=0
start_demo
check 100 100 "srgb(252,0,0)" "red quadrant"
check 500 100 "srgb(0,252,0)" "green quadrant"
check 100 400 "srgb(0,0,252)" "blue quadrant"
check 500 350 "srgb(252,0,252)" "clipped magenta fill"
check 500 420 "srgb(252,252,0)" "yellow quadrant below the fill"
check 20 20 "srgb(0,252,252)" "frame corner"
check 21 21 "srgb(252,0,0)" "inside the frame"
check 64 240 "srgb(0,0,0)" "first step of the grey ramp"
check 572 240 "srgb(252,252,252)" "last step of the grey ramp"
check 339 350 "srgb(252,252,0)" "yellow quadrant left of the clip"
check 340 350 "srgb(252,0,252)" "clip edge"
check 360 350 "srgb(0,0,0)" "left edge of the clipped outline"
check 480 440 "srgb(0,0,0)" "bottom edge of the clipped outline"
check 590 260 "srgb(252,252,0)" "top edge cut away by the clip"
if [[ $failed -ne 0 ]]; then
  kept=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/display_demo_failed.XXXXXX")
  cp "$work/shot.png" "$kept" && echo "the screenshot: $kept"
  exit 1
fi

xdotool search --sync --name 'QEL\+' windowfocus --sync >/dev/null 2>&1 || true
xdotool key Escape
expect_exit_zero "Esc"

start_demo
xdotool mousemove 320 240 click 1
expect_exit_zero "a click"
echo "display demo: picture, Esc and click all as expected"
