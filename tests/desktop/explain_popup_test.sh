#!/usr/bin/env bash
# The explanation popup as a user meets it: installed into a scratch prefix, in a private X server
# with a window manager and an accessibility bus of its own. A selection set with xclip and
# another text on the clipboard; grymka --wyjasnij-zaznaczenie shows the selection's emoticons
# (read through AT-SPI: nothing of a time or a link), Tab shows the clipboard's, Enter copies the
# selected emoticon and ends the program, and the clipboard still holds it afterwards; then
# grymka --wyjasnij-schowek, Tab, and Esc, which ends it copying nothing.
#   explain_popup_test.sh BUILD_DIR [SCREENSHOT]
set -euo pipefail
if [[ -z "${GRYMKA_A11Y_PRIVATE_BUS:-}" ]]; then
    GRYMKA_A11Y_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
screenshot=${2:-$build/explain-popup.png}
source "$here/../../scripts/x-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=
pid=
window=
cleanup() {
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n "$scratch" ]]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT
scratch=$(mktemp -d)
export XDG_DATA_HOME="$scratch/data"
x_session_start

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cat >"$scratch/prefix/lib/grymka/grymy.dat" <<'DICTIONARY'
:-) ## uśmiech
:-( ## smutek
;-) ## mrugnięcie: żartuję
:P ## język
:3 ## kocia buźka
xD ## śmiech do łez
😂 ## płacz ze śmiechu
DICTIONARY
selection='[21:04] <ola> Hej :) o 12:30 https://x.pl/a:P/b:3 xD 😂😂 :-)'
clipboard='no nie wiem :-( ;-)'
selection_rows=(':-)=uśmiech' 'xD=śmiech do łez' '😂=płacz ze śmiechu')
clipboard_rows=(':-(=smutek' ';-)=mrugnięcie: żartuję')

for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

# xclip stays behind as the selection's owner until another program takes it.
set_texts() {
    printf '%s' "$selection" | xclip -selection primary
    printf '%s' "$clipboard" | xclip -selection clipboard
}
read_clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Starts the popup with OPTION (its process in pid) and waits until its window (in window) has
# the keyboard focus.
start_popup() {
    xdotool mousemove 200 150
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$scratch/prefix/bin/grymka" "$1" \
        >>"$scratch/program.log" 2>&1 &
    pid=$!
    window=$(x_wait_window 'Grymka \+\+: wyjaśnienie' 30) || fail "$1: no popup appeared"
    for _ in $(seq 100); do
        [[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]] && break
        sleep 0.1
    done
    [[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]] || fail "$1: the popup has no focus"
}
check_rows() {
    timeout 60 /usr/bin/python3 "$here/explain_popup_check.py" "$pid" "$@" ||
        fail "the popup's rows as AT-SPI reads them"
}
wait_ended() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "$1 did not end the program"
    local code=0
    wait "$pid" || code=$?
    pid=
    [[ $code -eq 0 ]] || fail "the program ended with code $code"
}

set_texts
start_popup --wyjasnij-zaznaczenie
check_rows Zaznaczenie "${selection_rows[@]}"
read -r left top _ < <(x_frame_geometry "$window" || true)
[[ $left -ge 200 && $left -le 210 && $top -ge 150 && $top -le 160 ]] ||
    fail "the popup stands at $left,$top, not at the mouse pointer (200,150)"
x_shoot "$window" "$screenshot" || fail "no picture of the popup"
echo "ok: the selection's emoticons at the mouse pointer; picture in $screenshot"
xdotool key Tab
check_rows Schowek "${clipboard_rows[@]}"
xdotool key Tab
check_rows Zaznaczenie "${selection_rows[@]}"
xdotool key Down Return
wait_ended Enter
# The program has ended; what it copied is still there (held by grymka-copy).
for _ in $(seq 50); do [[ $(read_clipboard) == xD ]] && break; sleep 0.1; done
[[ $(read_clipboard) == xD ]] || fail "after Enter the clipboard holds '$(read_clipboard)', not xD"
echo "ok: Tab switches to the clipboard and back; Enter copied xD, which outlived the program"

set_texts
start_popup --wyjasnij-schowek
check_rows Schowek "${clipboard_rows[@]}"
xdotool key Tab
check_rows Zaznaczenie "${selection_rows[@]}"
xdotool key Escape
wait_ended Esc
[[ $(read_clipboard) == "$clipboard" ]] || fail "Esc changed the clipboard to '$(read_clipboard)'"
echo "ok: --wyjasnij-schowek lists the clipboard's emoticons, Tab the selection's; Esc closes"
