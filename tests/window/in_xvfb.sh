# Sourced first by every window test: the test runs again inside an Xvfb of
# its own (scripts/with-xvfb), on a display no other test shares.
# XVFB_EXTRA adds server options.
if [[ -z "${WINDOW_TEST_INNER:-}" ]]; then
  export WINDOW_TEST_INNER=1
  # shellcheck disable=SC2086
  exec "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with-xvfb" -screen 0 640x480x24 ${XVFB_EXTRA:-} -- "$0" "$@"
fi
