#!/usr/bin/env bash
# Shows a generated custom map under Xvfb with a band of the view explored
# and checks the screenshot against the map's own data: tiles where explored,
# black fog where not, and the minimap to match.
set -euo pipefail
view=${1:?map_view program}
check=${2:?map_shot_check program}
data=${3:?data folder}
map=${4:-multi1.stg}
columns=8
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 -- "-$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

read -r vx vy < <("$check" "$data" "$map" choose $columns)
timeout -s KILL $((60 * slowdown)) "$view" "$data" "$map" "$vx" "$vy" $columns >"$work/view.log" 2>&1 &
pid=$!
# The picture is up once the panel's minimap outline is drawn.
for _ in $(seq $((100 * slowdown))); do
  kill -0 "$pid" 2>/dev/null || { echo "map_view ended early"; cat "$work/view.log"; exit 1; }
  if import -window root "$work/shot.png" 2>/dev/null &&
     [[ $(convert "$work/shot.png" -format '%k' info:) -ge 8 ]]; then
    sleep 0.5
    import -window root "$work/shot.png"
    break
  fi
  sleep 0.1
done
convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb"
"$check" "$data" "$map" check "$vx" "$vy" $columns "$work/shot.rgb"

xdotool key Escape
for _ in $(seq $((100 * slowdown))); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || { echo "map_view exited with $status"; cat "$work/view.log"; exit 1; }
    exit 0
  fi
  sleep 0.1
done
echo "map_view did not end on Esc"; exit 1
