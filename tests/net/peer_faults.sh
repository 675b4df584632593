#!/usr/bin/env bash
# A faulty peer between honest runners, on the loopback address only,
# bounded in frames and time.
#   peer_faults.sh RUNNER HOSTILE DATA flood PORT
#     cross4.stg with 4 machines for 6000 frames, first all honest, then
#     with the hostile peer as the second joiner sending without pause from
#     frame 500: every honest machine lets it go as a lost player, showing
#     its leaving, drops no honest beat, and plays on in lockstep; the game
#     takes at most twice as long as the honest one
#   peer_faults.sh RUNNER HOSTILE DATA lobby-flood PORT
#     the hostile peer joins first and sends without pause on the set-up
#     screen: the host lets it go there, the honest guests join after it and
#     the game starts and plays as it does without it, in at most twice the
#     time
#   peer_faults.sh RUNNER HOSTILE DATA vanish PORT
#     the hostile peer stands still for 6 s as the game starts, then dies
#     without a word: the others wait for its first beat, find it gone, and
#     play on without a box
set -euo pipefail
# Status lines are CP949 bytes.
export LC_ALL=C
runner=${1:?runner}
hostile=${2:?hostile peer}
data=${3:?data}
mode=${4:?mode}
port=${5:?port}
frames=6000
# shellcheck source=tests/net/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

fail() {
  echo "$*"
  exit 1
}

# Until the line shows in the file, while the process lives; 30 s at most.
wait_for() { # file pattern pid
  for _ in $(seq 600); do
    grep -aqE "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || break
    sleep 0.05
  done
  cat "$1"
  fail "no '$2' in $(basename "$1")"
}

# One machine of a game named `run`; host or guest.
machine() { # run name host|guest players
  local args=(--data "$data" --port "$port" --frames $frames --digest-every 1)
  if [[ $3 == host ]]; then args+=(--map cross4.stg --net host --players "$4"); else args+=(--net join); fi
  "$runner" "${args[@]}" >"$work/$1-$2.txt" 2>"$work/$1-$2.err" &
  pids+=($!)
}
hostile_peer() { # run options...
  local run=$1
  shift
  "$hostile" --data "$data" --port "$port" --frames $frames "$@" >"$work/$run-hostile.txt" 2>"$work/$run-hostile.err" &
  pids+=($!)
}
joined() { wait_for "$work/$1.err" '^joined the session as player' "${pids[-1]}"; }

# Waits for every machine; `took`: the ms since `began`.
finish() {
  for p in "${pids[@]}"; do wait "$p" || { tail -n 5 "$work"/*.err; fail "a machine failed"; }; done
  pids=()
  took=$(($(date +%s%3N) - began))
}

digests() { grep -aE "^frame [0-9]+ digest " "$1" | head -n $frames; }
same_game() { # first next...
  local first=$1
  shift
  [[ $(digests "$work/$first.txt" | wc -l) -eq $frames ]] || fail "$first ran short"
  for m in "$@"; do
    cmp -s <(digests "$work/$first.txt") <(digests "$work/$m.txt") || {
      diff <(digests "$work/$first.txt") <(digests "$work/$m.txt") | head -n 4
      fail "$m parts from $first"
    }
  done
}
clean() { # machines...: stayed in the game, raised no box but the drops named
  local m box
  for m in "$@"; do
    ! grep -aq 'left the network game' "$work/$m.txt" || fail "$m gave the game up"
    while IFS= read -r box; do
      [[ $box == "box: network / more sent than the game takes: let go (player "*")" ]] || fail "$m: $box"
    done < <(grep -a '^box: ' "$work/$m.err" || true)
    ! grep -aq 'queue full' "$work/$m.err" || fail "$m dropped messages for a full queue"
  done
}
showed_leaving() { # machines...
  for m in "$@"; do grep -aqE '^frame [0-9]+ at [0-9]+: hostile ' "$work/$m.txt" || fail "$m never showed it left"; done
}
let_go() { # machines...: each logged that it let the hostile peer go
  local id
  id=$(sed -nE 's/^joined the session as player ([0-9]+)$/\1/p' "$work/$1-hostile.err")
  shift
  for m in "$@"; do
    grep -aqE "(^network: |^box: network / )more sent than the game takes: let go \(player $id\)$" "$work/$m.err" ||
      fail "$m never let the hostile peer (player $id) go"
  done
}
within_twice() { # honest-ms faulty-ms
  (($2 <= 2 * $1)) || fail "the game took $2 ms, more than twice the $1 ms of the honest one"
}

case $mode in
  flood)
    began=$(date +%s%3N)
    machine plain host host 4
    for g in a b c; do
      machine plain "$g" guest 4
      joined "plain-$g"
    done
    finish
    plain=$took
    began=$(date +%s%3N)
    machine flood host host 4
    hostile_peer flood --flood 500
    joined flood-hostile
    for g in b c; do
      machine flood "$g" guest 4
      joined "flood-$g"
    done
    finish
    flooded=$took
    same_game plain-host plain-a plain-b plain-c
    same_game flood-host flood-b flood-c
    clean plain-host plain-a plain-b plain-c flood-host flood-b flood-c
    showed_leaving flood-host flood-b flood-c
    let_go flood flood-host flood-b flood-c
    grep -aqE '^hostile peer: [0-9]+ frames, flooded [0-9]+ packets from frame 500, let go by all by frame [0-9]+$' \
      "$work/flood-hostile.txt" || fail "the flood went otherwise: $(tail -n 1 "$work/flood-hostile.txt")"
    within_twice "$plain" "$flooded"
    same=$(cmp -s <(digests "$work/plain-host.txt") <(digests "$work/flood-host.txt") && echo "the honest game's" ||
      echo "other")
    echo "flood: $(sed -nE 's/^hostile peer: .*(flooded [0-9]+ packets).*(let go by all by frame [0-9]+)$/\1, \2/p' \
      "$work/flood-hostile.txt"); the others played $frames frames with $same digests in $flooded ms" \
      "against $plain ms without it"
    ;;
  lobby-flood)
    began=$(date +%s%3N)
    machine plain host host 3
    for g in b c; do
      machine plain "$g" guest 3
      joined "plain-$g"
    done
    finish
    plain=$took
    began=$(date +%s%3N)
    machine flood host host 3
    hostile_peer flood --lobby-flood
    wait "${pids[-1]}" || { cat "$work/flood-hostile.err"; fail "the hostile peer was never let go"; }
    unset 'pids[-1]'
    for g in b c; do
      machine flood "$g" guest 3
      joined "flood-$g"
    done
    finish
    flooded=$took
    same_game plain-host plain-b plain-c
    same_game flood-host flood-b flood-c
    clean plain-host plain-b plain-c flood-host flood-b flood-c
    let_go flood flood-host
    within_twice "$plain" "$flooded"
    echo "lobby flood: $(cat "$work/flood-hostile.txt"); the game then played $frames frames in $flooded ms" \
      "against $plain ms without it"
    ;;
  vanish)
    began=$(date +%s%3N)
    machine gone host host 3
    machine gone b guest 3
    joined gone-b
    hostile_peer gone --vanish
    vanisher=${pids[-1]}
    unset 'pids[-1]'
    wait "$vanisher" 2>/dev/null && fail "the hostile peer did not vanish"
    grep -aqx 'hostile peer: standing still' "$work/gone-hostile.err" || fail "the hostile peer never came to its game"
    finish
    same_game gone-host gone-b
    clean gone-host gone-b
    showed_leaving gone-host gone-b
    longest=$(sed -nE 's/^longest wait ([0-9]+) ms, .*/\1/p' "$work/gone-host.txt")
    echo "vanished peer: the others waited $longest ms at most at their first frames, then played on, no box"
    ;;
  *) fail "unknown mode $mode" ;;
esac
