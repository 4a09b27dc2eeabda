#!/usr/bin/env bash
# scripts/x-session.sh when the window manager never takes the screen (it ends at once, or hangs):
# x_session_start fails and says so with openbox's own words, and x_session_stop still ends
# what it started. Later frame and focus checks would otherwise fail with no cause given.
set -euo pipefail
source "$(dirname "$0")/../../scripts/x-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

stubs=
cleanup() {
    x_session_stop
    if [[ -n $stubs ]]; then rm -rf "$stubs"; fi
}
trap cleanup EXIT
stubs=$(mktemp -d)

for case in 'exit 1' 'exec sleep 60'; do
    printf '#!/bin/sh\necho "openbox: no screen here" >&2\n%s\n' "$case" >"$stubs/openbox"
    chmod +x "$stubs/openbox"
    if PATH="$stubs:$PATH" x_session_start 2>"$stubs/stderr"; then
        fail "openbox that does '$case': x_session_start succeeded"
    fi
    if ! grep -q 'openbox did not take the screen' "$stubs/stderr" || ! grep -q 'no screen here' "$stubs/stderr"; then
        fail "openbox that does '$case': the message is: $(cat "$stubs/stderr")"
    fi
    started=("$X_SESSION_XVFB" "$X_SESSION_WM")
    x_session_stop
    for pid in "${started[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then fail "openbox that does '$case': process $pid outlived x_session_stop"; fi
    done
    echo "ok: openbox that does '$case': x_session_start fails and says why; x_session_stop ends the session"
done
