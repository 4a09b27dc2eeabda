#!/usr/bin/env bash
# Takes the README's screenshots from the real program in a private X server with a window
# manager: the main window at start, after the filter ":-" (first row selected, its meaning
# shown), the About dialog, the filter "😂" and "Wyjaśnij tekst ze schowka" on a chat message;
# then, started again with a few own entries, the list with them first and "Dodaj grymkę...";
# last the explanation popup on a selected chat line.
# Each picture is taken once what was asked for shows and the window has stopped changing.
#   scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Relative folders are the caller's, the defaults the checkout's.
build=$(realpath -m "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs}")
cd "$root"
program="$build/app/grymka"
source scripts/x-session.sh
fail() { echo "screenshots: $*" >&2; exit 1; }

scratch=
pid=
stop() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n $scratch ]]; then rm -rf "$scratch"; fi
}
trap stop EXIT
scratch=$(mktemp -d)
# The user's own entries come from a folder of ours, empty at first: the screenshots never show
# whatever the person running this keeps in their own file.
data=$scratch/data
export XDG_DATA_HOME=$data
x_session_start
"$program" &
pid=$!

# Window ids, for the frame that the pictures take along with the window.
main=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window did not appear"
shoot() {  # shoot WINDOW FILE: the window with its title bar, once it has painted
    x_shoot "$1" "$2" || fail "no picture for $2"
    echo "saved $2"
}
click() {  # click X Y inside the main window, once it takes input again
    xdotool windowactivate --sync "$main" mousemove --window "$main" "$1" "$2" click 1
}
# What a command does shows in the list (x 8..128, y 16..175), while the face beside it moves
# all the time: list_before keeps the list as it stands, list_changed WHAT waits until it differs.
list_before() { x_client_picture "$main" 8 16 121 160 "$scratch/list-before.ppm"; }
list_changed() {
    for _ in $(seq 100); do
        x_client_picture "$main" 8 16 121 160 "$scratch/list-now.ppm"
        cmp -s "$scratch/list-now.ppm" "$scratch/list-before.ppm" || return 0
        sleep 0.2
    done
    fail "$1 changed nothing in the list"
}
mkdir -p "$out"
shoot "$main" "$out/screenshot-main.png"
list_before

# Filtr: the input box, then the text and Enter; a screenshot when a file is named. The text
# comes by Ctrl+V: xdotool types an emoji by mapping it onto a spare key for a moment, and a busy
# program may read the key after the map changed back (and filter by nothing).
filter() {  # filter TEXT [FILE]
    prompt=$(x_repeat_until_window 'Filtr' 5 click 184 28) || fail "the filter prompt did not appear"
    xdotool windowactivate --sync "$prompt"
    xdotool key ctrl+a BackSpace
    if [[ -n "$1" ]]; then
        printf '%s' "$1" | xclip -selection clipboard
        xdotool key ctrl+v
    fi
    xdotool key Return
    x_wait_gone "$prompt" 5 || fail "the filter prompt stayed open"
    list_changed "the filter '$1'"
    if [[ -n "${2:-}" ]]; then
        shoot "$main" "$2"
    else
        x_shoot "$main" "$scratch/filtered.png" || fail "the window never settled after the filter"
    fi
    list_before
}
filter ':-' "$out/screenshot-filter.png"
filter '😂' "$out/screenshot-emoji-filter.png"

# Wyjaśnij tekst ze schowka on a chat message, from the list's menu (the Menu key; the third
# command after the two copy commands). The whole list first, so the first row is selected.
filter ''
printf '[21:04] <ola> Hej :) widziałaś? https://youtu.be/dQw4w9WgXcQ 😂😂 jutro o 8:00 ❤️ 👍🏽 ;-) 🫱🏻‍🫲🏼 🇵🇱' | xclip -selection clipboard
xdotool windowactivate --sync "$main" key Menu
menu=$(x_wait_popup "$pid" 20) || fail "the Menu key opened no menu"
xdotool key Down Down Down Return
x_wait_gone "$menu" 5 || fail "the menu stayed open"
list_changed "Wyjaśnij tekst ze schowka"
shoot "$main" "$out/screenshot-explain.png"

# O programie: the About dialog, closed with Esc.
about=$(x_repeat_until_window 'O programie \.\.\.' 5 click 184 92) || fail "the About dialog did not appear"
shoot "$about" "$out/screenshot-about.png"
x_repeat_until_gone "$about" 5 xdotool windowactivate --sync "$about" key Escape ||
    fail "the About dialog stayed open"

# Własne grymki: the program again, with three own entries; Down selects the first, Insert opens
# the dialog, filled in but not confirmed.
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
x_wait_gone "$main" 5 || true
mkdir -p "$data/grymka"
printf '%s\n' '# Moje grymki' '\o/ ## hurra, udało się' ':-) ## mój uśmiech: wszystko gra' \
    '(>_<) ## ała, zabolało' >"$data/grymka/grymy.dat"
"$program" &
pid=$!
main=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window did not appear again"
x_shoot "$main" "$scratch/own-start.png" || fail "the main window never painted"
list_before
xdotool windowactivate --sync "$main" key Down
list_changed "Down"
shoot "$main" "$out/screenshot-own.png"
add=$(x_repeat_until_window 'Dodaj grymkę' 5 xdotool windowactivate --sync "$main" key Insert) ||
    fail "Insert opened no dialog"
xdotool windowactivate --sync "$add"
x_shoot "$add" "$scratch/add-empty.png" || fail "the dialog never painted"
xdotool type --delay 50 'o_O'
xdotool key Tab
xdotool type --delay 50 'zdziwienie: serio?'
x_shoot "$add" "$out/screenshot-own-add.png" changed || fail "the typed text never showed"
echo "saved $out/screenshot-own-add.png"
xdotool windowactivate --sync "$add" key Escape

# The explanation popup: a chat line selected, grymka --wyjasnij-zaznaczenie at the mouse
# pointer; Esc ends it.
x_wait_gone "$add" 5 || true
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
printf '[21:04] <ola> Hej :) widziałaś? https://youtu.be/dQw4w9WgXcQ 😂😂 jutro o 8:00 ❤️ 👍🏽 ;-) xD' |
    xclip -selection primary
xdotool mousemove 300 200
"$program" --wyjasnij-zaznaczenie &
pid=$!
popup=$(x_wait_window 'Grymka \+\+: wyjaśnienie' 30) || fail "the popup did not appear"
shoot "$popup" "$out/screenshot-explain-popup.png"
xdotool key Escape
