#!/usr/bin/env bash
# The game and the movie players started where there is no display at all,
# as from a console: each says so in one line naming DISPLAY and ends with
# exit code 1 instead of running unseen on a video driver that shows
# nothing. Asked for that driver by SDL_VIDEODRIVER (as the tests do), they
# run.
#   no_display_test.sh DATA PROGRAM...
set -euo pipefail
data=${1:?data folder}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
# A console session has a runtime folder, without which the desktop's
# Wayland library would add its own line.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cp "$data"/*.avi "$work/"

for program in "$@"; do
  name=$(basename "$program")
  status=0
  (cd "$data" && exec timeout -s KILL 20 "$program" "$work/") >"$work/out.log" 2>"$work/err.log" || status=$?
  [[ $status -eq 1 ]] || { echo "$name: exit code $status without a display"; cat "$work/err.log"; exit 1; }
  [[ $(wc -l <"$work/err.log") -eq 1 ]] || { echo "$name: not one line on stderr:"; cat "$work/err.log"; exit 1; }
  grep -q "^$name: .*DISPLAY" "$work/err.log" || { echo "$name: the line does not name DISPLAY:"; cat "$work/err.log"; exit 1; }
  cat "$work/err.log"

  # Asked for, the driver that shows nothing is taken: still running after
  # two seconds.
  (cd "$data" && SDL_VIDEODRIVER=dummy exec timeout -s KILL 20 "$program" "$work/") >"$work/out.log" 2>&1 &
  pid=$!
  sleep 2
  kill -0 "$pid" 2>/dev/null || { echo "$name: ended with SDL_VIDEODRIVER=dummy"; cat "$work/out.log"; exit 1; }
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  if grep -q DISPLAY "$work/out.log"; then echo "$name: refused the driver it was asked for"; exit 1; fi
done
echo "without a display each program said so in one line naming DISPLAY and ended with 1"
