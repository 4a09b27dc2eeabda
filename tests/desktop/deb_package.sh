# The Debian package of a build folder, made once for the package tests. Run as
#   bash deb_package.sh BUILD_DIR      (CTest's package_deb_build, their fixture)
# it makes BUILD_DIR/package-test/*.deb; sourced by a package test, built_deb BUILD_DIR sets $deb
# to that package (needs fail()).
deb_folder() { echo "$1/package-test"; }

built_deb() {
    local debs=("$(deb_folder "$1")"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, got: ${debs[*]}"
    deb=${debs[0]}
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    out=$(deb_folder "$(realpath "$1")")
    rm -rf "$out"
    mkdir -p "$out"
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
        { cat "$out/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
fi
