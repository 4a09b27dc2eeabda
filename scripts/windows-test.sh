#!/usr/bin/env bash
# The Windows build (make windows) checked under Wine, in a private prefix (make test-windows):
#  1. the Qt Test programs on the offscreen platform (tst_windows_fonts on the Windows one);
#  2. grymka-cli from a folder whose path holds a space and Polish letters, on a Windows-1250
#     dictionary beside it;
#  3. grymka.exe from that folder in a private X server with a window manager: the window
#     "Grymka ++" with the dictionary's list and the face as its icon, a screenshot
#     (BUILD_FOLDER/grymka-wine.png); O programie with the version (grymka-wine-about.png), its
#     Info o systemie with no tool in Wine's registry: one box; WWW hands the home page to the
#     system's URL handler, and a failing handler shows nothing; Koniec ends it with code 0;
#     without grymy.dat the error box "Grymka", and a code other than 0 after OK;
#  4. the setup program installs silently, the installed program shows its window, and the
#     uninstaller leaves no file, shortcut or registry key behind.
# The core's and the launcher's GoogleTest programs run in scripts/wine-tests.sh (make
# test-wine, which make test-windows runs first).
#   scripts/windows-test.sh [BUILD_FOLDER]    (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${1:-build-windows}")
jobs=${JOBS:-$(nproc)}
started=$SECONDS
say() { echo "test-windows: $* ($((SECONDS - started)) s)"; }
fail() { echo "test-windows: FAIL: $*" >&2; exit 1; }

scripts/install-deps.sh windows
portable=$build/Grymka
setup=$(ls "$build"/grymka-*-setup.exe 2>/dev/null | head -n1)
[[ -f $portable/grymka.exe && -f $setup ]] || fail "no Windows build in $build: run make windows first"
qt=$(cat "$build/qt-prefix.txt")  # the Qt the build used (scripts/windows-build.sh)

# Arguments and output in UTF-8 between Linux and Wine.
export LC_ALL=C.UTF-8
source scripts/mingw-wine.sh
wine_prefix_ready "$build"
# Wine's UI font, Tahoma, is not among the fonts DirectWrite lists: the program falls back to
# the sans-serif faces it does list (Wine registers Linux's), as on any Wine user's desktop.
# The offscreen Qt Test programs draw with the fonts put into Qt's lib/fonts when it was built.
drive_c=$WINEPREFIX/drive_c
say "prefix ready"

# 1. The Qt Test programs, with Qt's and MinGW's DLLs on Wine's search path.
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
qt_tests=$(paste -sd'|' "$build/qt-tests.txt")
WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$pthread")" \
    ctest --test-dir "$build/grymka" -R "^($qt_tests)\$" --output-on-failure -j"$jobs" \
    --no-tests=error --repeat until-pass:2
say "Qt Test programs passed"

# 2. grymka-cli in a copy of the portable folder under a path with a space and Polish letters,
# with a dictionary in Windows-1250 (CRLF lines) beside it.
place_win='C:\Zażółć gęślą\Grymka ++'
place="$drive_c/Zażółć gęślą/Grymka ++"
rm -rf "$drive_c/Zażółć gęślą"
mkdir -p "$(dirname "$place")"
cp -r "$portable" "$place"
printf '[Miny]\r\n:-)  ## uśmiech, zadowolenie\r\n:-(  ## smutek, żal\r\n;-)  ## mrugnięcie: żartuję\r\n' |
    iconv -f UTF-8 -t CP1250 >"$place/grymy.dat"
# check_cli EXPECTED_CODE EXPECTED_STANDARD_OUTPUT ARGUMENT... (Windows ends its lines with CRLF)
check_cli() {
    local expected_code=$1 expected=$2 output code=0
    shift 2
    output=$(wine "$place_win\\grymka-cli.exe" "$@" 2>/dev/null | tr -d '\r') || code=$?
    [[ $code -eq $expected_code && $output == "$expected" ]] ||
        fail "grymka-cli $*: code $code (expected $expected_code), output: $output"
}
tab=$'\t'
check_cli 0 ":-(${tab}smutek, żal" ':-('
check_cli 0 ";-)${tab}mrugnięcie: żartuję" -s ZARTUJE
check_cli 0 ":-)${tab}uśmiech, zadowolenie" ':)))'
check_cli 1 "" ':-P'
say "grymka-cli read the Windows-1250 grymy.dat beside it in $place_win"

# 3. The program in a private X server with a window manager.
source scripts/x-session.sh
pid=
cleanup() {
    if [[ -n $pid ]]; then kill -9 "$pid" 2>/dev/null || true; fi
    x_session_stop
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
x_session_start
trap cleanup EXIT

# start_program EXE_WINDOWS_PATH: starts it in the background, its standard error in $stderr.
stderr=$build/grymka-wine.stderr
start_program() {
    wine "$1" 2>"$stderr" &
    pid=$!
}
# wait_program: its exit code, once it has ended.
wait_program() {
    local code=0
    wait "$pid" || code=$?
    pid=
    return "$code"
}
# check_main_window ID: the title is exactly "Grymka ++" and the window has an icon.
check_main_window() {
    local title
    title=$(xprop -id "$1" _NET_WM_NAME)
    [[ $title == '_NET_WM_NAME(UTF8_STRING) = "Grymka ++"' ]] || fail "title bar says: $title"
    xprop -id "$1" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = ' || fail "the window has no icon"
}

# shoot WINDOW FILE: a picture of the window with its frame and title bar.
shoot() {
    local left top width height
    read -r left top width height < <(x_frame_geometry "$1" || true)
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$2"
}
# x_repeat_until_gone WINDOW COMMAND...: runs COMMAND until the window is no longer shown (Wine
# may keep a closed window's X window, unmapped), ten tries.
x_repeat_until_gone() {
    local window=$1
    shift
    for _ in $(seq 10); do
        "$@" 2>/dev/null || true
        sleep 1
        xwininfo -id "$window" 2>/dev/null | grep -q IsViewable || return 0
    done
    return 1
}

start_program "$place_win\\grymka.exe"
window=$(x_wait_window 'Grymka \+\+' 60) || fail "the main window never appeared: $(cat "$stderr")"
check_main_window "$window"
# The list (x 8..129, y 16..176): click its second row, so the meaning with its Polish letters
# shows below; then the picture of the whole window, frame and title included.
sleep 1
xdotool mousemove --window "$window" 40 36 click 1
sleep 1
shoot "$window" "$build/grymka-wine.png"
# O programie (x 144..225, y 80..105): the About dialog with the version; its Info o systemie
# finds no System Information tool in Wine's registry and says so in one box "Grymka".
xdotool mousemove --window "$window" 184 92 click 1
about=$(x_wait_window 'O programie \.\.\.' 30) || fail "O programie opened no dialog"
sleep 1
shoot "$about" "$build/grymka-wine-about.png"
xdotool windowactivate --sync "$about" key alt+i
box=$(x_wait_window 'Grymka' 30) || fail "Info o systemie showed no box"
x_repeat_until_gone "$box" xdotool windowactivate --sync "$box" key Return || fail "the box stayed"
x_repeat_until_gone "$about" xdotool windowactivate --sync "$about" key Escape || fail "About stayed"
# WWW (x 144..225, y 48..73) opens the home page through Windows' URL handler, which Wine gives
# to winebrowser; winebrowser starts the first program of its registry's Browsers list. A
# handler that fails shows nothing and the program goes on; one that works gets the address.
home_page=$(sed -n 's/^GRYMKA_HOME_PAGE:STRING=//p' "$build/grymka/CMakeCache.txt")
browser_key='HKCU\Software\Wine\WineBrowser'
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
wine reg add "$browser_key" /v Browsers /d "$build/no-such-browser" /f >/dev/null 2>&1
shown=$(visible_windows)
grep -qx "$window" <<<"$shown" || fail "the window list misses the main window: $shown"
xdotool mousemove --window "$window" 184 60 click 1
sleep 3
[[ $(visible_windows) == "$shown" ]] || fail "WWW with a failing URL handler showed a window"
kill -0 "$pid" 2>/dev/null || fail "WWW with a failing URL handler ended the program"
opened=$build/www-opened.txt
browser=$build/record-browser.sh
rm -f "$opened"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened" >"$browser"
chmod +x "$browser"
wine reg add "$browser_key" /v Browsers /d "$browser" /f >/dev/null 2>&1
xdotool mousemove --window "$window" 184 60 click 1
for _ in $(seq 100); do [[ -s $opened ]] && break; sleep 0.1; done
# An address with no path may arrive with the "/" that means the same.
got=$(cat "$opened" 2>/dev/null)
[[ $got == "$home_page" || ($home_page != */*/*/* && $got == "$home_page/") ]] ||
    fail "WWW opened '$got', not the home page $home_page"
wine reg delete "$browser_key" /v Browsers /f >/dev/null 2>&1
say "WWW: $home_page through winebrowser; a failing handler showed nothing"
# Koniec (x 144..225, y 112..137); the first click may come before the window takes input.
x_repeat_until_exit "$pid" 2 xdotool mousemove --window "$window" 184 124 click 1 ||
    fail "Koniec did not end the program"
code=0; wait_program || code=$?
[[ $code -eq 0 ]] || fail "Koniec ended the program with code $code"
say "window 'Grymka ++' with its icon from $place_win; screenshot $build/grymka-wine.png; Koniec: code 0"

rm "$place/grymy.dat"
start_program "$place_win\\grymka.exe"
box=$(x_wait_window 'Grymka' 60) || fail "no error box: $(cat "$stderr")"
xdotool search --name '^Grymka \+\+$' >/dev/null 2>&1 && fail "the main window was shown"
x_repeat_until_exit "$pid" 2 xdotool windowactivate --sync "$box" key Return ||
    fail "the program did not end after OK in the error box"
code=0; wait_program || code=$?
[[ $code -ne 0 ]] || fail "a missing dictionary ended with code 0"
grep -q 'grymy.dat' "$stderr" || say "note: standard error does not name the file: $(cat "$stderr")"
say "without grymy.dat: error box 'Grymka', no main window, code $code after OK"
rm -rf "$drive_c/Zażółć gęślą"

# 4. The setup program, silently, into Program Files; the installed program; the uninstaller.
installed="$drive_c/Program Files/Grymka ++"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Grymka ++.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Grymka'
# What a run that failed half-way left behind goes first.
rm -rf "$installed" "$shortcut"
wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
wineserver -w
list_files() { (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -path './windows' -prune -o -print | sort); }
before=$(list_files)
wine "$setup" /S || fail "the setup program failed with code $?"
wineserver -w
diff <(cd "$portable" && find . -type f | sort) \
     <(cd "$installed" && find . -type f ! -name Odinstaluj.exe | sort) ||
    fail "the installed files differ from the portable folder's"
[[ -f $installed/Odinstaluj.exe ]] || fail "no uninstaller installed"
[[ -f $shortcut ]] || fail "no Start-menu shortcut 'Grymka ++'"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
start_program 'C:\Program Files\Grymka ++\grymka.exe'
window=$(x_wait_window 'Grymka \+\+' 60) || fail "the installed program showed no window: $(cat "$stderr")"
check_main_window "$window"
x_repeat_until_exit "$pid" 2 xdotool mousemove --window "$window" 184 124 click 1 ||
    fail "Koniec did not end the installed program"
code=0; wait_program || code=$?
[[ $code -eq 0 ]] || fail "the installed program ended with code $code"
say "setup program: installed $(find "$installed" -type f | wc -l) files, the shortcut and the uninstall entry; the installed program runs"

# The uninstaller copies itself to the temporary folder and runs from there: wait for it.
wine "$installed/Odinstaluj.exe" /S || fail "the uninstaller failed with code $?"
timeout 120 wineserver -w
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
after=$(list_files)
[[ $before == "$after" ]] || fail "left behind after uninstalling: $(diff <(echo "$before") <(echo "$after"))"
say "uninstaller: no file, shortcut or registry entry left"
