#!/usr/bin/env bash
# Starts Grymka ++ from the build folder. Without a display it runs the program in a private
# X server, saves a screenshot of the main window and ends it.
# `make run` is the user starting the program: it reads and keeps their own entries where it
# always does.
#   scripts/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BUILD_DIR is the caller's, the default the checkout's.
build=$(realpath -m "${1:-$root/build}")
program="$build/app/grymka"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$program"
fi

source "$root/scripts/x-session.sh"
pid=
stop() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    x_session_stop
}
trap stop EXIT
x_session_start
"$program" &
pid=$!
if ! window=$(x_wait_window 'Grymka \+\+' 30); then
    echo "The main window did not appear." >&2
    exit 1
fi
shot="$build/grymka.png"
x_shoot "$window" "$shot" || import -window root "$shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
echo "No display here, so Grymka ++ ran in a private X server. Screenshot: $shot"
