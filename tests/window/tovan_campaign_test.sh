#!/usr/bin/env bash
# Plays the road into the first campaign under Xvfb on the demo data, as a
# player would: the title, the campaign item, the first nation, its briefing
# with the text scrolling up through the band, Enter, and the first stage
# with its objects; then Esc, back to the title, and quit with exit code 0.
# The briefing and the stage are checked against the game's own data.
set -euo pipefail
tovan=${1:?game program}
pictures=${2:?skirmish_shot_check program}
check=${3:?briefing_shot_check program}
data=${4:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=campaign
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"

start_tovan "$tovan" 100

await "the title menu" 30 "$pictures" "$data" "${title_menu[@]}"
click 74 342 620 20  # campaign
# The campaign menu has three buttons: the title picture where the fourth was.
await "the campaign menu" 5 "$pictures" "$data" picture 'fst\title.fst' 'fst\title.pal' 12 400 136 428
click 74 306 20 470  # the first nation

# The text rises through the band ten rows a second: a second later it
# stands where a later step puts it.
await "the briefing of stage 1" 10 "$check" "$data" briefing 1 0 20 470
first=$(sed -n 's/^step \([0-9]*\):.*/\1/p' "$work/check.log")
sleep 1
await "the briefing scrolled on" 5 "$check" "$data" briefing 1 $((first + 5)) 20 470

xdotool keydown Return
sleep 0.15
xdotool keyup Return
await "stage 1 with its objects" 15 "$check" "$data" stage 1 20 470

xdotool key Escape
sleep 0.5
click 320 316 150 20  # back to the title, the sixth of seven items
await "the title again" 15 "$pictures" "$data" "${title_menu[@]}"
click 74 450 150 20  # quit
await_exit "title, campaign, the first nation's briefing scrolling, stage 1, back to the title and quit"
