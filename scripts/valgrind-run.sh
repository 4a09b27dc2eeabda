#!/usr/bin/env bash
# Runs the built program under valgrind's memcheck in a private X server: start, filter with
# ":-", open and close the About dialog, end with Koniec. Fails on any memory error or definite
# leak that is not suppressed in tests/valgrind.supp (system libraries only).
#   scripts/valgrind-run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BUILD_DIR is the caller's, the default the checkout's.
build=$(realpath "${1:-$root/build}")
cd "$root"
program="$build/app/grymka"   # runs on the copy of the bundled grymy.dat beside it
source scripts/x-session.sh

scratch=
pid=
cleanup() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n $scratch ]]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT
fail() {
    echo "valgrind-run: FAIL: $*" >&2
    cat "$scratch"/memcheck.* >&2 2>/dev/null || true
    exit 1
}
scratch=$(mktemp -d)
# A data folder of the run's own: the user's own entries are neither read nor changed.
export XDG_DATA_HOME="$scratch/data"

x_session_start
started=$(date +%s)
# A process forked by a system library (libdbus starting its session bus helper) is not ours:
# its reports are left out.
valgrind --tool=memcheck --error-exitcode=99 --child-silent-after-fork=yes \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --num-callers=40 --suppressions=tests/valgrind.supp \
    --log-file="$scratch/memcheck.%p" "$program" &
pid=$!

window=$(x_wait_window 'Grymka \+\+' 180) || fail "the main window never appeared"
echo "valgrind-run: the main window is up"

# Press a button of the main window (coordinates of its centre) until the window named
# `expect` is there; the first click may come before the window takes input.
press() {
    x_repeat_until_window "$3" 10 xdotool mousemove --window "$window" "$1" "$2" click 1
}
filter=$(press 184 28 'Filtr') || fail "Filtr opened no prompt"
xdotool windowactivate --sync "$filter" type --delay 50 ':-' 2>/dev/null || true
x_repeat_until_gone "$filter" 5 xdotool windowactivate --sync "$filter" key Return ||
    fail "the filter prompt did not close"
echo "valgrind-run: filtered with \":-\""

about=$(press 184 92 'O programie \.\.\.') || fail "O programie opened no dialog"
x_repeat_until_gone "$about" 5 xdotool windowactivate --sync "$about" key Return ||
    fail "the About dialog did not close"
echo "valgrind-run: opened and closed the About dialog"

x_repeat_until_exit "$pid" 10 xdotool mousemove --window "$window" 184 124 click 1 ||
    fail "Koniec did not end the program"
code=0
wait "$pid" || code=$?
seconds=$(( $(date +%s) - started ))
[[ $code -ne 99 ]] || fail "memcheck found errors"
[[ $code -eq 0 ]] || fail "the program ended with code $code"
grep -h "ERROR SUMMARY" "$scratch"/memcheck.*
echo "valgrind-run: no memory errors and no definite leaks of ours (${seconds} s)"
