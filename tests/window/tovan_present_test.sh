#!/usr/bin/env bash
# Under Xvfb, whose only GL is a software rasteriser, the game shows its title
# through SDL's software path: no GL library is mapped into it, and it runs
# no rasteriser threads. With SDL_RENDER_DRIVER=opengl it uses GL all the
# same, which shows the check sees GL where GL is loaded.
set -euo pipefail
tovan=${1:?game program}
check=${2:?skirmish_shot_check program}
data=${3:?data folder}
# shellcheck source=tests/window/in_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh"

test_name=present
# shellcheck source=tovan_window.sh
source "$(dirname "$0")/tovan_window.sh"
title=("$check" "$data" "${title_menu[@]}")
gl='libGL\.so|libGLX|libEGL|_dri\.so|libgallium|libLLVM'

# game_pid: the game itself, started by `timeout` in start_tovan.
game_pid() { pgrep -P "$pid" | head -n 1; }

if have_gl; then
  SDL_RENDER_DRIVER=opengl start_tovan "$tovan" 60
  await "the title through GL" 30 "${title[@]}"
  grep -E -q "$gl" "/proc/$(game_pid)/maps" || fail "SDL_RENDER_DRIVER=opengl loaded no GL library"
  echo "with SDL_RENDER_DRIVER=opengl: $(grep -E -o "[^/]*($gl)[^ ]*" "/proc/$(game_pid)/maps" | sort -u | tr '\n' ' ')"
  kill_tovan
else
  echo "no libGL.so.1 on this machine: the forced GL run is left out"
fi

start_tovan "$tovan" 60
await "the title" 30 "${title[@]}"
game=$(game_pid)
if grep -E "$gl" "/proc/$game/maps" >"$work/gl.txt"; then
  fail "GL mapped into the game: $(grep -E -o "[^/]*($gl)[^ ]*" "$work/gl.txt" | sort -u | tr '\n' ' ')"
fi
if grep -q -x 'llvmpipe.*' /proc/"$game"/task/*/comm; then fail "rasteriser threads in the game"; fi
echo "no GL library mapped, $(ls "/proc/$game/task" | wc -l) threads"
click 74 450 150 20  # quit
await_exit "the title through the software path, then quit" clean
