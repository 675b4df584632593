#!/usr/bin/env bash
# Runs a movie player under Xvfb on the demo data's movies and checks it as a
# viewer would: what the screen shows, which keys end it, and the boxes it
# shows when it has nothing to play.
#   movie_player_test.sh PROGRAM MOVIE OTHER_MOVIE DATA PART
# MOVIE is the file PROGRAM plays, OTHER_MOVIE the other player's; PART is
# plays, keys or refusals.
set -euo pipefail
program=${1:?player program}
movie=${2:?its movie file}
other=${3:?the movie file of the other player}
data=${4:?data folder}
part=${5:?plays, keys or refusals}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill -9 -- "-$pid" 2>/dev/null || true' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOVAN_REGISTRY=/nonexistent/registry.ini
unset TOVAN_WINDOWED
# SDL loads and unloads the desktop's D-Bus library at run time; leak reports
# from a real window are noise (our own code is checked by the unit tests).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
class=$(basename "$program")

fail() { echo "$class: $*"; [[ -f "$work/player.log" ]] && cat "$work/player.log"; exit 1; }
shot() { import -window root "$1" 2>/dev/null; }
# The brightest component in a part of a picture: 0 when it is all black.
brightest() { convert "$1" -crop "$2" +repage -format '%[max]' info:; }
# How many pixels of the movie's band differ between two pictures.
band_change() { compare -metric AE -crop 640x400+0+40 "$1" "$2" null: 2>&1 || true; }

# The movie's length in milliseconds, from the AVI's main header.
movie_ms() {
  local per_frame frames
  per_frame=$(od -An -tu4 -j32 -N4 "$1" | tr -d ' ')
  frames=$(od -An -tu4 -j48 -N4 "$1" | tr -d ' ')
  echo $((per_frame * frames / 1000))
}

start() {
  # Never outlives the test, whatever happens to it.
  timeout -s KILL $((60 * slowdown)) "$program" "$@" >"$work/player.log" 2>&1 &
  pid=$!
  started=$(date +%s%N)
}
elapsed_ms() { echo $((($(date +%s%N) - started) / 1000000)); }
running() { kill -0 "$pid" 2>/dev/null; }
movie_window() { xdotool search --onlyvisible --class "$class" 2>/dev/null | head -1 || true; }

wait_window() {
  for _ in $(seq $((400 * slowdown))); do
    win=$(movie_window)
    [[ -n "$win" ]] && return 0
    running || fail "ended before its window came up"
    sleep 0.05
  done
  fail "no window after $(elapsed_ms) ms"
}

# Waits up to $1 tenths of a second for the player to end, which must be
# with exit code 0.
expect_exit() {
  for _ in $(seq $(($1 * slowdown))); do
    if ! running; then
      local status=0
      wait "$pid" || status=$?
      pid=
      [[ $status -eq 0 ]] || fail "exited with $status"
      return 0
    fi
    sleep 0.1
  done
  fail "still running after $2"
}

# A full-screen window whose band shows the movie moving, black above and
# below it.
check_playing() {
  shot "$work/a.png"
  sleep 0.3
  shot "$work/b.png"
  [[ $(brightest "$work/a.png" 640x40+0+0) == 0 ]] || fail "the rows above the movie are not black"
  [[ $(brightest "$work/a.png" 640x40+0+440) == 0 ]] || fail "the rows below the movie are not black"
  [[ $(brightest "$work/a.png" 640x400+0+40) != 0 ]] || fail "no picture in the movie's band"
  [[ $(band_change "$work/a.png" "$work/b.png") -gt 100 ]] || fail "the picture did not change over 300 ms"
}

# Holds a key or button down as a finger would: the player looks at what is
# held.
press() {
  case $1 in
    button:*) xdotool mousemove 320 240 mousedown "${1#button:}" sleep 0.15 mouseup "${1#button:}" ;;
    *) xdotool keydown "$1" sleep 0.15 keyup "$1" ;;
  esac
}

# A box captioned "Error" on the screen, without the player's window, and
# its text on stderr; Return dismisses it and the player ends.
expect_box() {
  local text=$1
  shift
  start "$@"
  local box=""
  for _ in $(seq $((400 * slowdown))); do
    box=$(xwininfo -root -tree | awk '/"Error"/ {print $1; exit}')
    [[ -n "$box" ]] && break
    running || fail "ended without a box for '$*'"
    sleep 0.05
  done
  [[ -n "$box" ]] || fail "no box for '$*'"
  sleep 0.2
  [[ $(xwininfo -id "$box") == *'Map State: IsViewable'* ]] || fail "the box for '$*' is not on the screen"
  [[ -z "$(movie_window)" ]] || fail "a movie window is up beside the box for '$*'"
  shot "$work/box.png"
  [[ $(convert "$work/box.png" -format '%k' info:) -gt 2 ]] || fail "nothing drawn for the box for '$*'"
  # Without a window manager nothing hands the box the keyboard, and a
  # player that ran before may have left the focus nowhere: the test gives
  # it the focus, as a window manager would, with the pointer over it.
  local geometry x y w h
  geometry=$(xwininfo -id "$box")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")
  w=$(awk '/Width:/ {print $NF}' <<<"$geometry")
  h=$(awk '/Height:/ {print $NF}' <<<"$geometry")
  xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
  xdotool mousemove $((x + w / 2)) $((y + h / 3)) sleep 0.1 key Return
  expect_exit 50 "its box for '$*' was dismissed"
  grep -Fxq "Error: $text" "$work/player.log" || fail "stderr lacks 'Error: $text' for '$*'"
}

# The player's movie alone in a folder, and the other player's alone in another.
mkdir -p "$work/own" "$work/other"
cp "$data/$movie" "$work/own/"
cp "$data/$other" "$work/other/"

case $part in
  plays)
    start "$work/own/"
    wait_window
    [[ $(elapsed_ms) -le $((3000 * slowdown)) ]] || fail "the window took $(elapsed_ms) ms"
    sleep 0.5
    check_playing
    # Past two and a half lengths it has started again twice and still plays.
    length=$(movie_ms "$work/own/$movie")
    [[ $length -ge 1000 ]] || fail "the test movie is only $length ms long"
    until [[ $(elapsed_ms) -ge $((length * 5 / 2)) ]]; do
      running || fail "ended while playing"
      sleep 0.2
    done
    running || fail "ended after $(elapsed_ms) ms"
    check_playing
    press Escape
    expect_exit 50 "Escape"

    # Its sound reaches the audio device.
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
    start "$work/own/"
    wait_window
    sleep 1.5
    press Escape
    expect_exit 50 "Escape"
    [[ -s "$work/sound.raw" && $(tr -d '\0' <"$work/sound.raw" | wc -c) -gt 1000 ]] || fail "no sound was played"
    export SDL_AUDIODRIVER=dummy

    # The other player's movie is not this one's.
    expect_box "화일이 없읍니다." "$work/other/"
    echo "$class: plays $movie full screen in its band, with its sound, again and again"
    ;;

  keys)
    for key in space Return KP_Enter Escape button:1; do
      start "$work/own/"
      wait_window
      xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
      sleep 0.5
      press "$key"
      expect_exit 50 "$key"
    done
    start "$work/own/"
    wait_window
    xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
    sleep 0.5
    for key in a F1 button:3; do
      press "$key"
      sleep 1
      running || fail "$key ended it"
    done
    check_playing
    press Escape
    expect_exit 50 "Escape after the others"
    echo "$class: Space, Return, keypad Enter, Escape and the left button end it; a, F1 and the right button do not"
    ;;

  refusals)
    expect_box "화일이 없읍니다."
    mkdir -p "$work/empty"
    expect_box "화일이 없읍니다." "$work/empty/"
    expect_box "화일이 없읍니다." "$work/own"
    # A path to the right folder that is too long for the path buffer.
    expect_box "화일이 없읍니다." "$work/own/$(printf './%.0s' $(seq 260))"
    # A movie whose pictures no decoder knows.
    mkdir -p "$work/bad"
    perl -0777 -pe 's/FMP4/ZZZZ/g' "$work/own/$movie" >"$work/bad/$movie"
    expect_box "AVI화일이 아님." "$work/bad/"

    # No display at all: the display messages, in their order, on stderr.
    (unset DISPLAY; exec timeout -s KILL $((20 * slowdown)) "$program" "$work/own/") >"$work/player.log" 2>&1 ||
      fail "without a display it did not end with 0"
    grep '^Error: ' "$work/player.log" >"$work/boxes.txt" || true
    printf 'Error: %s\n' "Display Error" "다이랙트 X가 설치 되여 있어야 합니다." | cmp -s - "$work/boxes.txt" ||
      fail "without a display the messages were: $(cat "$work/boxes.txt")"
    echo "$class: no folder, a folder without the movie or its slash, a long path, a bad movie and no display are each refused"
    ;;

  *) fail "no part '$part'" ;;
esac
