#!/usr/bin/env bash
# Network games of headless runners on the loopback address only, bounded
# in frames and time.
#   loopback_games.sh RUNNER DATA equal PLAYERS MAP [LOSS% DELAY_MS]
#     every machine gives its own objects a few commands and prints the same
#     digest on each of 3000 frames; every command runs on every machine on
#     the frame 13 after it was taken. With loss or delay, beats were resent
#     and no machine waited 5 s or more for its peers.
#   loopback_games.sh RUNNER DATA relay RELAY PLAYERS MAP DELAY_MS JITTER_MS LOSS%
#     the same through a relay that holds every datagram between any two
#     machines DELAY_MS +- JITTER_MS and loses LOSS% of them: the game starts,
#     plays 3000 frames in lockstep, and no machine waited 2 s for its peers
#   loopback_games.sh RUNNER DATA stray SPRAY
#     datagrams of every size from 0 to 65,507 bytes and of random bytes, sent
#     by a stranger at the host's and a guest's ports mid-game, change
#     nothing: the digests stay equal on every frame and no box appears
#   loopback_games.sh RUNNER DATA reveal
#     a guest says "Ring no bells.": every machine reveals the map on the
#     frame 13 after the sayer's last beat before the line, so the digests
#     part from the same game without it there, on every machine alike
#   loopback_games.sh RUNNER DATA kill guest|host
#     a machine killed mid-game is noticed by the others within 10 s, and
#     they play on together with equal digests, raising no box
#   loopback_games.sh RUNNER DATA freeze
#     a guest stopped mid-game for longer than the others wait for it, then
#     let go on: the others play on without it; it finds them gone at once,
#     shows their leaving, and leaves the network game as a lost session
set -euo pipefail
# Status lines are CP949 bytes.
export LC_ALL=C
runner=${1:?runner}
data=${2:?data}
mode=${3:?mode}
# shellcheck source=tests/net/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"
# Two games at once at most, or a relay between the machines and the host.
reserve_ports 4

# The host listens here; guests search at `port`, which is the same but for
# a relay between them.
host_port=
# The machines that host a game: the first, and in a second game at once its first.
hosts=" 0 "
# Machines in a session of their own: one stopped there never shares a
# process group that the kernel hangs up as orphaned when the test runs
# under a shell that has gone.
alone=" "
start() { # index frames map port players [script lines...]
  local i=$1 frames=$2 map=$3 port=$4 players=$5
  shift 5
  if [[ $# -gt 0 ]]; then
    printf '%s\n' "$@" >"$work/s$i.txt"
  else
    # Moves and a stop, on frames and cells of each machine's own.
    printf '%d 4 %d %d\n%d 1 0 0\n%d 4 %d %d\n' $((100 + 37 * i)) $((10 + i)) $((12 + 2 * i)) $((900 + 11 * i)) \
      $((1800 + 53 * i)) $((20 + 3 * i)) $((15 + i)) >"$work/s$i.txt"
  fi
  local common=(--data "$data" --frames "$frames" --digest-every 1 --script "$work/s$i.txt")
  if [[ $hosts == *" $i "* ]]; then
    "$runner" "${common[@]}" --port "${host_port:-$port}" --map "$map" --net host --players "$players" \
      >"$work/p$i.txt" 2>"$work/p$i.err" &
  else
    local session=()
    [[ $alone == *" $i "* ]] && session=(setsid)
    "${session[@]}" "$runner" "${common[@]}" --port "$port" --net join >"$work/p$i.txt" 2>"$work/p$i.err" &
  fi
  pids+=($!)
}

# Until the machine has printed this many digests.
wait_frames() { # index count
  for _ in $(seq $((600 * slowdown))); do
    [[ $(grep -ac digest "$work/p$1.txt" || true) -gt $2 ]] && return 0
    kill -0 "${pids[$1]}" 2>/dev/null || fail "p$1 ended before frame $2"
    sleep 0.05
  done
  fail "p$1 never reached frame $2"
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
  [[ $(digests "$work/p$first.txt" "$frames" | wc -l) -eq $frames ]] || fail "p$first ran short"
  for i in "$@"; do
    if ! cmp -s <(digests "$work/p$first.txt" "$frames") <(digests "$work/p$i.txt" "$frames"); then
      echo "p$i parts from p$first:"
      diff <(digests "$work/p$first.txt" "$frames") <(digests "$work/p$i.txt" "$frames") | head -4
      exit 1
    fi
  done
}

wait_all() {
  for p in "${pids[@]}"; do wait "$p" || { cat "$work"/*.err; fail "a machine failed"; }; done
  pids=()
}

never_gave_up() { # index...
  for i in "$@"; do ! grep -aq 'left the network game' "$work/p$i.txt" || fail "p$i gave the game up"; done
}
no_boxes() { # index...
  for i in "$@"; do ! grep -a '^box: ' "$work/p$i.err" || fail "p$i raised a box"; done
}

# The longest wait for peers on any machine, in ms.
longest_wait() { # players
  local longest=0 wait
  for ((i = 0; i < $1; ++i)); do
    wait=$(sed -nE 's/^longest wait ([0-9]+) ms, .*/\1/p' "$work/p$i.txt")
    ((wait > longest)) && longest=$wait
  done
  echo "$longest"
}

# Every machine plays; the first digests of all agree and each command ran
# everywhere on its frame.
equal_game() { # players map port
  local players=$1 map=$2 port=$3 rest=()
  for ((i = 0; i < players; ++i)); do start "$i" 3000 "$map" "$port" "$players"; done
  wait_all
  for ((i = 1; i < players; ++i)); do rest+=("$i"); done
  same_digests 3000 0 "${rest[@]}"
  never_gave_up 0 "${rest[@]}"
  same_commands "$players"
}

case $mode in
  equal)
    players=${4:?players} map=${5:?map} loss=${6:-0} delay=${7:-0}
    export TOVAN_NET_LOSS=$loss TOVAN_NET_DELAY=$delay
    equal_game "$players" "$map" "$port"
    beats=0 datagrams=0
    for ((i = 0; i < players; ++i)); do
      read -r again lost < <(grep -aE '^longest wait' "$work/p$i.txt" | awk '{gsub(",", ""); print $7, $10}')
      beats=$((beats + again)) datagrams=$((datagrams + lost))
    done
    if [[ $loss != 0 ]]; then ((datagrams > 0)) || fail "nothing lost was ever sent again"; fi
    longest=$(longest_wait "$players")
    ((longest < 5000 * slowdown)) || fail "a machine waited $longest ms for its peers"
    echo "$players machines, loss $loss%, delay up to $delay ms: 3000 equal digests, every command on its frame;" \
      "longest wait $longest ms; resent: $datagrams datagrams, $beats beats"
    ;;
  relay)
    relay=${4:?relay} players=${5:?players} map=${6:?map} delay=${7:?delay} jitter=${8:?jitter} loss=${9:?loss}
    host_port=$((port + 2))
    "$relay" mesh --port "$port" --host-port "$host_port" --delay "$delay" --jitter "$jitter" --loss "$loss" \
      >"$work/relay.txt" 2>&1 &
    relay_pid=$!
    pids+=("$relay_pid")
    wait_for "$work/relay.txt" '^relay ready' "$relay_pid"
    began=$(date +%s%3N)
    # Beyond the 3000 frames compared: a machine through with its game
    # leaves, and whoever still runs then waits for it to be gone.
    for ((i = 0; i < players; ++i)); do start "$i" 3100 "$map" "$port" "$players"; done
    for ((i = 0; i < players; ++i)); do wait "${pids[$((i + 1))]}" || { tail -n 3 "$work"/p*.err; fail "p$i failed"; }; done
    took=$(($(date +%s%3N) - began))
    kill -TERM "$relay_pid"
    wait "$relay_pid" || true
    pids=()
    rest=()
    for ((i = 1; i < players; ++i)); do rest+=("$i"); done
    same_digests 3000 0 "${rest[@]}"
    never_gave_up 0 "${rest[@]}"
    same_commands "$players"
    grep -aqE '^relay: [0-9]+ datagrams forwarded, [1-9][0-9]* lost' "$work/relay.txt" || [[ $loss == 0 ]] ||
      fail "the relay lost nothing: $(cat "$work/relay.txt")"
    # The runner names every wait of 500 ms or more.
    longest=$(cat "$work"/p*.txt | awk '$1 == "frame" && $3 == "waited" && $2 <= 3000 && $4 > w { w = $4 } END { print w + 0 }')
    ((longest < 2000 * slowdown)) || fail "a machine waited $longest ms for its peers"
    ((longest > 0)) || longest="under 500"
    echo "$players machines through the relay (${delay}+-${jitter} ms, loss $loss%): 3000 equal digests, every" \
      "command on its frame; longest wait $longest ms; $((took / 1000)) s; $(tail -n 1 "$work/relay.txt")"
    ;;
  stray)
    spray=${4:?spray}
    # 30000 frames compared, a quarter of them under the sanitizers, which
    # play four times slower. Beyond them, as through the relay: a machine
    # through with its game leaves, which the others may show.
    frames=$((30000 / slowdown))
    for i in 0 1 2; do start "$i" $((frames + 100)) cross4.stg "$port" 3; done
    wait_for "$work/p1.err" '^session port [0-9]+$' "${pids[1]}"
    guest_port=$(sed -nE 's/^session port ([0-9]+)$/\1/p' "$work/p1.err")
    wait_frames 0 1000
    # Around every size the transport or a buffer may draw a line at, then
    # random sizes; at the host's game and search ports and a guest's port.
    sizes=0,1,2,3,4,5,8,11,12,13,16,63,64,65,127,128,200,335,336,337,511,512,1024,1400,1472,1473,1500
    sizes+=,2048,4095,4096,4097,5000,8191,8192,9000,16384,32767,32768,65000,65506,65507
    "$spray" --to "$port,$((port + 1)),$guest_port" --sizes "$sizes" --random 300 --seed 27 >"$work/spray.txt"
    for i in 0 1 2; do
      kill -0 "${pids[$i]}" 2>/dev/null || fail "p$i finished before the datagrams were all sent"
    done
    at=$(grep -ac digest "$work/p0.txt" || true)
    wait_all
    same_digests "$frames" 0 1 2
    never_gave_up 0 1 2
    no_boxes 0 1 2
    left=$(cat "$work"/p*.txt | awk -v f="$frames" '$1 == "frame" && $3 == "at" && ($5 == "host" || $5 == "guest") && $2 <= f')
    [[ -z $left ]] || fail "a machine showed a leaving: $left"
    echo "stray datagrams: $(cat "$work/spray.txt") at two machines from frame $at; $frames equal digests, no box"
    ;;
  reveal)
    # The same game twice at once: plain, and with a guest saying the phrase
    # before its frame 150.
    hosts=" 0 3 "
    for i in 0 1 2; do start "$i" 3000 cross4.stg "$port" 3 "# nothing said"; done
    start 3 3000 cross4.stg $((port + 2)) 3 "# nothing said"
    start 4 3000 cross4.stg $((port + 2)) 3 "150 say Ring no bells."
    start 5 3000 cross4.stg $((port + 2)) 3 "# nothing said"
    wait_all
    same_digests 3000 0 1 2
    same_digests 3000 3 4 5
    # The sayer plays player seat + 1; its last beat before the line is the
    # last frame below 150 whose sum with that is a multiple of 7.
    seat=$(sed -nE 's/^setup [0-9a-f]+ seat ([0-9]+)$/\1/p' "$work/p4.txt")
    beat=149
    while (((beat + seat + 1) % 7 != 0)); do beat=$((beat - 1)); done
    first=$( (diff <(digests "$work/p0.txt" 3000) <(digests "$work/p3.txt" 3000) || true) | sed -nE '1s/^([0-9]+).*/\1/p')
    [[ $first == $((beat + 13)) ]] ||
      fail "the game with the phrase parts from the plain one on frame ${first:-none}, not $((beat + 13))"
    for i in 3 5; do grep -aqF 'guest> Ring no bells.' "$work/p$i.txt" || fail "p$i never showed the line"; done
    echo "reveal: said before frame 150 by seat $seat, the map was revealed on frame $first on all three machines;" \
      "3000 equal digests"
    ;;
  kill)
    victim=${4:?guest or host}
    for i in 0 1 2; do start "$i" 8000 cross4.stg "$port" 3; done
    # Well into the game, then without a word.
    wait_frames 0 300
    if [[ $victim == host ]]; then dead=0 survivors=(1 2) name=host; else dead=2 survivors=(0 1) name=guest; fi
    killed=$(date +%s%3N)
    kill -9 "${pids[$dead]}"
    for s in "${survivors[@]}"; do wait "${pids[$s]}" || { cat "$work/p$s.err"; fail "p$s failed"; }; done
    pids=()
    never_gave_up "${survivors[@]}"
    no_boxes "${survivors[@]}"
    for s in "${survivors[@]}"; do
      line=$(grep -aE "^frame [0-9]+ at [0-9]+: $name " "$work/p$s.txt" | head -1 || true)
      [[ -n $line ]] || fail "p$s never showed that the $name left"
      at=$(sed -E 's/^frame [0-9]+ at ([0-9]+):.*/\1/' <<<"$line")
      ((at - killed <= 10000 * slowdown)) || fail "p$s noticed after $((at - killed)) ms"
      echo "p$s noticed the $name gone after $((at - killed)) ms"
    done
    same_digests 8000 "${survivors[@]}"
    ;;
  freeze)
    alone=" 2 "
    for i in 0 1 2; do start "$i" 8000 cross4.stg "$port" 3; done
    wait_frames 2 300
    kill -STOP "${pids[2]}"
    # Longer than the others wait for a silent peer.
    sleep 8
    resumed=$(date +%s%3N)
    kill -CONT "${pids[2]}"
    wait_all
    never_gave_up 0 1
    no_boxes 0 1
    for s in 0 1; do grep -aqE '^frame [0-9]+ at [0-9]+: guest ' "$work/p$s.txt" || fail "p$s never showed it left"; done
    same_digests 8000 0 1
    # Running again, the frozen guest sees the others gone at once and says
    # so (they left together: the status line shows the last), then leaves
    # the network game as a lost session.
    line=$(grep -aE "^frame [0-9]+ at [0-9]+: (host|guest) " "$work/p2.txt" | head -n 1 || true)
    [[ -n $line ]] || fail "the frozen guest never showed a leaving"
    read -r shown at < <(sed -E 's/^frame ([0-9]+) at ([0-9]+):.*/\1 \2/' <<<"$line")
    ((at - resumed < 1000 * slowdown)) || fail "the frozen guest showed the leaving $((at - resumed)) ms after it ran again"
    left=$(sed -nE 's/^frame ([0-9]+) left the network game$/\1/p' "$work/p2.txt")
    [[ -n $left ]] || fail "the frozen guest never left the network game"
    ((left - shown <= 3)) || fail "the frozen guest played $((left - shown)) frames between the leaving and its own"
    grep -aqxF 'box: Send / Session Lost' "$work/p2.err" || fail "the frozen guest did not say the session was lost"
    echo "frozen guest: the others played on; running again it showed the leaving after $((at - resumed)) ms" \
      "and left the network game on frame $left"
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
