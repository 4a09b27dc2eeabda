#!/usr/bin/env bash
# Own entries in the installed program, by keys only, in a private X server with a window
# manager: the program runs from a prefix it cannot write (as an unprivileged user when the
# test runs as root), with HOME a fresh folder whose path has a space and Polish letters. An
# entry added through the window is saved into HOME's own file; started again, the program
# lists it first; the prefix is left as it was installed.
#   own_entries_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"

scratch=
pid=
cleanup() {
    if [[ -n "$pid" ]]; then kill -9 "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ -n "$scratch" ]]; then
        chmod -R u+w "$scratch" 2>/dev/null || true
        rm -rf "$scratch"
    fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
printf ':-)##uśmiech\n:-(##smutek\n' >"$prefix/lib/grymka/grymy.dat"
home="$scratch/dom Żółwia Łukasza"
mkdir -p "$home"
own="$home/.local/share/grymka/grymy.dat"
chmod -R a-w "$prefix"
touch "$scratch/installed"

# The sanitizers' suppression files named in their options, copied into the scratch folder: the
# checkout they come from may be one that only its owner can read.
sanitizer_files_readable() {
    local name option copy
    local -a options
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [[ ${!name:-} == *suppressions=* ]] || continue
        IFS=: read -ra options <<<"${!name}"
        for option in "${!options[@]}"; do
            [[ ${options[option]} == suppressions=* ]] || continue
            copy="$scratch/$name.supp"
            cp "${options[option]#suppressions=}" "$copy"
            chmod 644 "$copy"
            options[option]="suppressions=$copy"
        done
        export "$name=$(IFS=:; echo "${options[*]}")"
    done
}

# Root writes wherever it likes: the program then runs as nobody, for whom the prefix is
# read-only indeed and HOME is its own. What it is handed must lie where nobody can read it.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    chmod 755 "$scratch"
    chown -R nobody: "$home"
    sanitizer_files_readable
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
start() {
    env -u XDG_DATA_HOME -u XDG_RUNTIME_DIR HOME="$home" "${as_user[@]}" "$prefix/bin/grymka" 2>>"$scratch/stderr" &
    pid=$!
    window=$(x_wait_window 'Grymka \+\+' 30) || fail "the main window never appeared"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
}
# Alt+F4: the window manager closes the window, which ends the program.
stop() {
    x_repeat_until_exit "$pid" 2 xdotool windowactivate --sync "$window" key alt+F4 ||
        fail "Alt+F4 did not end the program"
    code=0; wait "$pid" || code=$?
    pid=
    [[ $code -eq 0 ]] || fail "the program ended with code $code: $(cat "$scratch/stderr")"
}

x_session_start

# 1. Insert in the list, the entry typed into the dialog, Enter. The window may take keys a
# moment after it is shown: Insert until the dialog opens (the dialog ignores a second one).
start
[[ ! -e "$own" ]] || fail "the own file exists before anything was added"
dialog=$(x_repeat_until_window 'Dodaj grymkę' 10 xdotool key Insert) || fail "Insert opened no dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 40 '\o/'
xdotool key Tab
# The Polish letters come by Ctrl+V: xdotool types a letter that no key holds by mapping it
# onto a spare key for a moment, and a busy program may read the key after the map changed back.
printf '%s' 'hurra, zażółć gęślą jaźń' | xclip -selection clipboard
xdotool key ctrl+v
xdotool key Return
x_wait_gone "$dialog" 5 || fail "the dialog stayed open"
# The window saves once the dialog has gone; the new file takes the old one's place at once.
for _ in $(seq 100); do
    [[ -f "$own" ]] && break
    sleep 0.1
done
[[ -f "$own" ]] || fail "no own file at $own"
grep -qxF '\o/ ## hurra, zażółć gęślą jaźń' "$own" || fail "the own file holds: $(cat "$own")"
echo "ok: the entry added by keys is saved in $own"
stop

# 2. Started again: the entry is the first row (Down selects it while nothing is selected,
# Ctrl+C copies its emoticon), pressed until something new is on the clipboard.
start
printf '%s' 'nic' | xclip -selection clipboard
copied=nic
for _ in $(seq 3); do
    xdotool key Down ctrl+c
    for _ in $(seq 100); do
        copied=$(xclip -o -selection clipboard 2>/dev/null || true)
        [[ -n "$copied" && "$copied" != nic ]] && break 2
        sleep 0.1
    done
done
[[ "$copied" == '\o/' ]] || fail "the first row is '$copied', not the own entry"
echo "ok: started again, the own entry is the first row"
stop

changed=$(find "$prefix" -newer "$scratch/installed" | head -n5)
[[ -z "$changed" ]] || fail "the program wrote into its prefix: $changed"
echo "ok: nothing in the prefix changed"
