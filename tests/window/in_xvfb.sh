# Sourced first by every window test: the test runs again inside an Xvfb of
# its own (scripts/with-xvfb), on a display no other test shares. The
# server never resets: a reset, when its last client leaves, drops a keymap
# the test loaded, and a program that connects meanwhile may find no
# display (a test starts and ends its programs one after another).
# `slowdown` stretches the tests' deadlines where the programs run slower
# (TOVAN_TEST_SLOWDOWN, set for the sanitizer build).
if [[ -z "${WINDOW_TEST_INNER:-}" ]]; then
  export WINDOW_TEST_INNER=1
  # XVFB_EXTRA adds server options; a later -screen 0 wins.
  # shellcheck disable=SC2086
  exec "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with-xvfb" -screen 0 640x480x24 -noreset ${XVFB_EXTRA:-} -- "$0" "$@"
fi
slowdown=${TOVAN_TEST_SLOWDOWN:-1}
