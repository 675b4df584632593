#!/usr/bin/env bash
# Quick taps in the game's movies under Xvfb on the demo data: Escape taps
# the logo movie away, and from the title the opening movie is started three
# times and tapped away with Escape, Space and Enter. Each tap is a press
# and release with no hold (xdotool key), which comes and goes between two
# polls of the keys; each must end its movie at once, well before the movie
# would have ended by itself. Then the title's exit item, with exit code 0.
set -euo pipefail
tovan=${1:?game program}
screens=${2:?skirmish_shot_check program}
data=${3:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=movie_keys
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
title=("$screens" "$data" "${title_menu[@]}")

# The movie's length in milliseconds, from the AVI's main header.
movie_ms() {
  local per_frame frames
  per_frame=$(od -An -tu4 -j32 -N4 "$1" | tr -d ' ')
  frames=$(od -An -tu4 -j48 -N4 "$1" | tr -d ' ')
  echo $((per_frame * frames / 1000))
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The brightest component in a part of the screen: 0 when it is all black.
brightest() { import -window root "$work/movie.png" 2>/dev/null && convert "$work/movie.png" -crop "$1" +repage -format '%[max]' info:; }

# await_movie WHAT CROP: the movie's pictures in the part of the screen where
# it plays, with the title's bottom left black.
await_movie() {
  for _ in $(seq $((100 * slowdown))); do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended while waiting for $1"
    if [[ $(brightest "$2") != 0 && $(brightest 100x20+20+450) == 0 ]]; then
      echo "== $1 playing"
      return 0
    fi
    sleep 0.05
  done
  fail "$1 never showed"
}

# tap KEY WHAT LENGTH: the key tapped; the title must be back in well under
# the movie's length.
tap() {
  sleep 0.3
  local tapped
  tapped=$(now_ms)
  xdotool key "$1"
  local limit=$(($3 * 2 / 3))
  while :; do
    kill -0 "$pid" 2>/dev/null || fail "tovan ended after the $1 tap in $2"
    shot && "${title[@]}" "$work/shot.rgb" >"$work/check.log" 2>&1 && break
    (($(now_ms) - tapped < limit)) || fail "a tap of $1 did not end $2: no title after $limit ms"
    sleep 0.05
  done
  echo "== $1 tapped: $2 over, the title back in $(($(now_ms) - tapped)) ms"
}

logo_ms=$(movie_ms "$data/ani/logo2.avi")
opening_ms=$(movie_ms "$data/cdani/open.avi")
((logo_ms >= 2000 && opening_ms >= 2000)) || fail "the demo movies are too short to tell a tap from their end"

start_tovan "$tovan" 120
await_movie "the logo movie" 200x100+220+190
tap Escape "the logo movie" "$logo_ms"
for key in Escape space Return; do
  await "the title menu" 10 "${title[@]}"
  click 74 414  # the opening movie, the fourth item
  await_movie "the opening movie" 400x200+120+140
  tap "$key" "the opening movie" "$opening_ms"
done
await "the title menu" 10 "${title[@]}"
click 74 450  # exit
await_exit "every tap ended its movie"
