#!/usr/bin/env bash
# The System Information launcher's Windows backend against Wine's real registry, file search
# and process start. Each case writes the two registry values with `wine reg add`, runs the
# launcher (sysinfo_probe.exe start) and waits for every program it started to end; stand-in
# tools (copies of marker_tool.exe) leave a line in started.txt beside themselves at each start.
#   WINEPREFIX=... sysinfo_checks.sh PROBE.exe MARKER_TOOL.exe
set -uo pipefail

probe=$1
marker_tool=$2
: "${WINEPREFIX:?a private Wine prefix, please}"
export WINEDEBUG=${WINEDEBUG:--all}
drive_c=$WINEPREFIX/drive_c

msinfo_key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO'
location_key='HKLM\SOFTWARE\Microsoft\Shared Tools Location'
message='message: System Information Is Unavailable At This Time'

# The places, with their Windows names. The tool named by PATH sits under "Program Files", and
# C:\Program.exe is a decoy that runs only if that path is ever split at its first space.
tool_dir="$drive_c/Program Files/Grymka Checks"
tool='C:\Program Files\Grymka Checks\msinfo32.exe'
with_tool="$drive_c/Shared Tools/With"
with_tool_win='C:\Shared Tools\With'
without_tool="$drive_c/Shared Tools/Without"
without_tool_win='C:\Shared Tools\Without'
folder_named_tool="$drive_c/Shared Tools/Folder"
folder_named_tool_win='C:\Shared Tools\Folder'
hidden_tool="$drive_c/Shared Tools/Hidden"
hidden_tool_win='C:\Shared Tools\Hidden'

rm -rf "$drive_c/Shared Tools" "$tool_dir" "$drive_c/Program.exe" "$drive_c/started.txt"
mkdir -p "$tool_dir" "$with_tool" "$without_tool" "$folder_named_tool/MSINFO32.EXE" "$hidden_tool"
cp "$marker_tool" "$tool_dir/msinfo32.exe"
cp "$marker_tool" "$with_tool/MSINFO32.EXE"
cp "$marker_tool" "$hidden_tool/MSINFO32.EXE"
cp "$marker_tool" "$drive_c/Program.exe"
wine attrib +h "$hidden_tool_win\\MSINFO32.EXE" >/dev/null 2>&1
hidden_supported=no
[[ $(wine attrib "$hidden_tool_win\\MSINFO32.EXE" 2>/dev/null) == *H* ]] && hidden_supported=yes

markers=("$tool_dir/started.txt" "$with_tool/started.txt" "$hidden_tool/started.txt"
         "$drive_c/started.txt")
passed=0
failed=0

fail() {
    echo "not ok - $case_name: $*"
    [[ $case_ok == yes ]] && failed=$((failed + 1))
    case_ok=no
}

begin() {
    case_name=$1
    case_ok=yes
    wine reg delete "$msinfo_key" /f >/dev/null 2>&1
    wine reg delete "$location_key" /f >/dev/null 2>&1
    rm -f "${markers[@]}"
}

end() {
    if [[ $case_ok == yes ]]; then
        echo "ok - $case_name"
        passed=$((passed + 1))
    fi
}

# set_value KEY NAME TYPE [DATA]
set_value() {
    local args=("$1" /v "$2" /t "$3" /f)
    [[ $# -ge 4 ]] && args+=(/d "$4")
    wine reg add "${args[@]}" >/dev/null 2>&1 || fail "reg add $*"
}

# launch: runs the launcher and waits until every program it started has ended.
launch() {
    output=$(wine "$probe" start 2>&1 | tr -d '\r')
    timeout 60 wineserver -w
}

starts_of() {
    if [[ -f $1 ]]; then
        wc -l <"$1"
    else
        echo 0
    fi
}

# expect_outcome MESSAGE(yes|no) [MARKER COUNT]...: the message shown or not; every stand-in
# tool started exactly as often as listed, the others never.
expect_outcome() {
    local want_message=$1
    shift
    [[ $output == *done* ]] || fail "the launcher did not return: $output"
    if [[ $want_message == yes && $output != *"$message"* ]]; then
        fail "no message: $output"
    elif [[ $want_message == no && $output == *message:* ]]; then
        fail "unexpected message: $output"
    fi
    declare -A want=()
    while [[ $# -gt 0 ]]; do
        want[$1]=$2
        shift 2
    done
    for marker in "${markers[@]}"; do
        local got
        got=$(starts_of "$marker")
        [[ $got == "${want[$marker]:-0}" ]] ||
            fail "${marker#"$drive_c"/} started $got times, expected ${want[$marker]:-0}"
    done
}

# expect_read NAME EXPECTED: GetKeyValue on the MSINFO key's value NAME prints EXPECTED.
expect_read() {
    local got
    got=$(wine "$probe" read 'SOFTWARE\Microsoft\Shared Tools\MSINFO' "$1" 2>&1 | tr -d '\r')
    [[ $got == "$2" ]] || fail "read $1: got '${got:0:80}...', expected '${2:0:80}...'"
}

long_1023="C:\\$(printf 'a%.0s' $(seq 1 1020))"
long_1024="${long_1023}b"

begin "both values absent: the message"
launch
expect_outcome yes
end

begin "PATH naming a program under Program Files starts that program, whole"
set_value "$msinfo_key" PATH REG_SZ "$tool"
launch
expect_outcome no "$tool_dir/started.txt" 1
[[ $(tr -d '\r' 2>/dev/null <"$tool_dir/started.txt") == "\"$tool\"" ]] ||
    fail "command line seen by the tool: $(cat "$tool_dir/started.txt" 2>/dev/null)"
end

begin "PATH naming a missing file: the message, and the location is not consulted"
set_value "$msinfo_key" PATH REG_SZ 'C:\Program Files\Grymka Checks\gone.exe'
set_value "$location_key" MSINFO REG_SZ "$with_tool_win"
launch
expect_outcome yes
end

begin "location folder with MSINFO32.EXE starts it from there"
set_value "$location_key" MSINFO REG_SZ "$with_tool_win"
launch
expect_outcome no "$with_tool/started.txt" 1
end

begin "location folder without MSINFO32.EXE: the message"
set_value "$location_key" MSINFO REG_SZ "$without_tool_win"
launch
expect_outcome yes
end

begin "a folder named MSINFO32.EXE does not count"
set_value "$location_key" MSINFO REG_SZ "$folder_named_tool_win"
launch
expect_outcome yes
end

if [[ $hidden_supported == yes ]]; then
    begin "a hidden MSINFO32.EXE does not count"
    set_value "$location_key" MSINFO REG_SZ "$hidden_tool_win"
    launch
    expect_outcome yes
    end
else
    echo "skip - a hidden MSINFO32.EXE does not count (this file system keeps no DOS attributes)"
fi

begin "a malformed location path: the message"
set_value "$location_key" MSINFO REG_SZ 'C:\Shared Tools\With|'
launch
expect_outcome yes
end

begin "REG_EXPAND_SZ PATH counts as found but empty: the message"
set_value "$msinfo_key" PATH REG_EXPAND_SZ "$tool"
set_value "$location_key" MSINFO REG_SZ "$with_tool_win"
expect_read PATH "result=true length=11 text=(untouched)"
launch
expect_outcome yes
end

begin "PATH of 1,023 characters is read whole (and names no program)"
set_value "$msinfo_key" PATH REG_SZ "$long_1023"
set_value "$location_key" MSINFO REG_SZ "$with_tool_win"
expect_read PATH "result=true length=1023 text=$long_1023"
launch
expect_outcome yes
end

begin "PATH of 1,024 characters does not fit: the location is used"
set_value "$msinfo_key" PATH REG_SZ "$long_1024"
set_value "$location_key" MSINFO REG_SZ "$with_tool_win"
expect_read PATH "result=false length=0 text="
launch
expect_outcome no "$with_tool/started.txt" 1
end

begin "REG_DWORD PATH 258 reads as &h000102 and is no program"
set_value "$msinfo_key" PATH REG_DWORD 258
expect_read PATH "result=true length=8 text=&h000102"
launch
expect_outcome yes
end

begin "zero-length PATH: the message, and the location is not consulted"
set_value "$msinfo_key" PATH REG_BINARY ""
set_value "$location_key" MSINFO REG_SZ "$with_tool_win"
expect_read PATH "result=error length=11 text=(untouched)"
launch
expect_outcome yes
end

begin "each launch starts the tool again"
set_value "$msinfo_key" PATH REG_SZ "$tool"
launch
launch
expect_outcome no "$tool_dir/started.txt" 2
end

wine reg delete "$msinfo_key" /f >/dev/null 2>&1
wine reg delete "$location_key" /f >/dev/null 2>&1
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
