# Sourced first by every window test: the test runs again inside an Xvfb of
# its own, at a display number from a random start rather than the lowest
# free one, which a server of the test before may still be leaving.
# XVFB_EXTRA adds server options.
if [[ -z "${WINDOW_TEST_INNER:-}" ]]; then
  export WINDOW_TEST_INNER=1
  # shellcheck disable=SC2086
  exec xvfb-run -n $((100 + RANDOM % 800)) -a -s "-screen 0 640x480x24 -nolisten tcp ${XVFB_EXTRA:-}" "$0" "$@"
fi
