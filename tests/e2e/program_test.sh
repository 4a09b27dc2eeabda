#!/usr/bin/env bash
# Installs the built program into a scratch prefix and runs it from there in a private X server
# with a window manager, started the way the installed menu entry starts it: once with a
# dictionary, once without.
#   program_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"

scratch=
pid=
# A program still running after a failed step is ended, so the session's wait cannot hang.
cleanup() {
    if [[ -n "$pid" ]]; then kill -9 "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n "$scratch" ]]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
# A data folder of the test's own: the tester's own entries are neither shown nor changed.
export XDG_DATA_HOME="$scratch/data"

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
program="$scratch/prefix/bin/grymka"   # a link into the program's own folder
folder="$scratch/prefix/lib/grymka"
[[ -L "$program" && -x "$folder/grymka" && -f "$folder/grymy.dat" ]] || fail "install layout"
printf ':-)##uśmiech\n:-(##smutek\n' >"$folder/grymy.dat"

# The menu entry names the program on the PATH and an icon in every hicolor size.
entry="$scratch/prefix/share/applications/example.grymka.Grymka.desktop"
[[ -f "$entry" ]] || fail "no menu entry installed"
# Every Exec= line, the entry's own and its actions' (the explanation popup), starts it.
icon=$(sed -n 's/^Icon=//p' "$entry")
while read -r command_line; do
    [[ $(PATH="$scratch/prefix/bin" command -v "${command_line%% *}") == "$program" ]] ||
        fail "Exec=$command_line does not start $program"
done < <(sed -n 's/^Exec=//p' "$entry")
command_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$entry")
[[ $command_line == grymka ]] || fail "the menu entry runs '$command_line', not the window"
for size in 16 24 32 48 64 128 256; do
    png="$scratch/prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [[ $(identify -format '%wx%h' "$png" 2>/dev/null) == "${size}x${size}" ]] ||
        fail "no ${size}x${size} icon '$icon'"
done
echo "ok: menu entry runs '$command_line' from the PATH, icon '$icon' in 7 sizes"

# How far the centre of a window's frame (the client area widened by the frame extents the
# window manager reports) stands from the centre of the screen's work area: "dx dy" in half
# pixels, so that odd sizes stay whole numbers.
frame_offset() {
    local frame x y w h ax ay aw ah
    frame=$(x_frame_geometry "$1") || return 1
    read -r x y w h <<<"$frame"
    read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    [[ -n "$ah" ]] || return 1
    echo $((2 * x + w - 2 * ax - aw)) $((2 * y + h - 2 * ay - ah))
}

# Waits up to 5 seconds for the window's frame to stand centred within 2 pixels; says how far
# off it stands either way.
check_centred() {
    local id=$1 name=$2 offset=
    for _ in $(seq 50); do
        offset=$(frame_offset "$id") || offset=
        if [[ -n "$offset" ]]; then
            read -r dx dy <<<"$offset"
            ((dx * dx <= 16 && dy * dy <= 16)) && break
        fi
        sleep 0.1
    done
    [[ -n "$offset" ]] || fail "$name: no frame extents or work area to measure"
    local shown
    shown=$(awk -v dx="$dx" -v dy="$dy" 'BEGIN {printf "%+.1f, %+.1f", dx / 2, dy / 2}')
    ((dx * dx <= 16 && dy * dy <= 16)) || fail "$name: frame centre off by ($shown) px"
    echo "ok: $name: frame centred on the work area, off by ($shown) px"
}

x_session_start

# 1. With a dictionary: a window titled exactly "Grymka ++"; Koniec ends it with code 0.
PATH="$scratch/prefix/bin:$PATH" $command_line 2>"$scratch/stderr" &
pid=$!
window=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window never appeared"
title=$(xprop -id "$window" _NET_WM_NAME)
[[ "$title" == '_NET_WM_NAME(UTF8_STRING) = "Grymka ++"' ]] || fail "title bar says: $title"
check_centred "$window" "main window"
# The About dialog is centred at every opening, wherever the main window stands.
for opening in 1 2; do
    xdotool mousemove --window "$window" 184 92 click 1
    about=$(x_wait_window 'O programie \.\.\.' 30) || fail "O programie opened no dialog"
    check_centred "$about" "About dialog, opening $opening"
    x_repeat_until_gone "$about" 5 xdotool windowactivate --sync "$about" key Escape ||
        fail "About dialog, opening $opening: Escape did not close it"
    xdotool windowmove --sync "$window" 20 30
done
# Click the Koniec button; on a loaded machine the first click may come before the window
# takes input, so click again while the program is still there.
x_repeat_until_exit "$pid" 2 xdotool mousemove --window "$window" 184 124 click 1 ||
    fail "Koniec did not end the program"
code=0; wait "$pid" || code=$?
[[ $code -eq 0 ]] || fail "Koniec ended the program with code $code"
echo "ok: window 'Grymka ++' from the installed program; Koniec exits 0"

# 2. Without a dictionary: one error box titled "Grymka", never the main window, code != 0.
rm "$folder/grymy.dat"
"$program" 2>"$scratch/stderr" &
pid=$!
box=$(x_wait_window 'Grymka' 30) || fail "no error box"
xdotool search --name '^Grymka \+\+$' >/dev/null 2>&1 && fail "the main window was shown"
grep -q "grymy.dat" "$scratch/stderr" || fail "stderr does not name the file: $(cat "$scratch/stderr")"
grep -q "plik nie istnieje" "$scratch/stderr" || fail "stderr does not say the problem"
if ! x_repeat_until_exit "$pid" 2 xdotool windowactivate --sync "$box" key Return; then
    # Tell a lost key (the box still up) from a program that hangs on its way out.
    shown=no
    xdotool search --name '^Grymka$' >/dev/null 2>&1 && shown=yes
    waits=
    for task in /proc/"$pid"/task/*; do
        waits+=" $(cat "$task/comm" 2>/dev/null):$(cat "$task/wchan" 2>/dev/null)"
    done
    fail "the program did not end after the error box (box still shown: $shown;" \
        "threads waiting in:$waits)"
fi
code=0; wait "$pid" || code=$?
[[ $code -ne 0 ]] || fail "a missing dictionary ended with code 0"
echo "ok: missing dictionary: error box, no main window, exit code $code"
