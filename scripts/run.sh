#!/usr/bin/env bash
# Starts Grymka ++ from the build folder. Without a display it runs the program in a private
# X server, saves a screenshot of the main window and ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program="$build/app/grymka"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$program"
fi

source scripts/x-session.sh
trap x_session_stop EXIT
x_session_start
"$program" &
pid=$!
if ! window=$(x_wait_window 'Grymka \+\+' 30); then
    echo "The main window did not appear." >&2
    kill "$pid" 2>/dev/null || true
    exit 1
fi
sleep 1  # let the first frame paint
shot="$build/grymka.png"
import -window "$window" -frame "$shot" 2>/dev/null || import -window root "$shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "No display here, so Grymka ++ ran in a private X server. Screenshot: $(realpath "$shot")"
