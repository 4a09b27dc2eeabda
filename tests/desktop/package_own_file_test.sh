#!/usr/bin/env bash
# The user's own file outlives the Debian package: the package is installed with dpkg into a
# scratch root (its own package database, nothing of the machine's touched), a user adds an
# entry with the installed grymka-cli, and the same package installed again, removed and purged
# leaves that file as it was.
#   package_own_file_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/deb_package.sh"
begin_package_test "$1"

scratch_root
scratch_dpkg -i "$deb"
[[ -x "$root/usr/lib/grymka/grymka-cli" ]] || fail "grymka-cli not installed"
home="$root/home/ala"
mkdir -p "$home"
own="$home/.local/share/grymka/grymy.dat"
env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/grymka-cli" --add '(-_-)zzz' 'śpię, nie budzić' ||
    fail "grymka-cli --add"
[[ -f "$own" ]] || fail "no own file at $own"
cp "$own" "$scratch/own-before"
listed=$(env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/grymka-cli" --own)
[[ "$listed" == $'(-_-)zzz\tśpię, nie budzić' ]] || fail "grymka-cli --own lists: $listed"
echo "ok: grymka-cli --add saved the entry in ~/.local/share/grymka/grymy.dat"

scratch_dpkg -i "$deb"
cmp -s "$own" "$scratch/own-before" || fail "installing the package again changed the own file"
echo "ok: installed again, the own file is as it was"
scratch_dpkg -r grymka
[[ ! -e "$root/usr/lib/grymka/grymka" ]] || fail "the program is still there after dpkg -r"
cmp -s "$own" "$scratch/own-before" || fail "removing the package changed the own file"
scratch_dpkg -P grymka
cmp -s "$own" "$scratch/own-before" || fail "purging the package changed the own file"
[[ -z $(dpkg --root="$root" -l 2>/dev/null | awk '$2 == "grymka"') ]] || fail "grymka still listed"
echo "ok: removed and purged, the own file is as it was"
