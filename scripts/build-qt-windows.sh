#!/usr/bin/env bash
# Qt for Windows, built once from Debian's own qt6-base source with mingw-w64: Debian ships no Qt
# for mingw, and its source is the same version as the host tools (moc, rcc, uic) in
# qt6-base-dev-tools that the cross-build needs.
#   scripts/build-qt-windows.sh          prints the install prefix on its last line
# The result is kept in ${XDG_CACHE_HOME:-~/.cache}/grymka/qt-<version>-<key>, the key made of
# what changes the result: the Qt source version, the mingw-w64 toolchain's and the fonts'
# package versions, the configure options and the toolchain files. Editing this script's text
# keeps the cache; a second run returns at once. The build happens in a temporary folder that is
# renamed into place only at the end: a failed or stopped build leaves no half cache, and the
# next build removes such leftovers and the caches a new key superseded. It runs at the lowest
# priority on QT_JOBS (default 2) cores; other work on the machine goes first.
# The system's apt configuration is not touched: the source comes through a private sources
# file and package lists, built from the Debian mirror the system already uses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QT_JOBS:-2}

scripts/install-deps.sh windows >&2

say() { echo "build-qt-windows: $*" >&2; }

qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
qt_upstream=${qt_source_version%%+*}
qt_upstream=${qt_upstream%%-*}
# Only what Grymka ++ uses: Core, Gui, Widgets and Test, with the windows platform and style
# plugins, and the offscreen platform for the Qt Test programs (Qt 6.4 builds it only with
# FreeType; the windows platform keeps its own font engines). The image, font and text
# libraries are Qt's bundled copies (there are no mingw builds of them in Debian). Traps: opengl
# needs INPUT_opengl=no as well or dynamic OpenGL stays on; the windows platform's font database
# needs direct2d (only direct2d1_1 can go); Debian's source has no wintab (tabletevent off) and
# builds androiddeployqt even when cross-compiling.
features_off=(sql network dbus vulkan printsupport concurrent xml icu glib zstd pkg_config
              tabletevent opengl direct2d1_1 androiddeployqt
              system_zlib system_png system_jpeg system_harfbuzz system_pcre2 system_doubleconversion
              system_freetype)
features_on=(gui widgets testlib direct2d freetype harfbuzz png jpeg)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
qt_options=(-DGRYMKA_WINE=OFF -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$multiarch/cmake
            -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DINPUT_opengl=no)
for f in "${features_off[@]}"; do qt_options+=("-DFEATURE_$f=OFF"); done
for f in "${features_on[@]}"; do qt_options+=("-DFEATURE_$f=ON"); done
# The offscreen platform of the Qt Test programs reads fonts only from Qt's own lib/fonts: it gets
# the faces the Linux offscreen runs draw with, so layouts measure alike.
test_fonts=(/usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf)

versions=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix \
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 fonts-dejavu-core)
key=$( { echo "$qt_source_version"; echo "$versions"; printf '%s\n' "${qt_options[@]}"
         cat cmake/mingw-w64.cmake cmake/mingw-w64-shared.cmake cmake/mingw-w64-qt.cmake
       } | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/grymka
prefix=$cache/qt-$qt_upstream-$key

if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    say "cached: $prefix"
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# One build at a time: holding the lock, any other build folder is a killed build's leftover.
exec 9>"$cache/.qt-build.lock"
flock 9
if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    say "cached (built meanwhile): $prefix"
    echo "$prefix"
    exit 0
fi
rm -rf "$cache"/.qt-build.??????
work=$(mktemp -d "$cache/.qt-build.XXXXXX")
log=$cache/qt-$qt_upstream-$key.log
trap 'rm -rf "$work"' EXIT
started=$SECONDS
say "building Qt $qt_source_version for x86_64-w64-mingw32 into $prefix (log: $log)"

# The mirror the system takes its packages from: the first one apt lists for this release's main.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=${GRYMKA_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' \
    "Codename: $codename" 'Component: main' | head -n1)}
[[ -n $mirror ]] || { say "no Debian mirror for $codename main in /etc/apt (set GRYMKA_DEBIAN_MIRROR)"; exit 1; }

apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sourceparts" "$apt_dir/cache/archives/partial" "$work/src"
echo "deb-src $mirror $codename main" >"$apt_dir/sources.list"
apt_options=(-o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts="$apt_dir/sourceparts"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
             -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update -qq >>"$log" 2>&1 || { tail -n 20 "$log" >&2; exit 1; }
(
    cd "$work/src"
    # The exact version of the host tools; an archive that moved on gives its own, same Qt release.
    apt-get "${apt_options[@]}" source -qq "qt6-base=$qt_source_version" >>"$log" 2>&1 ||
        apt-get "${apt_options[@]}" source -qq qt6-base >>"$log" 2>&1
) || { tail -n 20 "$log" >&2; exit 1; }
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[[ -n $source_dir && $(basename "$source_dir") == qt6-base-$qt_upstream* ]] ||
    { say "the archive's qt6-base is not Qt $qt_upstream: $(ls "$work/src")"; exit 1; }
say "source ready after $((SECONDS - started)) s"

cmake_args=(-G Ninja -S "$source_dir" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix"
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-qt.cmake" "${qt_options[@]}")
nice -n 19 cmake "${cmake_args[@]}" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
say "configured after $((SECONDS - started)) s; building on $jobs cores"
nice -n 19 cmake --build "$work/build" -j"$jobs" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
say "built after $((SECONDS - started)) s"
DESTDIR=$work/stage cmake --install "$work/build" >>"$log" 2>&1 || { tail -n 20 "$log" >&2; exit 1; }
[[ -f $work/stage$prefix/lib/cmake/Qt6/Qt6Config.cmake ]] || { say "install left no Qt6Config.cmake"; exit 1; }
mkdir -p "$work/stage$prefix/lib/fonts"
cp "${test_fonts[@]}" "$work/stage$prefix/lib/fonts/"

# The install is complete: move it into place in one step (another run may have won the race).
if ! mv -T "$work/stage$prefix" "$prefix" 2>/dev/null; then
    [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake ]] || { say "cannot move the build to $prefix"; exit 1; }
fi
# Caches of other keys were superseded by this one.
find "$cache" -mindepth 1 -maxdepth 1 -name 'qt-*' ! -name "qt-$qt_upstream-$key" \
    ! -name "qt-$qt_upstream-$key.log" -exec rm -rf {} +
say "done after $((SECONDS - started)) s: $(du -sh "$prefix" | cut -f1)"
echo "$prefix"
