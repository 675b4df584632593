#!/usr/bin/env bash
# tovan_runner as a user runs it: --help, bad arguments, and a short game
# whose report names every seat and ends with the frame count and digest.
set -euo pipefail
runner=${1:?runner program}
data=${2:?data folder}

"$runner" --help | grep -q '^usage: tovan_runner' || { echo "no usage from --help"; exit 1; }
for bad in "--frames" "--seats 9 --map duel2.stg --data $data" "--map duel2.stg" "--stage 21 --data $data" "--wat" \
  "--seed 0 --map duel2.stg --data $data" "--seed 65531 --map duel2.stg --data $data" "--seed --map duel2.stg"; do
  set +e
  # shellcheck disable=SC2086
  "$runner" $bad >/dev/null 2>&1
  code=$?
  set -e
  [[ $code -eq 2 ]] || { echo "'$bad' gave exit code $code, not 2"; exit 1; }
done
set +e
"$runner" --data "$data" --map nothing.stg >/dev/null 2>&1
code=$?
set -e
[[ $code -eq 1 ]] || { echo "a missing map gave exit code $code, not 1"; exit 1; }

out=$("$runner" --data "$data" --map duel2.stg --seats 2 --frames 400 --digest-every 200)
for want in "player 1 (computer" "player 2 (computer" "frame 200 digest" "frame 400 digest" "frames 400,"; do
  grep -qF "$want" <<<"$out" || { echo "the report lacks '$want':"; echo "$out"; exit 1; }
done
# A script's commands reach the local player's objects: its game parts from
# the plain one, and plays the same each time.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '# farmers walk off\n20 4 30 30\n' >"$work/moves.txt"
printf '20 4 thirty 30\n' >"$work/bad.txt"
last() { "$runner" --data "$data" --map duel2.stg --seats 2 --frames 300 "$@" | grep -oE 'digest [0-9a-f]+$'; }
plain=$(last)
moved=$(last --script "$work/moves.txt")
[[ $moved != "$plain" ]] || { echo "the scripted move changed nothing"; exit 1; }
[[ $(last --script "$work/moves.txt") == "$moved" ]] || { echo "the same script played two games"; exit 1; }
for script in "$work/bad.txt" "$work/missing.txt"; do
  set +e
  "$runner" --data "$data" --map duel2.stg --script "$script" >/dev/null 2>&1
  code=$?
  set -e
  [[ $code -eq 2 ]] || { echo "the script $script gave exit code $code, not 2"; exit 1; }
done
# A seed plays another game, the same each time; seed 1 is the game's own.
[[ $(last --seed 1) == "$plain" ]] || { echo "seed 1 is not the game's own"; exit 1; }
seeded=$(last --seed 9)
[[ $seeded != "$plain" ]] || { echo "another seed played the same game"; exit 1; }
[[ $(last --seed 9) == "$seeded" ]] || { echo "the same seed played two games"; exit 1; }
# On a campaign stage the local seat builds: its buildings show in its census.
census() { "$runner" --data "$data" --stage 1 --frames 3000 "$@" | sed -n '/^player 1 /{n;p}'; }
buildings() { grep -oE ' ([1-9]|1[0-5]):[0-9]+' <<<"$1" | awk -F: '{n += $2} END {print n + 0}'; }
[[ $(buildings "$(census --player-builds)") -gt $(buildings "$(census)") ]] ||
  { echo "--player-builds put up nothing"; exit 1; }
echo "runner program: ok"
