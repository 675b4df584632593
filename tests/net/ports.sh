# Sourced by tests that play over the loopback address, for ports no other
# test on the machine uses:
#   reserve_ports COUNT [NAME]
# sets NAME (default `port`) to the first of COUNT consecutive UDP ports
# that nothing is bound to, and holds them until this shell and every
# process it started have ended. Ports come in blocks of ten below the
# kernel's ephemeral range, so no joining machine's own port lands on one;
# a block is held by a lock on its file in /tmp/tovan-ports, which every
# checkout and build on the machine shares. A game's host takes its port P
# and answers searches on P + 1: two ports a game.
reserve_ports() {
  local count=${1:?how many ports} name=${2:-port}
  local dir=/tmp/tovan-ports blocks=$(((count + 9) / 10)) ephemeral
  read -r ephemeral _ </proc/sys/net/ipv4/ip_local_port_range
  # From 20000 up to the ephemeral range, and short of 29400, where tests
  # of older checkouts took fixed ports.
  local first=2000 last=$(((ephemeral < 29400 ? ephemeral : 29400) / 10 - blocks))
  ((last > first)) || { echo "reserve_ports: no room below the ephemeral ports ($ephemeral)" >&2; return 1; }
  mkdir -p "$dir" && chmod 1777 "$dir" 2>/dev/null || true
  local tries block b fd held locked
  for ((tries = 0; tries < 500; ++tries)); do
    block=$((first + RANDOM % (last - first + 1)))
    held=() locked=0
    for ((b = block; b < block + blocks; ++b)); do
      exec {fd}>>"$dir/$b" || break
      held+=("$fd")
      flock -n "$fd" || break
      locked=$((locked + 1))
    done
    if ((locked == blocks)); then
      local status=0
      ports_unbound $((block * 10)) "$count" || status=$?
      if ((status == 0)); then
        printf -v "$name" %d $((block * 10))
        return 0
      fi
      ((status == 3)) || { echo "reserve_ports: python3 could not look at the ports" >&2; return 1; }
    fi
    for fd in "${held[@]}"; do exec {fd}>&-; done
  done
  echo "reserve_ports: no $count free ports" >&2
  return 1
}

# ports_unbound FIRST COUNT: nothing on the machine has one of the UDP
# ports (exit code 3 when something has).
ports_unbound() {
  python3 - "$1" "$2" <<'PY'
import socket, sys
first, count = int(sys.argv[1]), int(sys.argv[2])
held = []
try:
    for port in range(first, first + count):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        held.append(s)
        s.bind(("0.0.0.0", port))
except OSError:
    sys.exit(3)
PY
}
