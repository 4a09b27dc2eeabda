#!/usr/bin/env bash
# The Windows build checked under Wine: cross-compiles GoogleTest (from Debian's source package),
# the core and its tests with mingw-w64, and runs them with CTest under Wine in a private prefix,
# the System Information launcher against Wine's real registry included (tests/wine/).
#   scripts/wine-tests.sh [BUILD_FOLDER]    (default: build-mingw)
# Installs what is missing first. Needs no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BUILD_FOLDER is the caller's, the default the checkout's.
build=$(realpath -m "${1:-$root/build-mingw}")
cd "$root"
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh wine

source scripts/mingw-wine.sh
started=$SECONDS
mkdir -p "$build"
wine_prefix_ready "$build"
echo "wine-tests: prefix ready after $((SECONDS - started)) s"

toolchain=$root/cmake/mingw-w64.cmake
googletest=$(googletest_for "$toolchain" "$build")
echo "wine-tests: GoogleTest ready after $((SECONDS - started)) s"

cmake -S . -B "$build/grymka" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGRYMKA_BUILD_GUI=OFF -DGTest_DIR="$googletest/lib/cmake/GTest" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build/grymka" -j"$jobs"
echo "wine-tests: built after $((SECONDS - started)) s"

# wineserver exits when its last client does, and a test that starts at that moment can lose its
# connection ("recvmsg: Connection reset by peer"): such a test gets one more try. A fault of
# ours fails both. (The server is not kept alive for the run: the launcher checks wait for it
# to go idle to know every started program has ended.)
ctest --test-dir "$build/grymka" --output-on-failure -j"$jobs" --no-tests=error --repeat until-pass:2
wineserver -k 2>/dev/null || true
echo "wine-tests: done after $((SECONDS - started)) s"
