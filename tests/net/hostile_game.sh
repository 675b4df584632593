#!/usr/bin/env bash
# A hostile slot holder between honest runners, on the loopback address only,
# bounded in frames and time.
#   hostile_game.sh RUNNER HOSTILE DATA
# Plays cross4.stg with 3 machines for 3000 frames twice at once, each game
# on ports of its own: with a plain runner as the second joiner, and with
# the hostile peer in its place. The honest machines of the second game
# must play the first game's set-up and frames (the whole digest up to the
# hostile's command for others' objects, whose record stays in the command
# stack, and the objects all the way), log the hostile's traffic as
# dropped, give nothing up, raise no box and stay clean under the
# sanitizers.
set -euo pipefail
# Status lines are CP949 bytes.
export LC_ALL=C
runner=${1:?runner}
hostile=${2:?hostile peer}
data=${3:?data}
frames=3000
# shellcheck source=tests/net/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"
reserve_ports 4

guest() { # output-name port
  "$runner" --data "$data" --net join --port "$2" --frames $frames --digest-every 1 \
    >"$work/$1.txt" 2>"$work/$1.err" &
  pids+=($!)
}

game() { # plain|hostile port: the host, the second joiner, then an honest guest
  local run=$1 port=$2
  "$runner" --data "$data" --map cross4.stg --net host --players 3 --port "$port" --frames $frames --digest-every 1 \
    >"$work/$run-host.txt" 2>"$work/$run-host.err" &
  pids+=($!)
  if [[ $run == hostile ]]; then
    "$hostile" --data "$data" --port "$port" --frames $frames >"$work/$run-second.txt" 2>"$work/$run-second.err" &
    pids+=($!)
    wait_for "$work/$run-second.err" '^hostile peer: lobby burst sent' "${pids[-1]}"
  else
    guest "$run-second" "$port"
    wait_for "$work/$run-second.err" '^joined the session as player' "${pids[-1]}"
  fi
  guest "$run-guest" "$port"
}

digests() { grep -aE "^frame [0-9]+ $2 " "$1" | head -n $frames; }
setup_of() { grep -aE '^setup [0-9a-f]{16} seat' "$1" | head -n 1 | cut -d' ' -f2; }
ran() { grep -aE '^frame [0-9]+ slot [0-9]+ ran command' "$1" || true; }

same() { # what lines first next...: the first `lines` digest lines of the files agree
  local what=$1 lines=$2 first=$3
  shift 3
  [[ $(digests "$work/$first.txt" "$what" | head -n "$lines" | wc -l) -eq $lines ]] || fail "$first ran short"
  for m in "$@"; do
    if ! cmp -s <(digests "$work/$first.txt" "$what" | head -n "$lines") \
      <(digests "$work/$m.txt" "$what" | head -n "$lines"); then
      echo "$m parts from $first in its $what:"
      diff <(digests "$work/$first.txt" "$what" | head -n "$lines") \
        <(digests "$work/$m.txt" "$what" | head -n "$lines") | head -n 4
      exit 1
    fi
  done
}

# What the runner logs of a dropped message: on stderr in the lobby, among
# the boxes it recorded in the game.
drops() { sed -nE 's/^(network: |box: network \/ )(.* \(player [0-9]+\))$/\2/p' "$1"; }
# The kinds the hostile peer's traffic must bring about; a box that is none
# of them is a box the game raised.
kinds=("message too short" "message too long" "unknown message type" "wrong size for its type"
  "host message from a guest" "command refused" "request refused")

began=$(date +%s)
# Both games at once; each host's searches are answered on the port after its own.
game plain "$port"
game hostile $((port + 2))
for p in "${pids[@]}"; do
  wait "$p" || { tail -n 5 "$work"/*.err; fail "a machine failed"; }
done
pids=()
honest=(hostile-host hostile-guest)
everyone=(plain-host plain-second plain-guest "${honest[@]}" hostile-second)

for m in "${everyone[@]}"; do
  ! grep -aqE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/$m.err" || fail "$m has a sanitizer report"
  ! grep -aq 'left the network game' "$work/$m.txt" || fail "$m gave the game up"
done
grep -aqE "^hostile peer: $frames frames, .*refused by the session: 65536 65537$" "$work/hostile-second.txt" ||
  fail "the hostile peer did not play its game or its packets went otherwise: $(tail -n 1 "$work/hostile-second.txt")"
hostile_id=$(sed -nE 's/^joined the session as player ([0-9]+)$/\1/p' "$work/hostile-second.err")
hostile_seat=$(sed -nE 's/^hostile peer: seat ([0-9]+) .*/\1/p' "$work/hostile-second.txt")
[[ -n $hostile_id && -n $hostile_seat ]] || fail "the hostile peer named no id or seat"

# Nothing the hostile peer sent held the honest machines up: its bad beats
# were still beats.
for m in "${honest[@]}"; do
  wait_ms=$(sed -nE 's/^longest wait ([0-9]+) ms, .*/\1/p' "$work/$m.txt")
  [[ -n $wait_ms ]] && ((wait_ms < 5000)) || fail "$m waited ${wait_ms:-?} ms for its peers"
done

# The set-up every honest machine plays is the plain game's.
want=$(setup_of "$work/plain-host.txt")
[[ -n $want ]] || fail "the plain game printed no set-up"
for m in plain-second plain-guest "${honest[@]}"; do
  [[ $(setup_of "$work/$m.txt") == "$want" ]] || fail "$m played another set-up"
done

# The plain game: one game on every machine, no command, nothing dropped.
same digest $frames plain-host plain-second plain-guest
for m in plain-host plain-second plain-guest; do
  [[ -z $(ran "$work/$m.txt") ]] || fail "$m ran a command in the plain game"
  ! grep -aq '^box: ' "$work/$m.err" || fail "$m raised a box in the plain game"
  [[ -z $(drops "$work/$m.err") ]] || fail "$m dropped messages in the plain game"
done

# The hostile game's honest machines ran one command: the hostile's move of
# other players' objects, on one frame. Its record stays in the world's
# command stack, so the digests part from the plain game's there; what the
# objects do must not.
ran_host=$(ran "$work/hostile-host.txt")
[[ $ran_host =~ ^frame\ ([0-9]+)\ slot\ $hostile_seat\ ran\ command\ 4$ ]] ||
  fail "the honest host ran other than the one move of others' objects: $ran_host"
moved=${BASH_REMATCH[1]}
[[ $(ran "$work/hostile-guest.txt") == "$ran_host" ]] || fail "the honest machines ran other commands"
same digest $frames hostile-host hostile-guest
same digest $((moved - 1)) plain-host "${honest[@]}"
same objects $frames plain-host "${honest[@]}"

# The hostile traffic arrived and was dropped, and the game raised no box.
# The host heard the hostile's lobby talk while it was still in the lobby.
for kind in "host message from a guest" "request refused"; do
  grep -aqxF "network: $kind (player $hostile_id)" "$work/hostile-host.err" ||
    fail "the host's lobby never logged '$kind' from the hostile peer"
done
for m in "${honest[@]}"; do
  logged=$(drops "$work/$m.err")
  for kind in "${kinds[@]}"; do
    # Only the host is asked about slots.
    [[ $kind != "request refused" || $m == hostile-host ]] || continue
    grep -qxF "$kind (player $hostile_id)" <<<"$logged" || fail "$m never logged '$kind' from the hostile peer"
  done
  while IFS= read -r box; do
    text=${box#box: network / }
    text=${text% (player *}
    [[ $box != "$text" ]] && grep -qxF "$text" <(printf '%s\n' "${kinds[@]}") || fail "$m raised a box: $box"
  done < <(grep -a '^box: ' "$work/$m.err" || true)
done
echo "hostile game: $frames frames as the plain game's, its command for others' objects moved nothing," \
  "$(drops "$work/hostile-host.err" | wc -l) kinds of drop logged by the host, $(($(date +%s) - began)) s"
