#!/usr/bin/env bash
# Lays out the portable folder of the Windows build: the two programs, grymy.dat, and the DLLs
# and Qt plugins they load, found by following the DLL imports of each file (Qt 6.4 has no
# windeployqt). Windows' own DLLs are left out; nothing else goes in.
#   scripts/windows-deploy.sh GRYMKA_BUILD QT_PREFIX FOLDER
# Qt loads at run time, from beside the program: platforms/qwindows.dll (every window),
# styles/qwindowsvistastyle.dll (the native look), imageformats/qico.dll (the face pictures and
# the window icon are .ico files), and translations/qtbase_pl.qm (Qt's own texts in Polish: the
# buttons of message boxes and dialogs; the program looks for it there).
set -euo pipefail
cd "$(dirname "$0")/.."
program_build=$(realpath "$1")
qt=$(realpath "$2")
folder=$(realpath -m "$3")

plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll)
# Where a DLL that is not Windows' own may come from: Qt, then the MinGW runtime.
search=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
        "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")

rm -rf "$folder"
mkdir -p "$folder/translations"
cp "$program_build/app/grymka.exe" "$program_build/cli/grymka-cli.exe" "$folder/"
# The dictionary as the build made it: the emoticons and the emoji section.
cp "$program_build/data/grymy.dat" "$folder/"
for plugin in "${plugins[@]}"; do
    mkdir -p "$folder/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$folder/$plugin"
done
cp /usr/share/qt6/translations/qtbase_pl.qm "$folder/translations/"

# Follow the imports until every DLL named is either beside the program or Windows' own.
declare -A seen=()
pending=("$folder"/*.exe "${plugins[@]/#/$folder/}")
while [[ ${#pending[@]} -gt 0 ]]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while IFS= read -r dll; do
        key=${dll,,}
        [[ -n ${seen[$key]:-} ]] && continue
        seen[$key]=1
        for dir in "${search[@]}"; do
            if [[ -f $dir/$dll ]]; then
                x86_64-w64-mingw32-strip --strip-unneeded -o "$folder/$dll" "$dir/$dll"
                pending+=("$folder/$dll")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.exe "${plugins[@]/#/$folder/}"
echo "windows-deploy: $(find "$folder" -type f | wc -l) files in $folder"
