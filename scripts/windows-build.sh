#!/usr/bin/env bash
# The whole program for Windows (make windows): Qt cross-built once from Debian's source
# (scripts/build-qt-windows.sh), the program and grymka-cli cross-built against it with warnings
# as errors, and what ships made from the install rules (packaging/windows.cmake):
#   BUILD_FOLDER/Grymka/                           the portable folder (cmake --install)
#   BUILD_FOLDER/grymka-<version>-windows-x64.zip  its zip (cpack -G ZIP)
#   BUILD_FOLDER/grymka-<version>-setup.exe        the setup program (cpack -G NSIS)
#   scripts/windows-build.sh [BUILD_FOLDER]    (default: build-windows)
# GRYMKA_SOURCE_DIR builds another checkout (default: this one). The Qt Test programs are built
# and run by scripts/windows-test.sh (make test-windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BUILD_FOLDER or GRYMKA_SOURCE_DIR is the caller's, the defaults the checkout's.
build=$(realpath -m "${1:-$root/build-windows}")
source_dir=$(realpath "${GRYMKA_SOURCE_DIR:-$root}")
cd "$root"
jobs=${JOBS:-$(nproc)}
started=$SECONDS
say() { echo "windows: $* ($((SECONDS - started)) s)"; }

scripts/install-deps.sh windows
mkdir -p "$build"
qt=$(scripts/build-qt-windows.sh | tail -n1)
[[ -f $qt/lib/cmake/Qt6/Qt6Config.cmake ]] || { echo "windows: no Qt for Windows" >&2; exit 1; }
say "Qt for Windows in $qt"

# The toolchain links the shared MinGW runtime, the one Qt's DLLs use.
toolchain=$root/cmake/mingw-w64-shared.cmake
source scripts/mingw-wine.sh
googletest=$(googletest_for "$toolchain" "$build")

# Qt's folder is a root of the target's files, like the mingw-w64 one (the toolchain looks for
# packages only there). Tests run through scripts/windows-wine-run.sh. An install (and so cpack)
# builds only what it installs: the test programs are built when they run.
cmake -S "$source_dir" -B "$build/grymka" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DGTest_DIR="$googletest/lib/cmake/GTest" -DGRYMKA_WINE="$root/scripts/windows-wine-run.sh" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build/grymka" -j"$jobs" --target grymka grymka-cli
say "built grymka.exe and grymka-cli.exe"

portable=$build/Grymka
rm -rf "$portable"
cmake --install "$build/grymka" --prefix "$portable" --strip >"$build/install.log" ||
    { cat "$build/install.log"; exit 1; }
say "portable folder $portable: $(find "$portable" -type f | wc -l) files, $(du -sh "$portable" | cut -f1)"

rm -f "$build"/grymka-*-windows-x64.zip "$build"/grymka-*-setup.exe
for generator in ZIP NSIS; do
    cpack --config "$build/grymka/CPackConfig.cmake" -G "$generator" -B "$build" >"$build/cpack-$generator.log" ||
        { cat "$build/cpack-$generator.log"; exit 1; }
done
say "zip and setup program: $(cd "$build" && echo grymka-*-windows-x64.zip grymka-*-setup.exe)"
