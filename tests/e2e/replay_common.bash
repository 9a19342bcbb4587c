# The shared start of the tovar-replay scripts (sourced, not run on its own): a fresh $WORK,
# the program as $replay, the play fixtures as $fixtures, and fail.
: "${BIN:?}" "${SRC:?}" "${WORK:?}"
rm -rf "$WORK" && mkdir -p "$WORK"
replay=$BIN/tovar-replay
[ -x "$replay" ] || { echo "FAIL: tovar-replay is not built in $BIN" >&2; exit 1; }
fixtures=$SRC/tests/data/play

fail() { echo "FAIL: $*" >&2; exit 1; }
