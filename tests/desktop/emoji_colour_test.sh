#!/usr/bin/env bash
# The real program in a private X server draws an emoji row in colour: the row with 😂 holds
# yellow-orange pixels in a screenshot of the window. Given a fontconfig file that leaves out the
# colour emoji font, the colour must come from the emoji pictures compiled into the program.
#   emoji_colour_test.sh BUILD_DIR [FONTCONFIG_FILE]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

folder=
pid=
cleanup() {
    if [[ -n $pid ]]; then kill -9 "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n $folder ]]; then rm -rf "$folder"; fi
}
trap cleanup EXIT

# The program reads grymy.dat beside itself: a copy in a folder of its own. Its own entries come
# from an empty data folder there, so the tester's own entries never push the emoji row away.
folder=$(mktemp -d)
cp "$1/app/grymka" "$folder/"
printf ':-)##uśmiech\n😂##śmiech do łez\n' >"$folder/grymy.dat"
export XDG_DATA_HOME="$folder/data"

x_session_start
fonts=()
if [[ -n ${2:-} ]]; then
    fonts=(env "FONTCONFIG_FILE=$2")
fi
"${fonts[@]}" "$folder/grymka" &
pid=$!
main=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window did not appear"
x_shoot "$main" "$folder/window.png" || fail "the main window never painted"

# The list stands at 8,16 and is 121 wide; its second row lies within 20 pixels below the first.
x_client_picture "$main" 8 16 121 60 "$folder/list.ppm"
count=$(convert "$folder/list.ppm" txt:- |
    awk -F'[(),]' 'NR > 1 && $3 + 0 > 180 && $4 + 0 > 100 && $5 + 0 < 90 { n++ } END { print n + 0 }')
echo "yellow-orange pixels in the list: $count"
((count >= 10)) || fail "the emoji row is not drawn in colour"
