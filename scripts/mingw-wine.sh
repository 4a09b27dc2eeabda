# What the Windows scripts share; sourced, not run.
#   wine_prefix_ready FOLDER             a private Wine prefix in FOLDER/wineprefix, made once,
#                                        for programs that need no display
#   googletest_for TOOLCHAIN FOLDER      GoogleTest built from Debian's source with the mingw-w64
#                                        TOOLCHAIN, installed once into FOLDER/googletest-root;
#                                        prints that folder

wine_prefix_ready() {
    local folder=$1
    export WINEPREFIX=$folder/wineprefix
    export WINEDEBUG=-all
    # No offer to download Mono or Gecko (a dialog would block), and no menu entries on the
    # Linux desktop for the Start-menu shortcut a setup program makes.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        mkdir -p "$WINEPREFIX"
        wineboot --init >"$folder/wineboot.log" 2>&1 || { cat "$folder/wineboot.log" >&2; return 1; }
        wineserver -w
    fi
}

googletest_for() {
    local toolchain=$1 folder=$2
    local root=$folder/googletest-root
    if [[ ! -f $root/lib/cmake/GTest/GTestConfig.cmake ]]; then
        # Run inside $(...), where set -e does not reach: each step is checked here.
        cmake -S /usr/src/googletest -B "$folder/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$root" >/dev/null &&
            cmake --build "$folder/googletest" -j"${JOBS:-$(nproc)}" >/dev/null &&
            cmake --install "$folder/googletest" >/dev/null || return 1
    fi
    echo "$root"
}
