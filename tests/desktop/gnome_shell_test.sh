#!/usr/bin/env bash
# Debian's GNOME Shell asks the installed desktop search service through its own search code:
# the shell runs headless (a virtual monitor, Wayland, no X11) on a private session bus, in a
# mount namespace of its own where /run/systemd and /run/dbus are empty (so it takes its stand-in
# for the login manager, and a private system bus stands where the machine's would), with a test
# extension that lets org.gnome.Shell.Eval reach its search. gnome_shell_check.py asks and checks;
# the overview's screenshot goes to BUILD_DIR/desktop-search-gnome.png.
#   gnome_shell_test.sh BUILD_DIR
# Needs root (the namespace), gnome-shell (scripts/install-deps.sh gnome-shell) and Debian's
# python3-gi; without them it says why and is skipped (exit code 77).
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ -z "${GRYMKA_SHELL_NAMESPACE:-}" ]]; then
    [[ $(id -u) -eq 0 ]] || skip "the test needs root for a mount namespace of its own"
    command -v gnome-shell >/dev/null ||
        skip "gnome-shell is not installed (scripts/install-deps.sh gnome-shell)"
    /usr/bin/python3 -c 'import gi' 2>/dev/null || skip "Debian's python3-gi is not installed"
    GRYMKA_SHELL_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

scratch=$(mktemp -d)
system_bus=
cleanup() {
    if [[ -n "$system_bus" ]]; then kill "$system_bus" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Seen from this namespace only; the machine's own /run stays as it is.
mount -t tmpfs tmpfs /run/systemd
mount -t tmpfs tmpfs /run/dbus
system_bus=$(dbus-daemon --config-file=/usr/share/dbus-1/system.conf \
    --address=unix:path=/run/dbus/system_bus_socket --fork --print-pid=1)
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share"
# The shell takes only a provider whose menu entry's program is on the PATH.
export PATH="$prefix/bin:$PATH"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/grymka" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf ':-P ## mój język\n' >"$XDG_DATA_HOME/grymka/grymy.dat"
# The window the shell's LaunchSearch opens: a stand-in that writes down its arguments.
printf '#!/bin/sh\nprintf "%%s\\0" "$@" >"$0.tmp" && mv "$0.tmp" "$0.started"\n' \
    >"$prefix/lib/grymka/grymka"

# The test extension: unsafe mode, in which Eval and the screenshot answer any caller.
extension="$XDG_DATA_HOME/gnome-shell/extensions/grymka-test@grymka.example"
mkdir -p "$extension"
printf '{"uuid": "grymka-test@grymka.example", "name": "Grymka test",
 "description": "Eval for the tests", "shell-version": ["43"]}\n' >"$extension/metadata.json"
printf 'function init() {}\nfunction enable() { global.context.unsafe_mode = true; }
function disable() { global.context.unsafe_mode = false; }\n' >"$extension/extension.js"

dbus-run-session -- /usr/bin/python3 "$here/gnome_shell_check.py" "$prefix" \
    "$build/desktop-search-gnome.png" "$scratch/shell.log" ||
    { tail -n 40 "$scratch/shell.log" >&2; fail "GNOME Shell's search (its log above)"; }
