# Sourced by the package tests: build_deb BUILD_DIR makes the Debian package of a build folder
# into $scratch (which the caller makes and removes) and sets $deb to it. Needs fail().
build_deb() {
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log" >&2; fail "cpack"; }
    local debs=("$scratch"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, got: ${debs[*]}"
    deb=${debs[0]}
}
