# shellcheck shell=bash
# Sourced by scripts that need a private X server with a window manager:
#   x_session_start   starts Xvfb and openbox, exports DISPLAY; fails, saying why, unless openbox
#                     has taken the screen
#   x_session_stop    ends both and waits for them; the caller runs it from its own EXIT trap, set
#                     before x_session_start (which sets no trap, so the caller's stays as it is)
#   x_wait_window REGEX [SECONDS]   prints the id of the first window whose whole name matches
#   x_wait_gone WINDOW [SECONDS]    waits until the window is no longer shown
#   x_wait_popup PID [SECONDS]      prints the id of a pop-up (a menu) of process PID once shown
#   x_repeat_until_window REGEX SECONDS COMMAND...  presses until a window opens (below)
#   x_repeat_until_gone WINDOW SECONDS COMMAND...   presses until a window has gone (below)
#   x_repeat_until_exit PID SECONDS COMMAND...      presses until a process has ended (below)
#   x_frame_geometry WINDOW         prints "x y width height" of the window with its frame
#   x_shoot WINDOW FILE [CHANGED]   a picture of the window with its frame, once it has painted
#   x_client_picture WINDOW X Y WIDTH HEIGHT FILE   a part of the window's client area, as shown

x_session_start() {
    X_SESSION_DIR=$(mktemp -d)
    Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$X_SESSION_DIR/display" 2>"$X_SESSION_DIR/xvfb.log" &
    X_SESSION_XVFB=$!
    for _ in $(seq 100); do
        [[ -s "$X_SESSION_DIR/display" ]] && break
        kill -0 "$X_SESSION_XVFB" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s "$X_SESSION_DIR/display" ]] || { echo "Xvfb did not start:" >&2; cat "$X_SESSION_DIR/xvfb.log" >&2; return 1; }
    DISPLAY=":$(head -n1 "$X_SESSION_DIR/display")"
    export DISPLAY
    openbox --sm-disable >"$X_SESSION_DIR/openbox.log" 2>&1 &
    X_SESSION_WM=$!
    # openbox is ready once it has claimed the screen's window manager selection; without it
    # windows get no frame and no focus, and every later check would fail for no stated reason.
    local deadline=$((SECONDS + 20))
    while ((SECONDS < deadline)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$X_SESSION_WM" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not take the screen $DISPLAY:" >&2
    cat "$X_SESSION_DIR/openbox.log" >&2
    return 1
}

x_session_stop() {
    # Under set -e a failed kill of a server that already ended would fail the caller's test.
    if [[ -n "${X_SESSION_WM:-}" ]]; then kill "$X_SESSION_WM" 2>/dev/null || true; fi
    if [[ -n "${X_SESSION_XVFB:-}" ]]; then kill "$X_SESSION_XVFB" 2>/dev/null || true; fi
    # Only the session's own processes: a program under test that hangs is the caller's to end.
    if [[ -n "${X_SESSION_WM:-}" ]]; then wait "$X_SESSION_WM" 2>/dev/null || true; fi
    if [[ -n "${X_SESSION_XVFB:-}" ]]; then wait "$X_SESSION_XVFB" 2>/dev/null || true; fi
    if [[ -n "${X_SESSION_DIR:-}" ]]; then rm -rf "$X_SESSION_DIR"; fi
    X_SESSION_WM='' X_SESSION_XVFB='' X_SESSION_DIR=''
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

# A pop-up menu has no name of its own to wait for (Qt gives it the program's) nor, in Qt 6.4, a
# menu's window type: it is the program's shown window that the window manager does not frame.
x_wait_popup() {
    local pid=$1 seconds=${2:-20} id
    for _ in $(seq $((seconds * 10))); do
        for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# x_repeat_until_window REGEX SECONDS COMMAND...: runs COMMAND (a click, a key) until a window
# whose whole name matches is shown, waiting up to SECONDS after each try, ten tries at most;
# prints its id. The first event may come before the window that should answer takes input.
x_repeat_until_window() {
    local pattern=$1 seconds=$2 id
    shift 2
    for _ in $(seq 10); do
        "$@" 2>/dev/null || true
        if id=$(x_wait_window "$pattern" "$seconds"); then
            echo "$id"
            return 0
        fi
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

# x_shoot WINDOW FILE [CHANGED]: a PNG of the window with its frame and title bar, taken once the
# window manager has framed it and the window shows a picture it has shown before in this call:
# it has painted what it was asked to. (Not two alike in a row: the main window's face changes
# every half second, and on a busy machine two pictures may lie that far apart; it comes back
# to the same frame within four.) With CHANGED, the picture must also differ from the one
# x_shoot took before. Fails, saying why, when no picture comes back.
x_shoot() {
    local window=$1 file=$2 changed=${3:-} shot seen left top width height
    local shots=$X_SESSION_DIR/shots last=$X_SESSION_DIR/shot-last.png
    for _ in $(seq 100); do
        x_frame_geometry "$window" >/dev/null 2>&1 && break
        sleep 0.1
    done
    x_frame_geometry "$window" >/dev/null 2>&1 || { echo "the window manager never framed window $window" >&2; return 1; }
    rm -rf "$shots"
    mkdir -p "$shots"
    for shot in $(seq 100); do
        shot=$shots/$shot.png
        read -r left top width height < <(x_frame_geometry "$window")
        # Without the time stamps, the same pixels give the same file.
        import -window root -crop "${width}x${height}+${left}+${top}" +repage \
            -define png:exclude-chunks=date,time "$shot"
        if [[ -z $changed ]] || ! cmp -s "$shot" "$last"; then
            for seen in "$shots"/*.png; do
                if [[ $seen != "$shot" ]] && cmp -s "$seen" "$shot"; then
                    cp "$shot" "$last"
                    cp "$shot" "$file"
                    rm -rf "$shots"
                    return 0
                fi
            done
        fi
        sleep 0.1
    done
    rm -rf "$shots"
    echo "the picture of window $window never came back to one shown before${changed:+ on a change}" >&2
    return 1
}

# x_client_picture WINDOW X Y WIDTH HEIGHT FILE: the rectangle at X,Y of the window's client area
# as the screen shows it, in the format FILE's extension names (.ppm: the same pixels give the
# same file).
x_client_picture() {
    local window=$1 x=$2 y=$3 width=$4 height=$5 file=$6 left top
    left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
    top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
    import -window root -crop "${width}x${height}+$((left + x))+$((top + y))" +repage -depth 8 "$file"
}
