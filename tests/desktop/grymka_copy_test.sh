#!/usr/bin/env bash
# grymka-copy, which copies for the desktop search service where no Klipper is on the bus, in a
# private X server: the text it was given is what the clipboard holds, taken literally (Qt's own
# options among them), until another program takes the clipboard, and then it ends.
#   grymka_copy_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"
copy="$build/desktop_search/grymka-copy"
pid=
cleanup() {
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
    x_session_stop
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

x_session_start
clipboard() { xclip -o -selection clipboard 2>/dev/null; }

for text in '¯\_(ツ)_/¯' '-platform' '--' 'wzruszenie ramion: nie wiem, trudno'; do
    "$copy" -- "$text" &
    pid=$!
    for _ in $(seq 100); do
        [[ $(clipboard) == "$text" ]] && break
        sleep 0.1
    done
    [[ $(clipboard) == "$text" ]] || fail "the clipboard holds '$(clipboard)', not '$text'"
    kill -0 "$pid" 2>/dev/null || fail "grymka-copy ended while it held '$text'"
    # Another program takes the clipboard: grymka-copy has nothing more to do.
    printf 'coś innego' | xclip -selection clipboard
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "grymka-copy still runs after another program took the clipboard"
    wait "$pid" || fail "grymka-copy ended with $?"
    pid=
    echo "ok: copied '$text' and let go"
done

"$copy" 'bez separatora' 2>/dev/null && fail "grymka-copy took a text without --"
echo "ok: a call without -- is refused"
