#!/usr/bin/env bash
# Network games of headless runners on the loopback address only, bounded
# in frames and time.
#   loopback_games.sh RUNNER DATA equal PLAYERS MAP [LOSS% DELAY_MS]
#     every machine gives its own objects a few commands and prints the same
#     digest on each of 3000 frames; every command runs on every machine on
#     the frame 13 after it was taken. With loss or delay, beats were resent
#     and no machine waited 5 s or more for its peers.
#   loopback_games.sh RUNNER DATA kill guest|host
#     a machine killed mid-game is noticed by the others within 10 s, and
#     they play on together with equal digests
# Each game's host takes ports of its own (tests/net/ports.sh).
set -euo pipefail
# Status lines are CP949 bytes.
export LC_ALL=C
runner=${1:?runner}
data=${2:?data}
mode=${3:?mode}
# shellcheck source=tests/net/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"
reserve_ports 2

start() { # index frames map-or-empty port players
  local i=$1 frames=$2 map=$3 port=$4 players=$5
  # Moves and a stop, on frames and cells of each machine's own.
  printf '%d 4 %d %d\n%d 1 0 0\n%d 4 %d %d\n' $((100 + 37 * i)) $((10 + i)) $((12 + 2 * i)) $((900 + 11 * i)) \
    $((1800 + 53 * i)) $((20 + 3 * i)) $((15 + i)) >"$work/s$i.txt"
  local common=(--data "$data" --port "$port" --frames "$frames" --digest-every 1 --script "$work/s$i.txt")
  if [[ $i -eq 0 ]]; then
    "$runner" "${common[@]}" --map "$map" --net host --players "$players" >"$work/p$i.txt" 2>"$work/p$i.err" &
  else
    "$runner" "${common[@]}" --net join >"$work/p$i.txt" 2>"$work/p$i.err" &
  fi
  pids+=($!)
}

# "FRAME SLOT CODE" for each command a machine took, by the frame it is due.
taken() {
  local seat
  seat=$(grep -aoE '^setup [0-9a-f]+ seat [0-9]+' "$1" | awk '{print $4}')
  grep -aE '^frame [0-9]+ took command' "$1" | awk -v seat="$seat" '{
    if ($8 != $2 + 13) { print "taken on " $2 " but due " $8 > "/dev/stderr"; exit 1 }
    print $8, seat, $5 }'
}
ran() { grep -aE '^frame [0-9]+ slot [0-9]+ ran command' "$1" | awk '{print $2, $4, $7}'; }

same_commands() { # players
  local all=$work/taken.txt
  : >"$all"
  for ((i = 0; i < $1; ++i)); do taken "$work/p$i.txt" >>"$all"; done
  sort -o "$all" "$all"
  [[ $(wc -l <"$all") -eq $((3 * $1)) ]] || { echo "not every scripted command was taken:"; cat "$all"; exit 1; }
  for ((i = 0; i < $1; ++i)); do
    if ! cmp -s "$all" <(ran "$work/p$i.txt" | sort); then
      echo "p$i ran other commands than were taken:"
      diff "$all" <(ran "$work/p$i.txt" | sort) | head -6
      exit 1
    fi
  done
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
    players=${4:?players} map=${5:?map} loss=${6:-0} delay=${7:-0}
    export TOVAN_NET_LOSS=$loss TOVAN_NET_DELAY=$delay
    for ((i = 0; i < players; ++i)); do start "$i" 3000 "$map" "$port" "$players"; done
    for p in "${pids[@]}"; do wait "$p" || { echo "a machine failed"; cat "$work"/*.err; exit 1; }; done
    pids=()
    rest=()
    for ((i = 1; i < players; ++i)); do rest+=("$i"); done
    same_digests 3000 0 "${rest[@]}"
    if grep -aq 'left the network game' "$work"/p*.txt; then echo "a machine gave up"; exit 1; fi
    same_commands "$players"
    beats=0 datagrams=0 longest=0
    for ((i = 0; i < players; ++i)); do
      read -r wait again lost < <(grep -aE '^longest wait' "$work/p$i.txt" | awk '{gsub(",", ""); print $3, $7, $10}')
      beats=$((beats + again)) datagrams=$((datagrams + lost))
      ((wait > longest)) && longest=$wait
    done
    if [[ $loss != 0 ]]; then ((datagrams > 0)) || { echo "nothing lost was ever sent again"; exit 1; }; fi
    ((longest < 5000)) || { echo "a machine waited $longest ms for its peers"; exit 1; }
    echo "$players machines, loss $loss%, delay up to $delay ms: 3000 equal digests, every command on its frame;" \
      "longest wait $longest ms; resent: $datagrams datagrams, $beats beats"
    ;;
  kill)
    victim=${4:?guest or host}
    for i in 0 1 2; do start "$i" 8000 cross4.stg "$port" 3; done
    # Well into the game, then without a word.
    for _ in $(seq $((100 * slowdown))); do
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
