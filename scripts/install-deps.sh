#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing, without questions.
#   scripts/install-deps.sh [build|run|test|fuzz|wine|windows|bench|desktop|all ...]
# `wine` (the Windows cross-check: mingw-w64 and Wine), `windows` (the whole program for Windows:
# Qt built from Debian's source, the setup program, the runs under Wine) and `bench` (the
# benchmarks with the tools they are compared with) are asked for by name only; `all` leaves them
# out because only `make test-wine`, `make windows`, `make test-windows` and `make bench` need them.
set -euo pipefail

build=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
       qt6-translations-l10n libutfcpp-dev libsimdjson-dev libgl-dev fonts-dejavu-core
       python3 unicode-data unicode-cldr-core librsvg2-bin)
run=(xvfb xauth openbox imagemagick x11-utils xdotool xclip fonts-noto-color-emoji)
test=(libgtest-dev libgmock-dev clang-format python3 valgrind hunspell hunspell-pl)
fuzz=(cmake make clang libclang-rt-14-dev libutfcpp-dev libsimdjson-dev)
# The Windows build makes grymy.dat and the emoji pictures like any other (python3, the Unicode
# data, rsvg-convert).
wine=(cmake make g++-mingw-w64-x86-64-posix googletest libutfcpp-dev wine wine64 xvfb xauth
      python3 unicode-data unicode-cldr-core librsvg2-bin)
# Qt's source through apt-get source (dpkg-dev unpacks it, Qt 6.4's syncqt is Perl), the host's
# moc, rcc and uic with their CMake files (qt6-base-dev), Qt's Polish translation, NSIS and zip
# for the setup program and the zip, and Wine in a private X server.
windows=(cmake make ninja-build perl dpkg-dev g++-mingw-w64-x86-64-posix googletest libutfcpp-dev
         qt6-base-dev qt6-base-dev-tools qt6-translations-l10n nsis zip unzip wine wine64
         xvfb xauth openbox imagemagick x11-utils xdotool fonts-dejavu-core python3 unicode-data
         unicode-cldr-core librsvg2-bin)
bench=(libbenchmark-dev libx11-dev hyperfine gnuplot-nox time valgrind python3 mawk)
# The menu entry and metainfo validators, the Debian package (dpkg-shlibdeps needs file) and a
# screen reader's view over AT-SPI.
desktop=(desktop-file-utils appstream dpkg-dev file python3-pyatspi at-spi2-core dbus-daemon dbus-bin)

wanted=()
for group in "${@:-all}"; do
    case "$group" in
        build) wanted+=("${build[@]}") ;;
        run) wanted+=("${build[@]}" "${run[@]}") ;;
        test) wanted+=("${build[@]}" "${run[@]}" "${test[@]}" "${fuzz[@]}" "${desktop[@]}") ;;
        desktop) wanted+=("${build[@]}" "${desktop[@]}") ;;
        wine) wanted+=("${wine[@]}") ;;
        windows) wanted+=("${windows[@]}") ;;
        bench) wanted+=("${build[@]}" "${run[@]}" "${bench[@]}") ;;
        fuzz) wanted+=("${fuzz[@]}") ;;
        all) wanted+=("${build[@]}" "${run[@]}" "${test[@]}" "${fuzz[@]}" "${desktop[@]}") ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
