#!/usr/bin/env bash
# The real program in a private X server draws an emoji row in colour: the row with 😂 holds
# yellow-orange pixels in a screenshot of the window. Given a fontconfig file that leaves out the
# colour emoji font, the colour must come from the emoji pictures compiled into the program.
#   emoji_colour_test.sh BUILD_DIR [FONTCONFIG_FILE]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x-session.sh"

# The program reads grymy.dat beside itself: a copy in a folder of its own.
folder=$(mktemp -d)
cp "$1/app/grymka" "$folder/"
printf ':-)##uśmiech\n😂##śmiech do łez\n' >"$folder/grymy.dat"

x_session_start
fonts=()
if [[ -n ${2:-} ]]; then
    fonts=(env "FONTCONFIG_FILE=$2")
fi
"${fonts[@]}" "$folder/grymka" &
trap 'kill -9 $! 2>/dev/null; x_session_stop; rm -rf "$folder"' EXIT
if ! main=$(x_wait_window 'Grymka \+\+' 30); then
    echo "FAIL: the main window did not appear" >&2
    exit 1
fi
sleep 1
import -window "$main" "$folder/window.png"

# The list stands at 8,16 and is 121 wide; its second row lies within 20 pixels below the first.
count=$(convert "$folder/window.png" -crop 121x60+8+16 +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 + 0 > 180 && $4 + 0 > 100 && $5 + 0 < 90 { n++ } END { print n + 0 }')
echo "yellow-orange pixels in the list: $count"
if ((count < 10)); then
    echo "FAIL: the emoji row is not drawn in colour" >&2
    exit 1
fi
