#!/usr/bin/env bash
# The own entries of the person running the tests, planted before the tests that start the
# program and checked after them. Those tests run with HOME and XDG_DATA_HOME pointing here: one
# that lets the program use this data folder instead of one of its own lists these entries first
# (and fails on its rows), and one that saves into it fails the check.
#   tester_data.sh plant|check HOME
set -euo pipefail
mode=$1
home=$2
folder="$home/.local/share/grymka"
own="$folder/grymy.dat"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Plain emoticons, several of them: an emoji row checked by colour would otherwise still be near
# the top, and a yellow face here could pass for it.
planted() {
    printf '%s\n' '# Grymki testującego' 'O_o ## własna grymka testującego' \
        ':-) ## uśmiech testującego' '(-_-) ## drzemka testującego' '<3 ## serce testującego'
}

case $mode in
    plant)
        rm -rf "$home"
        mkdir -p "$folder"
        planted >"$own"
        ;;
    check)
        [[ -f $own ]] || fail "the tester's own file $own is gone"
        cmp -s "$own" <(planted) || fail "a test changed the tester's own file $own: $(cat "$own")"
        beside=$(find "$folder" -mindepth 1 ! -path "$own")
        [[ -z $beside ]] || fail "a test wrote beside the tester's own file: $beside"
        echo "ok: the tester's own entries are as they were planted"
        ;;
    *) fail "unknown mode '$mode'" ;;
esac
