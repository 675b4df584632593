#!/usr/bin/env bash
# Every campaign stage of the demo data can be won: the runner plays the
# local seat as a computer that builds (--player-builds) against the stage's
# own rule, events and players, with seeds 1-5, and the seat must win at
# least 3 of the 5 games within 60,000 frames. The games run in parallel.
#   stage_wins.sh RUNNER DATA [STAGE...]   (default: stages 1-20)
set -euo pipefail
runner=${1:?runner program}
data=${2:?data folder}
shift 2
stages=("$@")
[[ ${#stages[@]} -gt 0 ]] || mapfile -t stages < <(seq 1 20)
frames=60000
seeds=(1 2 3 4 5)
needed=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One game: the seat's result line, or why there is none.
play() {
  local stage=$1 seed=$2 out
  if ! out=$("$runner" --data "$data" --stage "$stage" --seed "$seed" --player-builds --frames "$frames" 2>&1); then
    echo "stage $stage seed $seed: the runner failed: $out" >"$work/$stage.$seed"
    return
  fi
  grep -m1 '^player 1 ' <<<"$out" >"$work/$stage.$seed" || echo "stage $stage seed $seed: no report" >"$work/$stage.$seed"
}
export -f play
export runner data frames work
for stage in "${stages[@]}"; do
  for seed in "${seeds[@]}"; do echo "$stage $seed"; done
done | xargs -P "${JOBS:-$(nproc)}" -n 2 bash -c 'play "$@"' _

failed=0
for stage in "${stages[@]}"; do
  wins=0
  line="stage $stage:"
  for seed in "${seeds[@]}"; do
    report=$(cat "$work/$stage.$seed")
    if [[ $report =~ result\ 1\ at\ frame\ ([0-9]+) ]] && ((BASH_REMATCH[1] <= frames)); then
      wins=$((wins + 1))
      line+=" seed $seed won at frame ${BASH_REMATCH[1]};"
    elif [[ $report =~ result\ (-?[0-9]+) ]]; then
      line+=" seed $seed result ${BASH_REMATCH[1]};"
    else
      line+=" seed $seed: $report;"
    fi
  done
  echo "$line $wins of ${#seeds[@]} won"
  ((wins >= needed)) || failed=1
done
((failed == 0)) || { echo "a stage was won in fewer than $needed of ${#seeds[@]} games"; exit 1; }
echo "stage wins: ok"
