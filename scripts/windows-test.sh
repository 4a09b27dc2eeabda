#!/usr/bin/env bash
# The Windows build (make windows) checked under Wine, in a private prefix (make test-windows).
# Each step is a function of its own; a failure names its step.
#  1. the Qt Test programs (CTest label qt) on the offscreen platform (tst_windows_fonts on the
#     Windows one);
#  2. grymka-cli from a copy of the portable folder whose path holds a space and Polish letters,
#     on a Windows-1250 dictionary beside it;
#  3. grymka.exe from that folder in a private X server with a window manager: the window
#     "Grymka ++" with the face as its icon, a row of the list clicked, a screenshot
#     (BUILD_FOLDER/grymka-wine.png);
#  4. O programie with the version (grymka-wine-about.png); its Info o systemie with no tool in
#     Wine's registry: one box;
#  5. WWW hands the home page to the system's URL handler, and a failing handler shows nothing;
#  6. Koniec ends the program with code 0;
#  7. a dictionary of 😂, 🇵🇱 and 🫩: the list's rows in their colours (grymka-wine-emoji.png);
#  8. without grymy.dat the error box "Grymka", and a code other than 0 after OK;
#  9. grymka-cli --add writes an own entry into the Wine user's %APPDATA%\Grymka (emptied before
#     step 1, so that no earlier run's own entries reach the steps before); the setup
#     program installs silently the files of the portable folder, a Start-menu shortcut and an
#     uninstall entry; the installed grymka-cli finds the own entry and the installed program
#     shows its window;
# 10. the uninstaller leaves no file, shortcut or registry key of ours behind, and the user's
#     own file stays as it was.
# The core's and the launcher's GoogleTest programs run in scripts/wine-tests.sh (make
# test-wine, which make test-windows runs first).
#   scripts/windows-test.sh [BUILD_FOLDER]    (default: build-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BUILD_FOLDER is the caller's, the default the checkout's.
build=$(realpath -m "${1:-$root/build-windows}")
cd "$root"
jobs=${JOBS:-$(nproc)}
started=$SECONDS
step=
say() { echo "test-windows: $* ($((SECONDS - started)) s)"; }
fail() {
    echo "test-windows: FAIL${step:+ in step $step}: $*" >&2
    step=  # named already
    exit 1
}

scripts/install-deps.sh windows
portable=$build/Grymka
shopt -s nullglob
setups=("$build"/grymka-*-setup.exe)
shopt -u nullglob
[[ -f $portable/grymka.exe ]] || fail "no portable folder $portable: run make windows first"
[[ ${#setups[@]} -eq 1 ]] || fail "not one setup program grymka-*-setup.exe in $build: run make windows"
setup=${setups[0]}
# The Qt the build used, as its configure recorded it.
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$build/grymka/CMakeCache.txt")
[[ -d $qt/bin ]] || fail "no Qt for Windows in the build's cache ($build/grymka): run make windows"

# Arguments and output in UTF-8 between Linux and Wine.
export LC_ALL=C.UTF-8
source scripts/mingw-wine.sh
source scripts/x-session.sh
stderr=$build/grymka-wine.stderr
pid=

# Set before the prefix's wineserver starts. Only this test's prefix is ended: a WINEPREFIX of
# the caller's is never touched.
finish() {
    local code=$?
    if [[ -n $pid ]]; then kill -9 "$pid" 2>/dev/null || true; fi
    x_session_stop
    if [[ ${WINEPREFIX:-} == "$build/wineprefix" ]]; then wineserver -k 2>/dev/null || true; fi
    if [[ $code -ne 0 && -n $step ]]; then echo "test-windows: step $step failed" >&2; fi
}
trap finish EXIT

wine_prefix_ready "$build"
# Wine's UI font, Tahoma, is not among the fonts DirectWrite lists: the program falls back to
# the sans-serif faces it does list (Wine registers Linux's), as on any Wine user's desktop.
# The offscreen Qt Test programs draw with the fonts put into Qt's lib/fonts when it was built.
drive_c=$WINEPREFIX/drive_c
place_win='C:\Zażółć gęślą\Grymka ++'
place="$drive_c/Zażółć gęślą/Grymka ++"

# run_step NUMBER FUNCTION: runs one step; its name goes into every failure message.
run_step() {
    step="$1 ($2)"
    "$2"
    step=
}

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# start_program EXE_WINDOWS_PATH: starts it in the background, its standard error in $stderr.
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
# click_koniec WINDOW: Koniec (x 144..225, y 112..137) until the program has ended; the first
# click may come before the window takes input. Fails unless it ended with code 0.
click_koniec() {
    x_repeat_until_exit "$pid" 2 xdotool mousemove --window "$1" 184 124 click 1 ||
        fail "Koniec did not end the program"
    local code=0
    wait_program || code=$?
    [[ $code -eq 0 ]] || fail "Koniec ended the program with code $code"
}

# shoot WINDOW FILE [CHANGED]: x_shoot's settled picture of the window with its frame.
shoot() {
    x_shoot "$@" || fail "no picture of window $1 for $2"
}

# The Wine user's roaming AppData folder (%APPDATA%) as a Linux path: a folder inside this test's
# prefix, or the test stops. An empty or odd answer must never become a path such as
# "/Grymka" for rm -rf.
wine_appdata() {
    local windows_path linux_path
    windows_path=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r') || true
    [[ $windows_path =~ ^[A-Za-z]:\\[^%]+$ ]] || fail "Wine's %APPDATA% is no folder: '$windows_path'"
    linux_path=$(winepath -u "$windows_path" 2>/dev/null) || true
    [[ -n $linux_path && -d $linux_path && ! -L $linux_path ]] ||
        fail "Wine's %APPDATA% $windows_path is no folder here: '$linux_path'"
    linux_path=$(realpath "$linux_path")
    [[ $linux_path == "$(realpath "$WINEPREFIX")"/* ]] ||
        fail "Wine's %APPDATA% $linux_path lies outside the test's prefix $WINEPREFIX"
    echo "$linux_path"
}

# 1. The Qt Test programs, with Qt's and MinGW's DLLs on Wine's search path.
qt_tests() {
    cmake --build "$build/grymka" -j"$jobs" --target qt_tests
    local runtime pthread
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
    WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$runtime");$(winepath -w "$pthread")" \
        ctest --test-dir "$build/grymka" -L '^qt$' --output-on-failure -j"$jobs" \
        --no-tests=error --repeat until-pass:2
    say "Qt Test programs passed"
}

# 2. grymka-cli in a copy of the portable folder under a path with a space and Polish letters,
# with a dictionary in Windows-1250 (CRLF lines) beside it.
cli_in_polish_folder() {
    rm -rf "$drive_c/Zażółć gęślą"
    mkdir -p "$(dirname "$place")"
    cp -r "$portable" "$place"
    printf '[Miny]\r\n:-)  ## uśmiech, zadowolenie\r\n:-(  ## smutek, żal\r\n;-)  ## mrugnięcie: żartuję\r\n' |
        iconv -f UTF-8 -t CP1250 >"$place/grymy.dat"
    local tab=$'\t'
    check_cli 0 ":-(${tab}smutek, żal" ':-('
    check_cli 0 ";-)${tab}mrugnięcie: żartuję" -s ZARTUJE
    check_cli 0 ":-)${tab}uśmiech, zadowolenie" ':)))'
    check_cli 1 "" ':-P'
    say "grymka-cli read the Windows-1250 grymy.dat beside it in $place_win"
}
# check_cli EXPECTED_CODE EXPECTED_STANDARD_OUTPUT ARGUMENT... (Windows ends its lines with CRLF)
check_cli() {
    local expected_code=$1 expected=$2 output code=0
    shift 2
    output=$(wine "$place_win\\grymka-cli.exe" "$@" 2>/dev/null | tr -d '\r') || code=$?
    [[ $code -eq $expected_code && $output == "$expected" ]] ||
        fail "grymka-cli $*: code $code (expected $expected_code), output: $output"
}

# 3. The program from that folder: its window, a row of the list clicked, a screenshot.
main_window() {
    start_program "$place_win\\grymka.exe"
    window=$(x_wait_window 'Grymka \+\+' 60) || fail "the main window never appeared: $(cat "$stderr")"
    check_main_window "$window"
    # The list (x 8..129, y 16..176): its second row, so the meaning with its Polish letters
    # shows below; then the picture of the whole window, frame and title included.
    shoot "$window" "$build/grymka-wine-start.png"
    xdotool mousemove --window "$window" 40 36 click 1
    shoot "$window" "$build/grymka-wine.png" changed
    say "window 'Grymka ++' with its icon from $place_win; screenshot $build/grymka-wine.png"
}

# 4. O programie (x 144..225, y 80..105): the About dialog with the version; its Info o systemie
# finds no System Information tool in Wine's registry and says so in one box "Grymka".
about_dialog() {
    xdotool mousemove --window "$window" 184 92 click 1
    local about box
    about=$(x_wait_window 'O programie \.\.\.' 30) || fail "O programie opened no dialog"
    shoot "$about" "$build/grymka-wine-about.png"
    xdotool windowactivate --sync "$about" key alt+i
    box=$(x_wait_window 'Grymka' 30) || fail "Info o systemie showed no box"
    x_repeat_until_gone "$box" 2 xdotool windowactivate --sync "$box" key Return || fail "the box stayed"
    x_repeat_until_gone "$about" 2 xdotool windowactivate --sync "$about" key Escape || fail "About stayed"
    say "About dialog $build/grymka-wine-about.png; Info o systemie: one box"
}

# 5. WWW (x 144..225, y 48..73) opens the home page through Windows' URL handler, which Wine
# gives to winebrowser; winebrowser starts the first program of its registry's Browsers list.
# A handler that fails shows nothing and the program goes on; one that works gets the address.
www() {
    local home_page browser_key='HKCU\Software\Wine\WineBrowser' shown called=$build/www-called.txt
    local failing=$build/failing-browser.sh recording=$build/record-browser.sh got
    home_page=$(sed -n 's/^GRYMKA_HOME_PAGE:STRING=//p' "$build/grymka/CMakeCache.txt")
    rm -f "$called"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$called" >"$recording"
    printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$called" >"$failing"
    chmod +x "$recording" "$failing"

    wine reg add "$browser_key" /v Browsers /d "$failing" /f >/dev/null 2>&1
    shown=$(visible_windows)
    grep -qx "$window" <<<"$shown" || fail "the window list misses the main window: $shown"
    xdotool mousemove --window "$window" 184 60 click 1
    wait_for 30 test -e "$called" || fail "WWW did not reach the URL handler"
    wait_for 30 no_winebrowser || fail "winebrowser did not end"
    [[ $(visible_windows) == "$shown" ]] || fail "WWW with a failing URL handler showed a window"
    kill -0 "$pid" 2>/dev/null || fail "WWW with a failing URL handler ended the program"

    rm -f "$called"
    wine reg add "$browser_key" /v Browsers /d "$recording" /f >/dev/null 2>&1
    xdotool mousemove --window "$window" 184 60 click 1
    wait_for 30 test -s "$called" || fail "WWW opened nothing"
    wait_for 30 no_winebrowser || fail "winebrowser did not end"
    got=$(cat "$called")
    # An address with no path may arrive with the "/" that means the same.
    [[ $got == "$home_page" || ($home_page != */*/*/* && $got == "$home_page/") ]] ||
        fail "WWW opened '$got', not the home page $home_page"
    wine reg delete "$browser_key" /v Browsers /f >/dev/null 2>&1
    say "WWW: $home_page through winebrowser; a failing handler showed nothing"
}
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
# Only this test's prefix runs winebrowser.
no_winebrowser() { ! pgrep -f 'winebrowser' >/dev/null; }

# 6. Koniec.
koniec() {
    click_koniec "$window"
    say "Koniec: code 0"
}

# 7. Emoji drawn from the program's own pictures, whatever Wine's fonts can do: a dictionary
# of 😂, 🇵🇱 and 🫩 (Emoji 14.0, 6.0, 16.0) beside the program; in the list, the first row has
# the yellow of 😂, the second the red of the flag, the third the yellow of 🫩.
emoji_colours() {
    printf '😂 ## śmiech do łez\n🇵🇱 ## Polska\n🫩 ## zmęczenie\n' >"$place/grymy.dat"
    start_program "$place_win\\grymka.exe"
    window=$(x_wait_window 'Grymka \+\+' 60) || fail "the main window never appeared: $(cat "$stderr")"
    shoot "$window" "$build/grymka-wine-emoji.png"
    x_client_picture "$window" 8 16 122 161 "$build/list-emoji.ppm"
    python3 tests/wine/list_row_colours.py "$build/list-emoji.ppm" yellow red yellow ||
        fail "the emoji rows are not in their colours (see $build/grymka-wine-emoji.png)"
    click_koniec "$window"
    say "😂, 🇵🇱 and 🫩 in their colours; screenshot $build/grymka-wine-emoji.png"
}

# 8. Without grymy.dat: the error box, no main window, and a failure code after OK.
no_dictionary() {
    rm "$place/grymy.dat"
    start_program "$place_win\\grymka.exe"
    local box code=0
    box=$(x_wait_window 'Grymka' 60) || fail "no error box: $(cat "$stderr")"
    if xdotool search --name '^Grymka \+\+$' >/dev/null 2>&1; then fail "the main window was shown"; fi
    x_repeat_until_exit "$pid" 2 xdotool windowactivate --sync "$box" key Return ||
        fail "the program did not end after OK in the error box"
    wait_program || code=$?
    [[ $code -ne 0 ]] || fail "a missing dictionary ended with code 0"
    grep -q 'grymy.dat' "$stderr" || say "note: standard error does not name the file: $(cat "$stderr")"
    say "without grymy.dat: error box 'Grymka', no main window, code $code after OK"
    rm -rf "$drive_c/Zażółć gęślą"
}

# 9. The setup program, silently, into Program Files; the installed program.
installed="$drive_c/Program Files/Grymka ++"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Grymka ++/Grymka ++.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Grymka'
list_files() { (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -path './windows' -prune -o -print | sort); }
setup_program() {
    # What a run that failed half-way left behind goes first.
    rm -rf "$installed" "$(dirname "$shortcut")"
    wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
    wineserver -w
    # The user's own entry, added by grymka-cli, which no uninstaller may touch.
    own=$appdata/Grymka/grymy.dat
    rm -rf "$appdata/Grymka"
    local entry
    for entry in '🟥' ':-]'; do
        wine "$portable/grymka-cli.exe" --add "$entry" 'mój własny' >/dev/null 2>&1 ||
            fail "grymka-cli --add $entry failed with code $?"
        wineserver -w
        grep -qxF "$entry ## mój własny" "$own" || fail "grymka-cli --add wrote no entry $entry into $own"
    done
    own_text=$(cat "$own")
    before=$(list_files)

    wine "$setup" /S || fail "the setup program failed with code $?"
    wineserver -w
    diff <(cd "$portable" && find . -type f | sort) \
         <(cd "$installed" && find . -type f ! -name Odinstaluj.exe | sort) ||
        fail "the installed files differ from the portable folder's"
    [[ -f $installed/Odinstaluj.exe ]] || fail "no uninstaller installed"
    [[ -f $shortcut ]] || fail "no Start-menu shortcut 'Grymka ++'"
    wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"

    local tab=$'\t' found
    found=$(wine 'C:\Program Files\Grymka ++\grymka-cli.exe' ':-]' 2>/dev/null | tr -d '\r')
    [[ $found == ":-]${tab}mój własny" ]] || fail "the installed grymka-cli does not find the own entry: $found"

    start_program 'C:\Program Files\Grymka ++\grymka.exe'
    window=$(x_wait_window 'Grymka \+\+' 60) || fail "the installed program showed no window: $(cat "$stderr")"
    check_main_window "$window"
    # Own entries come first: the list's first row (lines 0..17 of the list) is the red square,
    # which no row of the shipped dictionary's first screen holds.
    shoot "$window" "$build/grymka-wine-own.png"
    local colours
    colours=$(x_client_picture "$window" 8 16 122 161 "$build/list-own.ppm" &&
        python3 tests/wine/list_row_colours.py "$build/list-own.ppm" red) ||
        fail "no red row in the list: the own entries are not listed (see $build/grymka-wine-own.png)"
    [[ $colours =~ in\ lines\ ([0-9]+)- && ${BASH_REMATCH[1]} -lt 18 ]] ||
        fail "the own entry 🟥 is not the list's first row: $colours (see $build/grymka-wine-own.png)"
    click_koniec "$window"
    say "setup program: installed $(find "$installed" -type f | wc -l) files, the shortcut and the uninstall entry; the installed program lists the own entries first ($build/grymka-wine-own.png)"
}

# 10. The uninstaller copies itself to the temporary folder and runs from there: wait for it.
uninstaller() {
    wine "$installed/Odinstaluj.exe" /S || fail "the uninstaller failed with code $?"
    timeout 120 wineserver -w || fail "the uninstaller did not end"
    if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
    local after
    after=$(list_files)
    [[ $before == "$after" ]] || fail "left behind after uninstalling: $(diff <(echo "$before") <(echo "$after"))"
    [[ -f $own && $(cat "$own") == "$own_text" ]] || fail "the user's own grymy.dat changed"
    rm -rf "$appdata/Grymka"
    say "uninstaller: no file, shortcut or registry entry left; the user's own files stayed"
}

# The own entries of an earlier run that stopped half-way must not reach the steps before 9.
appdata=$(wine_appdata)
rm -rf "$appdata/Grymka"
say "prefix ready"
run_step 1 qt_tests
run_step 2 cli_in_polish_folder
x_session_start
run_step 3 main_window
run_step 4 about_dialog
run_step 5 www
run_step 6 koniec
run_step 7 emoji_colours
run_step 8 no_dictionary
run_step 9 setup_program
run_step 10 uninstaller
