#!/usr/bin/env bash
# Plays a skirmish under Xvfb on the demo data as a new player would, every
# click a press and release at once: title, multiplayer, skirmish, one
# computer rival on the set-up screen, OK; the game speed raised to its
# highest in the in-game options; a box over the three farmers, a
# click on explored ground that sends them there, a right click that drops
# them; one farmer, its first build menu, the Barrack button, the
# building's ghost on a free site, a click that places it, the construction
# site and then the complete barracks; Esc, back to the title, and quit with
# exit code 0. Every screen is checked against the game's own data and code
# (the checkers say what they compared); every wait polls up to a deadline.
set -euo pipefail
tovan=${1:?game program}
screens=${2:?skirmish_shot_check program}
check=${3:?play_shot_check program}
data=${4:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=play
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
# The first custom map by name is the one the set-up screen starts on.
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)

start_tovan "$tovan" 200

# The road into the game.
skirmish_against_one "$screens"
first_frame_plan
full_speed "$check"

# The three farmers selected by a box, and sent to the goal.
farmers_to_goal
eval "$(grep -E '^(farmer|farmer_at|site|site_at)=' "$work/check.log")"
echo "builder on $farmer, barracks site round $site"
read -r -a farmer <<<"$farmer"
read -r -a farmer_at <<<"$farmer_at"
read -r -a site <<<"$site"
read -r -a site_at <<<"$site_at"

# A right click drops the selection; then one farmer, its first build
# menu, the Barrack button, the ghost.
xdotool click 3
playing deselected "$k" "${goal[@]}" "${park[@]}"
await "nothing selected" 5 "${cmd[@]}"
click "${farmer_at[@]}"
playing single "$k" "${farmer[@]}" "${park[@]}"
await "one farmer selected" 5 "${cmd[@]}"
click "${build_menu_at[@]}"
playing menu "$k" "${park[@]}"
await "the first build menu" 5 "${cmd[@]}"
click "${barrack_at[@]}" "${site_at[@]}"
playing ghost "$k" "${site[@]}" "${site_at[@]}"
await "the barracks' ghost" 5 "${cmd[@]}"
xdotool mousedown 1 mouseup 1
sleep 0.3
xdotool mousemove "${park[@]}"
# The builder walks there and puts the site down; the barracks builds
# itself in about 1,100 frames of 35 ms.
playing site "$k" "${site[@]}" "${park[@]}"
await "the barracks' construction site" 30 "${cmd[@]}"
playing built "$k" "${site[@]}" "${park[@]}"
await "the complete barracks" 80 "${cmd[@]}"

# Back to the title and out.
in_game_menu "$check"
click 320 276 150 20  # back to the title, the fourth of five items
await "the title again" 15 "${title[@]}"
click 74 450 150 20  # quit
await_exit "a skirmish on $map played from start point $k, and quit" clean
