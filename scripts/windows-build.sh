#!/usr/bin/env bash
# The whole program for Windows (make windows): Qt cross-built once from Debian's source
# (scripts/build-qt-windows.sh), then the program, grymka-cli and the Qt Test programs
# cross-built against it with warnings as errors, a portable folder with exactly what the
# program needs, a zip of it and a setup program made with NSIS.
#   scripts/windows-build.sh [BUILD_FOLDER]    (default: build-windows)
# Results in BUILD_FOLDER: Grymka/ (the portable folder), grymka-<version>-windows-x64.zip and
# grymka-<version>-setup.exe. GRYMKA_SOURCE_DIR builds another checkout (default: this one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${1:-build-windows}")
source_dir=$(realpath "${GRYMKA_SOURCE_DIR:-$root}")
jobs=${JOBS:-$(nproc)}
started=$SECONDS
say() { echo "windows: $* ($((SECONDS - started)) s)"; }

scripts/install-deps.sh windows
mkdir -p "$build"
qt=$(scripts/build-qt-windows.sh | tail -n1)
[[ -f $qt/lib/cmake/Qt6/Qt6Config.cmake ]] || { echo "windows: no Qt for Windows" >&2; exit 1; }
say "Qt for Windows in $qt"
echo "$qt" >"$build/qt-prefix.txt"  # for scripts/windows-test.sh

# The toolchain links the shared MinGW runtime, the one Qt's DLLs use.
toolchain=$root/cmake/mingw-w64-shared.cmake
source scripts/mingw-wine.sh
googletest=$(googletest_for "$toolchain" "$build")

# Qt's folder is a root of the target's files, like the mingw-w64 one (the toolchain looks for
# packages only there). Tests run through scripts/windows-wine-run.sh (make test-windows sets
# up its Wine prefix).
cmake -S "$source_dir" -B "$build/grymka" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DGTest_DIR="$googletest/lib/cmake/GTest" -DGRYMKA_WINE="$root/scripts/windows-wine-run.sh" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$build/configure.log" || { cat "$build/configure.log"; exit 1; }
# The program, grymka-cli and the Qt Test programs. The core's and the launcher's GoogleTest
# programs are built and run under Wine by scripts/wine-tests.sh (make test-wine). Each Qt Test
# program is registered with CTest under its target's name.
qt_tests=$(ctest --test-dir "$build/grymka" -N | sed -n 's/^ *Test *#[0-9]*: \(tst_[A-Za-z0-9_]*\)$/\1/p')
cmake --build "$build/grymka" -j"$jobs" --target grymka grymka-cli $qt_tests
printf '%s\n' $qt_tests >"$build/qt-tests.txt"
# Qt's Polish texts where the programs look for them: this Qt has no translations of its own.
for dir in $(find "$build/grymka" -name 'tst_*.exe' -printf '%h\n' | sort -u); do
    mkdir -p "$dir/translations"
    cp /usr/share/qt6/translations/qtbase_pl.qm "$dir/translations/"
done
say "built grymka.exe, grymka-cli.exe and $(echo $qt_tests | wc -w) Qt Test programs"

portable=$build/Grymka
scripts/windows-deploy.sh "$build/grymka" "$qt" "$portable"
say "portable folder $portable: $(du -sh "$portable" | cut -f1)"

version=$(sed -n 's/^project(grymka VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
zip=$build/grymka-$version-windows-x64.zip
rm -f "$zip"
(cd "$build" && zip -qr9 "$zip" "$(basename "$portable")")
say "zip $zip: $(du -h "$zip" | cut -f1)"

# The setup program installs exactly the files of the portable folder; the uninstaller removes
# those files and the folders they made, never a whole folder (a user may keep files there).
nsis=$build/nsis
rm -rf "$nsis"
mkdir -p "$nsis"
(
    cd "$portable"
    find . -type d | sort | sed 's|^\./||; s|^\.$||' | while IFS= read -r dir; do
        echo "SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
        find "./$dir" -maxdepth 1 -type f | sort | while IFS= read -r file; do
            echo "File \"$portable/${file#./}\""
        done
    done >"$nsis/install-files.nsh"
    find . -type f | sort | sed 's|^\./||' | while IFS= read -r file; do
        echo "Delete \"\$INSTDIR\\${file//\//\\}\""
    done >"$nsis/uninstall-files.nsh"
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||' | while IFS= read -r dir; do
        echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done >>"$nsis/uninstall-files.nsh"
)
setup=$build/grymka-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$setup" \
    -DICON="$source_dir/resources/faces/frame1.ico" \
    -DINSTALL_FILES="$nsis/install-files.nsh" -DUNINSTALL_FILES="$nsis/uninstall-files.nsh" \
    -DSIZE_KB="$(du -sk "$portable" | cut -f1)" packaging/windows/grymka.nsi
say "setup program $setup: $(du -h "$setup" | cut -f1)"
