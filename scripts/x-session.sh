# Sourced by scripts that need a private X server with a window manager:
#   x_session_start   starts Xvfb and openbox, exports DISPLAY
#   x_session_stop    ends both and waits for them; the caller runs it from its own EXIT trap
#                     (x_session_start sets no trap, so the caller's stays as it is)
#   x_wait_window REGEX [SECONDS]   prints the id of the first window whose whole name matches
#   x_wait_gone WINDOW [SECONDS]    waits until the window is no longer shown
#   x_repeat_until_gone WINDOW SECONDS COMMAND...  presses until a window has gone (below)
#   x_repeat_until_exit PID SECONDS COMMAND...     presses until a process has ended (below)
#   x_frame_geometry WINDOW         prints "x y width height" of the window with its frame

x_session_start() {
    X_SESSION_DIR=$(mktemp -d)
    Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$X_SESSION_DIR/display" 2>"$X_SESSION_DIR/xvfb.log" &
    X_SESSION_XVFB=$!
    for _ in $(seq 100); do
        [[ -s "$X_SESSION_DIR/display" ]] && break
        sleep 0.1
    done
    [[ -s "$X_SESSION_DIR/display" ]] || { echo "Xvfb did not start:" >&2; cat "$X_SESSION_DIR/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$X_SESSION_DIR/display")"
    openbox --sm-disable >"$X_SESSION_DIR/openbox.log" 2>&1 &
    X_SESSION_WM=$!
    # openbox is ready once it has claimed the screen's window manager selection.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}

x_session_stop() {
    # Under set -e a failed kill of a server that already ended would fail the caller's test.
    if [[ -n "${X_SESSION_WM:-}" ]]; then kill "$X_SESSION_WM" 2>/dev/null || true; fi
    if [[ -n "${X_SESSION_XVFB:-}" ]]; then kill "$X_SESSION_XVFB" 2>/dev/null || true; fi
    # Only the session's own processes: a program under test that hangs is the caller's to end.
    if [[ -n "${X_SESSION_WM:-}" ]]; then wait "$X_SESSION_WM" 2>/dev/null || true; fi
    if [[ -n "${X_SESSION_XVFB:-}" ]]; then wait "$X_SESSION_XVFB" 2>/dev/null || true; fi
    if [[ -n "${X_SESSION_DIR:-}" ]]; then rm -rf "$X_SESSION_DIR"; fi
    X_SESSION_WM= X_SESSION_XVFB= X_SESSION_DIR=
}

x_wait_window() {
    local pattern=$1 seconds=${2:-20} id
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "^(${pattern})\$" 2>/dev/null | head -n1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Wine may keep a closed window's X window, unmapped: gone means no longer viewable.
x_wait_gone() {
    local window=$1 seconds=${2:-20}
    for _ in $(seq $((seconds * 10))); do
        xwininfo -id "$window" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    return 1
}

# x_repeat_until_gone WINDOW SECONDS COMMAND...: runs COMMAND (a key, a click) until the window
# is no longer shown, waiting up to SECONDS after each try, ten tries at most. Fails when the
# window stays.
x_repeat_until_gone() {
    local window=$1 seconds=$2
    shift 2
    for _ in $(seq 10); do
        "$@" 2>/dev/null || true
        x_wait_gone "$window" "$seconds" && return 0
    done
    return 1
}

# x_repeat_until_exit PID SECONDS COMMAND...: runs COMMAND (a click, a key) until process PID
# has ended, waiting up to SECONDS after each try, ten tries at most: on a loaded machine the
# first event can come before the window takes input. Fails when the process lives on.
x_repeat_until_exit() {
    local pid=$1 seconds=$2
    shift 2
    for _ in $(seq 10); do
        "$@" 2>/dev/null || true
        for _ in $(seq $((seconds * 10))); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.1
        done
    done
    ! kill -0 "$pid" 2>/dev/null
}

# The window manager's frame around a window is the client area widened by the frame extents
# it reports. Without extents (not yet decorated) the client area alone is printed and the
# status is 1.
x_frame_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}')
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    if [[ -z "$bottom" ]]; then
        echo "$x $y $w $h"
        return 1
    fi
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}
