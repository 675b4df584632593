#!/usr/bin/env bash
# scripts/check-layers on scratch trees: a clean one passes, and each planted
# include that breaks the layer table fails, naming the file and line.
set -euo pipefail
check=${1:?path to scripts/check-layers}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A small tree that keeps every rule, including the cases the table allows.
make_clean_tree() {
  local t=$1
  mkdir -p "$t"
  put() { mkdir -p "$(dirname "$t/$1")" && printf '%s\n' "${@:2}" >"$t/$1"; }
  put os/window.h '#pragma once' '#include <cstdint>'
  put os/sdl_private.h '#pragma once' '#include <SDL.h>' '#include "os/window.h"'
  put os/video.h '#pragma once' '#include <libavformat/avformat.h>'
  put os/window.cpp '#include "os/sdl_private.h"' '#include <SDL_mixer.h>' '#include <enet/enet.h>' \
    '#include <fontconfig/fontconfig.h>' '#include <X11/Xlib.h>' '#include "video.h"'
  put platform/draw.h '#pragma once' '#include "os/window.h"'
  put platform/draw.cpp '#include "platform/draw.h"' '#include <vector>'
  put world/record/world.h '#include "platform/draw.h"' '#include <net/if.h>'
  put world/map/fog.h '#include "world/record/world.h"' '#include "os/window.h"'
  put world/objects/char_factory.h '#include "world/map/fog.h"'
  put world/objects/char.cpp '#include "char_factory.h"'
  put world/game/frame.cpp '#include "world/objects/char_factory.h"' '#include "world/map/fog.h"' '#include "world/ai/ai.h"'
  put world/ai/ai.cpp '#include "world/objects/char_factory.h"' '#include "world/map/fog.h"'
  put world/script/script.h '#include "world/ai/ai.h"' '#include "world/record/world.h"'
  put kinds/farmer.cpp '#include "world/objects/char_factory.h"' '#include "kinds/farmer.h"'
  put net/session.cpp '#include "world/game/frame.h"' '#include "platform/draw.h"'
  put ui/menu.cpp '#include "net/session.h"' '#include "world/record/world.h"'
  put movie/player.cpp '#include "os/window.h"' '#include "movie/player.h"'
  put tools/mkdata/writer.h '#include "world/map/fog.h"' '#include "platform/draw.h"'
  put tools/runner/runner.cpp '#include "world/game/frame.h"' '#include "platform/draw.h"'
  put tools/contact_sheet/sheet.cpp '#include "tools/mkdata/writer.h"' '#include "platform/draw.h"'
  put app/main.cpp '#include "ui/menu.h"' '#include "movie/player.h"' '#include "kinds/farmer.h"' '#include "tools/mkdata/writer.h"'
  put tests/os/window_test.cpp '#include <SDL.h>' '#include "os/sdl_private.h"' '#include "os/video.h"'
  put tests/ui/menu_test.cpp '#include "app/main.h"' '#include "tests/support/fixtures.h"'
  put bench/bench_draw.cpp '#include "tests/support/fixtures.h"' '#include "ui/menu.h"'
  put fuzz/fuzz_stage.cpp '#include "world/map/fog.h"' '#include "app/main.h"'
  put README.md 'not a source file: #include "ui/menu.h"'
  git -C "$t" init -q && git -C "$t" add -A
}

make_clean_tree "$scratch/clean"
clean_tree() { rm -rf "$1" && cp -a "$scratch/clean" "$1"; }
run_check() { "$check" "$1" >"$scratch/out" 2>&1; }

clean_tree "$scratch/tree"
if ! run_check "$scratch/tree"; then
  echo "FAIL: the clean tree was refused:"; cat "$scratch/out"; failures=$((failures + 1))
fi

# file, the line planted at its end, what the message must say.
cases=(
  "os/timer.cpp|#include \"platform/draw.h\"|os/ includes platform/draw.h"
  "platform/pal.cpp|#include \"world/map/fog.h\"|platform/ includes world/map/fog.h"
  "platform/pal.cpp|#include \"../world/map/fog.h\"|platform/ includes world/map/fog.h"
  "platform/pal.cpp|#include <world/map/fog.h>|platform/ includes world/map/fog.h"
  "world/record/world.cpp|#include \"world/map/fog.h\"|world/record/ includes world/map/fog.h"
  "world/map/fog.cpp|#include \"world/objects/char_factory.h\"|world/map/ includes world/objects/char_factory.h"
  "world/objects/char.cpp|#include \"world/game/frame.h\"|world/objects/ includes world/game/frame.h"
  "world/objects/char.cpp|#include \"world/ai/ai.h\"|world/objects/ includes world/ai/ai.h"
  "world/ai/ai.cpp|#include \"world/game/frame.h\"|world/ai/ includes world/game/frame.h"
  "world/objects/char.cpp|#include \"kinds/farmer.h\"|world/objects/ includes kinds/farmer.h"
  "world/game/frame.cpp|#include \"ui/menu.h\"|world/game/ includes ui/menu.h"
  "world/game/frame.cpp|#include \"net/session.h\"|world/game/ includes net/session.h"
  "world/game/frame.cpp|#include \"app/main.h\"|world/game/ includes app/main.h"
  "world/ai/ai.cpp|#include \"kinds/farmer.h\"|world/ai/ includes kinds/farmer.h"
  "world/script/script.cpp|#include \"ui/menu.h\"|world/script/ includes ui/menu.h"
  "kinds/farmer.cpp|#include \"ui/menu.h\"|kinds/ includes ui/menu.h"
  "net/session.cpp|#include \"ui/menu.h\"|net/ includes ui/menu.h"
  "ui/menu.cpp|#include \"app/main.h\"|ui/ includes app/main.h"
  "movie/player.cpp|#include \"platform/draw.h\"|movie/ includes platform/draw.h"
  "tools/mkdata/writer.h|#include \"ui/menu.h\"|tools/mkdata/ includes ui/menu.h"
  "tools/mkdata/writer.h|#include \"kinds/farmer.h\"|tools/mkdata/ includes kinds/farmer.h"
  "tools/mkdata/writer.h|#include \"tools/runner/runner.h\"|tools/mkdata/ includes tools/runner/runner.h"
  "tools/runner/runner.cpp|#include \"ui/menu.h\"|tools/runner/ includes ui/menu.h"
  "tools/contact_sheet/sheet.cpp|#include \"world/map/fog.h\"|tools/contact_sheet/ includes world/map/fog.h"
  "app/main.cpp|#include \"tests/support/fixtures.h\"|app/ includes tests/support/fixtures.h"
  "platform/pal.cpp|#include <SDL.h>|<SDL.h>"
  "ui/menu.cpp|#include \"SDL_ttf.h\"|<SDL_ttf.h>"
  "app/main.cpp|#include <SDL2/SDL.h>|<SDL2/SDL.h>"
  "movie/player.cpp|#include <libavcodec/avcodec.h>|<libavcodec/avcodec.h>"
  "movie/player.cpp|#include <libswscale/swscale.h>|<libswscale/swscale.h>"
  "net/session.cpp|#include <enet/enet.h>|<enet/enet.h>"
  "platform/pal.cpp|#include <fontconfig/fontconfig.h>|<fontconfig/fontconfig.h>"
  "app/main.cpp|#  include <X11/Xlib.h>|<X11/Xlib.h>"
  "tests/ui/menu_test.cpp|#include <SDL.h>|<SDL.h>"
  "platform/pal.cpp|#include \"os/sdl_private.h\"|os/sdl_private.h, which pulls in <SDL.h>"
  "movie/player.cpp|#include \"os/video.h\"|os/video.h, which pulls in <libavformat/avformat.h>"
  "extra/helper.cpp|#include <vector>|extra/ is not in the layer table"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  clean_tree "$scratch/tree"
  mkdir -p "$(dirname "$scratch/tree/$file")"
  echo "$line" >>"$scratch/tree/$file"
  git -C "$scratch/tree" add -A
  where="$file:$(wc -l <"$scratch/tree/$file" | tr -d ' ')"
  [[ $file == extra/* ]] && where="$file:1"
  if run_check "$scratch/tree"; then
    echo "FAIL: passed with $line in $file"; failures=$((failures + 1))
  elif ! grep -qF "$where: " "$scratch/out" || ! grep -qF "$want" "$scratch/out"; then
    echo "FAIL: $line in $file: expected \"$where: ...$want...\", got:"; cat "$scratch/out"; failures=$((failures + 1))
  fi
done

# An os/ header that is public becomes private when it starts to pull in SDL.
clean_tree "$scratch/tree"
echo '#include "os/sdl_private.h"' >>"$scratch/tree/os/window.h"
if run_check "$scratch/tree" || ! grep -qF "platform/draw.h:2: platform/ includes os/window.h, which pulls in <SDL.h>" "$scratch/out"; then
  echo "FAIL: os/window.h reaching SDL through another os header was not refused:"; cat "$scratch/out"
  failures=$((failures + 1))
fi

# Only tracked files count: an untracked stray file is not the tree's.
clean_tree "$scratch/tree"
echo '#include <SDL.h>' >"$scratch/tree/platform/stray.cpp"
if ! run_check "$scratch/tree"; then
  echo "FAIL: an untracked file was checked:"; cat "$scratch/out"; failures=$((failures + 1))
fi

echo "check_layers_test: ${#cases[@]} planted includes, $failures failure(s)"
[[ $failures -eq 0 ]]
