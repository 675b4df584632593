#!/usr/bin/env bash
# On a screen larger than the game's mode and with no window manager, which
# would carry out a full-screen request, the game's window covers the whole
# screen itself and shows its picture scaled up to fill it (a 640 x 480 mode
# doubled, with a black band above and below), through SDL's software path
# and through GL alike.
set -euo pipefail
tovan=${1:?game program}
check=${2:?skirmish_shot_check program}
data=${3:?data folder}
export XVFB_EXTRA="-screen 0 1280x1024x24"
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=large_screen
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
# The picture doubled: each of its pixels a 2 x 2 block from row 32 on.
shot_view=(-crop 1280x960+0+32 +repage -sample 50%)
park=(1240 40)
title=("$check" "$data" "${title_menu[@]}")

covers_screen() {
  local geometry
  geometry=$(xwininfo -root -tree | grep -o -E '"QEL[^"]*".*' | grep -o -E '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' | head -n 1)
  [[ $geometry == 1280x1024+0+0 ]] || fail "$1: the game's window is $geometry, not the screen's 1280x1024+0+0"
  echo "$1: the window covers the screen"
}

if have_gl; then
  SDL_RENDER_DRIVER=opengl start_tovan "$tovan" 60
  await "the title doubled, through GL" 30 "${title[@]}"
  covers_screen GL
  kill_tovan
else
  echo "no libGL.so.1 on this machine: the GL run is left out"
fi

start_tovan "$tovan" 60
await "the title doubled, through the software path" 30 "${title[@]}"
covers_screen software
click $((74 * 2)) $((450 * 2 + 32))  # quit
await_exit "the title on a larger screen, then quit" clean
