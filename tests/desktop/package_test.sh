#!/usr/bin/env bash
# Takes the Debian package of a build folder (made by the fixture package_deb_build) and checks
# what a user gets: the control fields, the exact file list, and that the unpacked tree is a valid
# desktop application whose PATH link reaches the program with its dictionary beside it.
#   package_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/deb_package.sh"
begin_package_test "$1"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == grymka ]] || fail "Package: $(field Package)"
[[ $(field Version) == 1.0.0 ]] || fail "Version: $(field Version)"
[[ $(field Section) == utils ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<\>@]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# shlibdeps must have found the Qt libraries the program links; the display plugins are named.
depends=$(field Depends)
for package in libqt6widgets6 libqt6gui6 libqt6dbus6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "Depends lacks $package: $depends"
done
echo "ok: control fields; Depends: $depends"

# Every file and link the package installs; directories follow from them.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
    sort >"$scratch/files"
sort >"$scratch/expected" <<'LIST'
./usr/bin/grymka -> ../lib/grymka/grymka
./usr/bin/grymka-cli -> ../lib/grymka/grymka-cli
./usr/lib/grymka/grymka
./usr/lib/grymka/grymka-cli
./usr/lib/grymka/grymka-copy
./usr/lib/grymka/grymka-search-provider
./usr/lib/grymka/grymy.dat
./usr/share/applications/example.grymka.Grymka.desktop
./usr/share/metainfo/example.grymka.Grymka.metainfo.xml
./usr/share/dbus-1/services/example.grymka.Grymka.SearchProvider.service
./usr/share/gnome-shell/search-providers/example.grymka.Grymka.search-provider.ini
./usr/share/krunner/dbusplugins/example.grymka.Grymka.desktop
./usr/share/icons/hicolor/16x16/apps/grymka.png
./usr/share/icons/hicolor/24x24/apps/grymka.png
./usr/share/icons/hicolor/32x32/apps/grymka.png
./usr/share/icons/hicolor/48x48/apps/grymka.png
./usr/share/icons/hicolor/64x64/apps/grymka.png
./usr/share/icons/hicolor/128x128/apps/grymka.png
./usr/share/icons/hicolor/256x256/apps/grymka.png
./usr/share/doc/grymka/copyright
./usr/share/doc/grymka/licences/Twemoji-CC-BY-4.0.txt
./usr/share/doc/grymka/licences/Unicode-3.0.txt
LIST
diff -u "$scratch/expected" "$scratch/files" >&2 || fail "the package's file list differs (- expected, + packaged)"
echo "ok: file list"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
[[ $(readlink -f "$root/usr/bin/grymka") == "$root/usr/lib/grymka/grymka" ]] || fail "usr/bin/grymka does not reach the program"
[[ -x "$root/usr/lib/grymka/grymka" && -s "$root/usr/lib/grymka/grymy.dat" ]] || fail "program or dictionary missing"
out=$(desktop-file-validate "$root"/usr/share/applications/*.desktop 2>&1) && [[ -z "$out" ]] ||
    fail "desktop-file-validate: $out"
# validate-tree also checks that the metainfo's launchable names a desktop file in the tree.
appstreamcli validate-tree --no-net "$root" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate-tree"; }
echo "ok: unpacked package validates as a desktop application"
