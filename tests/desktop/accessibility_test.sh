#!/usr/bin/env bash
# Installs the program into a scratch prefix and starts it with an accessibility bus of its own,
# then checks through AT-SPI, as a screen reader sees the window, that every control is named, a
# list row tells its meaning, and the list and buttons can be worked from there.
#   accessibility_test.sh BUILD_DIR
set -euo pipefail
# A private session bus, so the accessibility bus and its registry serve this test alone.
if [[ -z "${GRYMKA_A11Y_PRIVATE_BUS:-}" ]]; then
    GRYMKA_A11Y_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
source "$here/../../scripts/x-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=
program_pid=
# Ending what is already gone is no failure: only the checks decide the test's result.
cleanup() {
    if [[ -n "$program_pid" ]]; then kill "$program_pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n "$scratch" ]]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT
scratch=$(mktemp -d)
# A data folder of the test's own: the rows checked below are the dictionary's alone, whatever
# own entries the tester keeps, and those stay as they are.
export XDG_DATA_HOME="$scratch/data"
x_session_start

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
printf ':-)##uśmiech\n¯\\_(ツ)_/¯##wzruszenie ramion: nie wiem, trudno\n:-(##smutek\n' \
    >"$scratch/prefix/lib/grymka/grymy.dat"

# The private session bus starts the accessibility bus when first asked for its address (a
# launcher of our own would race that one for the bus name, and the loser quits), and ends it
# with the session.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

# Qt talks to the accessibility bus only when asked to; a screen reader asks through the same
# setting that these variables force on.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$scratch/prefix/bin/grymka" &
program_pid=$!
x_wait_window 'Grymka \+\+' 30 >/dev/null || fail "the main window never appeared"

# Debian's pyatspi belongs to Debian's Python, whatever python3 comes first on PATH.
timeout 60 /usr/bin/python3 "$here/accessibility_check.py" "$program_pid" ||
    fail "the AT-SPI check failed"

# The check pressed Koniec through AT-SPI.
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "Koniec pressed through AT-SPI did not end the program"
code=0; wait "$program_pid" || code=$?
program_pid=
[[ $code -eq 0 ]] || fail "the program ended with code $code"
echo "ok: Koniec pressed through AT-SPI ends the program with code 0"
