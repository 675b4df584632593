#!/usr/bin/env bash
# Saves a skirmish and loads it again under Xvfb on the demo data, as a
# player would: into a skirmish against one computer, the three farmers
# sent to a goal; Esc, save, OK on the first slot, and the game goes on;
# Esc, back to the title; load, OK on that slot; and the game is back with
# the farmers round the goal where they were saved, checked against the
# game's own data. Then back to the title and quit with exit code 0 and
# nothing on the log. The game runs in a copy of the data folder made of
# links, so its save files stay there.
set -euo pipefail
tovan=${1:?game program}
screens=${2:?skirmish_shot_check program}
check=${3:?play_shot_check program}
data=${4:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=save
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
cp -rs "$(cd "$data" && pwd)" "$work/data"
data=$work/data
# The first custom map by name is the one the set-up screen starts on.
map=$(cd "$data/cusmap" && ls -- *.stg | LC_ALL=C sort | head -n 1)

start_tovan "$tovan" 200

# The road into the game.
skirmish_against_one "$screens"
first_frame_plan

# The three farmers selected by a box, and sent to the goal.
farmers_to_goal

# Saved into the first slot: the in-game menu's first item, then OK on the
# slot screen, whose first row is chosen.
[[ ! -e "$data/save0000.dat" ]] || fail "a save was there before"
in_game_menu "$check"
click 320 156 150 20  # save, the first of five items
await "the save slot screen" 10 "$check" "$data" "$map" slots game 150 20
click 144 256 150 20  # OK
# The game writes the save aside and renames it into place.
deadline=$(($(date +%s) + 30))
until [[ -s "$data/save0000.dat" ]] || (($(date +%s) >= deadline)); do sleep 0.1; done
[[ -s "$data/save0000.dat" ]] || fail "no save file was written"
echo "== saved: $(stat -c %s "$data/save0000.dat") bytes"
await "the game going on after the save" 10 "${cmd[@]}"

# Back to the title, and the save loaded from its load item.
in_game_menu "$check"
click 320 276 150 20  # back to the title, the fourth of five items
await "the title again" 15 "${title[@]}"
click 74 306 150 20  # load
await "the load slot screen" 10 "$check" "$data" "$map" slots title 150 20
click 144 256 150 20  # OK on the first slot
await "the farmers at the goal after the load" 20 "${cmd[@]}"

# Back to the title and out.
in_game_menu "$check"
click 320 276 150 20
await "the title once more" 15 "${title[@]}"
click 74 450 150 20  # quit
await_exit "a skirmish on $map saved, left and loaded again, and quit" clean
