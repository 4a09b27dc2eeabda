#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, as CTest's emulator for that build (make
# windows passes it as GRYMKA_WINE). Two things a Linux run of the same test gets for free:
# - Wine does not hand QT_* variables of the Linux environment to Windows programs, so
#   QT_QPA_PLATFORM becomes Qt's own -platform option;
# - Qt Test writes its report to the debugger channel under Wine, so a Qt Test program writes
#   it to a file (-o FILE,txt) that is printed after the run.
# The caller sets WINEPREFIX and WINEPATH (Qt's and MinGW's DLLs).
#   windows-wine-run.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
: "${WINEPREFIX:?a private Wine prefix, please}"
program=$1
shift
arguments=("$@")
if [[ -n ${QT_QPA_PLATFORM:-} ]]; then
    arguments=(-platform "$QT_QPA_PLATFORM" "${arguments[@]}")
fi
report=
if x86_64-w64-mingw32-objdump -p "$program" 2>/dev/null | grep 'DLL Name: Qt6Test.dll' >/dev/null; then
    report=$(mktemp --suffix=.txt)
    trap 'rm -f "$report"' EXIT
    # Wine maps the Linux root to drive Z:.
    arguments+=(-o "Z:${report//\//\\},txt")
fi
code=0
wine "$program" "${arguments[@]}" || code=$?
[[ -n $report ]] && tr -d '\r' <"$report"
exit "$code"
