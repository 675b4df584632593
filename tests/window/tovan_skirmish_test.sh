#!/usr/bin/env bash
# Plays the road into a skirmish under Xvfb on the demo data, clicking as a
# player would (press and release at once): title, multiplayer, skirmish,
# the set-up screen's OK, the game's first frame and, with the map revealed
# through the chat line, its terrain; then Esc, back to the title, and quit
# with exit code 0. Every screen is checked against the game's own data.
set -euo pipefail
tovan=${1:?game program}
check=${2:?skirmish_shot_check program}
data=${3:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=skirmish
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
# The first custom map by name is the one the set-up screen starts on.
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)

start_tovan "$tovan" 90

await "the title menu" 30 "$check" "$data" "${title_menu[@]}"
click 74 378 620 20  # multiplayer
# The game-type menu has three buttons: the title picture where the fourth was.
await "the game-type menu" 5 "$check" "$data" picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
click 74 306 20 470  # skirmish
await "the set-up screen" 10 "$check" "$data" picture 'fst\setgame.fst' 'fnt1\knight.pal' 400 300 630 430
click 234 456 80 300  # OK
await "the game's first frame" 15 "$check" "$data" start "$map" 80 300

# The chat line's phrase that shows the whole map.
xdotool key Return
sleep 0.3
xdotool type --delay 30 'Ring no bells.'
xdotool key Return
await "the revealed map" 10 "$check" "$data" terrain "$map" 80 300

xdotool key Escape
sleep 0.5
click 320 276 150 20  # back to the title, the fourth of five items
await "the title again" 15 "$check" "$data" "${title_menu[@]}"
click 74 450 150 20  # quit
await_exit "title, skirmish set-up, the game on $map, back to the title and quit"
