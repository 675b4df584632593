# Sourced by the process tests: a scratch folder (kept with KEEP=1), the
# machines they start, listed in pids, all killed when the test ends,
# reserve_ports for loopback ports of their own, fail and wait_for, and
# `slowdown` to stretch their deadlines where the programs run slower
# (TOVAN_TEST_SLOWDOWN, set for the sanitizer build).
# shellcheck source=tests/net/ports.sh
source "$(dirname "${BASH_SOURCE[0]}")/ports.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
slowdown=${TOVAN_TEST_SLOWDOWN:-1}

fail() {
  echo "$*"
  exit 1
}

# Until the line shows in the file, while the process lives; 30 s at most
# (times the slowdown).
wait_for() { # file pattern pid
  for _ in $(seq $((600 * slowdown))); do
    grep -aqE "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || break
    sleep 0.05
  done
  cat "$1"
  fail "no '$2' in $(basename "$1")"
}
