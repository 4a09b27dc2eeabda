#!/usr/bin/env bash
# Takes the README's screenshots from the real program in a private X server with a window
# manager: the main window at start, after the filter ":-" (first row selected, its meaning
# shown), the About dialog, the filter "😂" and "Wyjaśnij tekst ze schowka" on a chat message;
# then, started again with a few own entries, the list with them first and "Dodaj grymkę...".
#   scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs}
program="$build/app/grymka"
source scripts/x-session.sh
fail() { echo "screenshots: $*" >&2; exit 1; }

# The user's own entries come from a folder of ours, empty at first: the screenshots never show
# whatever the person running this keeps in their own file.
data=$(mktemp -d)
export XDG_DATA_HOME=$data
x_session_start
"$program" &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; x_session_stop; rm -rf "$data"; }
trap stop EXIT

# Window ids, for the frame that import -frame takes along with the window.
main=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window did not appear"
shoot() {  # shoot WINDOW FILE: the window with its title bar, once it has painted
    sleep 1
    import -window "$1" -frame "$2"
    echo "saved $2"
}
click() {  # click X Y inside the main window, once it takes input again
    xdotool windowactivate --sync "$main" mousemove --window "$main" "$1" "$2" click 1
}
mkdir -p "$out"
shoot "$main" "$out/screenshot-main.png"

# Filtr: the input box, then the text and Enter; a screenshot when a file is named.
filter() {  # filter TEXT [FILE]
    click 184 28
    prompt=$(x_wait_window 'Filtr' 20) || fail "the filter prompt did not appear"
    xdotool windowactivate --sync "$prompt"
    xdotool key ctrl+a BackSpace
    [[ -z "$1" ]] || xdotool type --delay 50 "$1"
    xdotool key Return
    x_wait_gone "$prompt" 5 || true
    [[ -z "${2:-}" ]] || shoot "$main" "$2"
}
filter ':-' "$out/screenshot-filter.png"
filter '😂' "$out/screenshot-emoji-filter.png"

# Wyjaśnij tekst ze schowka on a chat message, from the list's menu (the Menu key; the third
# command after the two copy commands). The whole list first, so the first row is selected.
filter ''
printf '[21:04] <ola> Hej :) widziałaś? https://youtu.be/dQw4w9WgXcQ 😂😂 jutro o 8:00 ❤️ 👍🏽 ;-) 🫱🏻‍🫲🏼 🇵🇱' | xclip -selection clipboard
xdotool windowactivate --sync "$main" key Menu
sleep 0.5
xdotool key Down Down Down Return
sleep 0.5
shoot "$main" "$out/screenshot-explain.png"

# O programie: the About dialog, closed with Esc.
click 184 92
about=$(x_wait_window 'O programie \.\.\.' 20) || fail "the About dialog did not appear"
shoot "$about" "$out/screenshot-about.png"
xdotool windowactivate --sync "$about" key Escape

# Własne grymki: the program again, with three own entries; Down selects the first, Insert opens
# the dialog, filled in but not confirmed.
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
x_wait_gone "$main" 5 || true
mkdir -p "$data/grymka"
printf '%s\n' '# Moje grymki' '\o/ ## hurra, udało się' ':-) ## mój uśmiech: wszystko gra' \
    '(>_<) ## ała, zabolało' >"$data/grymka/grymy.dat"
"$program" &
pid=$!
main=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window did not appear again"
xdotool windowactivate --sync "$main" key Down
shoot "$main" "$out/screenshot-own.png"
xdotool windowactivate --sync "$main" key Insert
add=$(x_wait_window 'Dodaj grymkę' 20) || fail "Insert opened no dialog"
xdotool windowactivate --sync "$add"
xdotool type --delay 50 'o_O'
xdotool key Tab
xdotool type --delay 50 'zdziwienie: serio?'
shoot "$add" "$out/screenshot-own-add.png"
xdotool windowactivate --sync "$add" key Escape
