#!/usr/bin/env bash
# The real program in a private X server draws an emoji row in colour: the row with 😂 holds
# yellow-orange pixels in a screenshot of the window.
#   emoji_colour_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"
scratch=$(mktemp -d)
pid=
cleanup() {
    if [[ -n "$pid" ]]; then kill -9 "$pid" 2>/dev/null || true; fi
    x_session_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The program reads grymy.dat beside itself: a copy in a folder of its own.
cp "$build/app/grymka" "$scratch/"
printf ':-)##uśmiech\n😂##śmiech do łez\n' >"$scratch/grymy.dat"

x_session_start
"$scratch/grymka" &
pid=$!
main=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window did not appear"
sleep 1
import -window "$main" "$scratch/window.png"

# The list stands at 8,16 and is 121 wide; its second row lies within 20 pixels below the first.
rows=$(convert "$scratch/window.png" -crop 121x60+8+16 +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 + 0 > 180 && $4 + 0 > 100 && $5 + 0 < 90 { n++ } END { print n + 0 }')
echo "yellow-orange pixels in the list: $rows"
[[ $rows -ge 10 ]] || fail "the emoji row is not drawn in colour"
