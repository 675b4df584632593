#!/usr/bin/env bash
# Network games of headless runners on the loopback address only, bounded
# in frames and time.
#   loopback_games.sh RUNNER DATA equal PLAYERS MAP PORT [LOSS%]
#     every machine prints the same digest on each of 3000 frames
#   loopback_games.sh RUNNER DATA kill guest|host PORT
#     a machine killed mid-game is noticed by the others within 10 s, and
#     they play on together with equal digests
set -euo pipefail
# Status lines are CP949 bytes.
export LC_ALL=C
runner=${1:?runner}
data=${2:?data}
mode=${3:?mode}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT

start() { # index frames map-or-empty port players
  local i=$1 frames=$2 map=$3 port=$4 players=$5
  if [[ $i -eq 0 ]]; then
    "$runner" --data "$data" --map "$map" --net host --players "$players" --port "$port" --frames "$frames" \
      --digest-every 1 >"$work/p$i.txt" 2>"$work/p$i.err" &
  else
    "$runner" --data "$data" --net join --port "$port" --frames "$frames" --digest-every 1 \
      >"$work/p$i.txt" 2>"$work/p$i.err" &
  fi
  pids+=($!)
}

digests() { grep -aE '^frame [0-9]+ digest' "$1" | head -n "$2"; }

same_digests() { # frames index...
  local frames=$1
  shift
  local first=$1
  shift
  [[ $(digests "$work/p$first.txt" "$frames" | wc -l) -eq $frames ]] || { echo "p$first ran short"; exit 1; }
  for i in "$@"; do
    if ! cmp -s <(digests "$work/p$first.txt" "$frames") <(digests "$work/p$i.txt" "$frames"); then
      echo "p$i parts from p$first:"
      diff <(digests "$work/p$first.txt" "$frames") <(digests "$work/p$i.txt" "$frames") | head -4
      exit 1
    fi
  done
}

case $mode in
  equal)
    players=${4:?players} map=${5:?map} port=${6:?port} loss=${7:-0}
    export TOVAN_NET_LOSS=$loss
    for ((i = 0; i < players; ++i)); do start "$i" 3000 "$map" "$port" "$players"; done
    for p in "${pids[@]}"; do wait "$p" || { echo "a machine failed"; cat "$work"/*.err; exit 1; }; done
    pids=()
    rest=()
    for ((i = 1; i < players; ++i)); do rest+=("$i"); done
    same_digests 3000 0 "${rest[@]}"
    if grep -aq 'left the network game' "$work"/p*.txt; then echo "a machine gave up"; exit 1; fi
    echo "$players machines, loss $loss%: 3000 equal digests"
    ;;
  kill)
    victim=${4:?guest or host} port=${5:?port}
    for i in 0 1 2; do start "$i" 8000 cross4.stg "$port" 3; done
    # Well into the game, then without a word.
    for _ in $(seq 100); do
      [[ $(grep -ac digest "$work/p0.txt" || true) -gt 300 ]] && break
      sleep 0.05
    done
    if [[ $victim == host ]]; then dead=0 survivors=(1 2) name=host; else dead=2 survivors=(0 1) name=guest; fi
    killed=$(date +%s%3N)
    kill -9 "${pids[$dead]}"
    for s in "${survivors[@]}"; do wait "${pids[$s]}" || { echo "p$s failed"; cat "$work/p$s.err"; exit 1; }; done
    pids=()
    for s in "${survivors[@]}"; do
      if grep -aq 'left the network game' "$work/p$s.txt"; then echo "p$s gave the game up"; exit 1; fi
      line=$(grep -aE "^frame [0-9]+ at [0-9]+: $name " "$work/p$s.txt" | head -1 || true)
      [[ -n $line ]] || { echo "p$s never showed that the $name left"; exit 1; }
      at=$(sed -E 's/^frame [0-9]+ at ([0-9]+):.*/\1/' <<<"$line")
      (( at - killed <= 10000 )) || { echo "p$s noticed after $((at - killed)) ms"; exit 1; }
      echo "p$s noticed the $name gone after $((at - killed)) ms"
    done
    same_digests 8000 "${survivors[@]}"
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
