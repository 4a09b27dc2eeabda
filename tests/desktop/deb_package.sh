# The Debian package of a build folder, made once for the package tests. Run as
#   bash deb_package.sh BUILD_DIR      (CTest's package_deb_build, their fixture)
# it makes BUILD_DIR/package-test/*.deb. Sourced by a package test:
#   begin_package_test BUILD_DIR   sets $build, a $scratch folder removed on exit, fail(), and
#                                  $deb, the package
#   scratch_root                   makes an empty dpkg root, $root, in $scratch, in which
#   scratch_dpkg ARGUMENTS...      runs dpkg
deb_folder() { echo "$1/package-test"; }

begin_package_test() {
    build=$(realpath "$1")
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    fail() { echo "FAIL: $*" >&2; exit 1; }
    built_deb "$build"  # made by package_deb_build
}

# dpkg on a root of its own: its own package database, nothing of the machine's touched. The
# database lists none of the libraries the package depends on; the machine's own are there.
scratch_root() {
    root="$scratch/root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
}
scratch_dpkg() {
    dpkg --root="$root" --force-depends --log=/dev/null "$@" >>"$scratch/dpkg.log" 2>&1 ||
        { cat "$scratch/dpkg.log" >&2; fail "dpkg $*"; }
}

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
