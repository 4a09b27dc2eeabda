#!/usr/bin/env bash
# The desktop search service as the Debian package installs it, into a scratch root with dpkg:
# the D-Bus file starts the installed service, GNOME Shell's provider file names the installed
# menu entry and the service's bus name and path, KRunner's file the same name and path; and
# removing the package removes all four files.
#   package_search_provider_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/deb_package.sh"
begin_package_test "$1"

scratch_root
scratch_dpkg -i "$deb"

name=example.grymka.Grymka.SearchProvider
path=/example/grymka/Grymka/SearchProvider
service="$root/usr/share/dbus-1/services/$name.service"
provider="$root/usr/share/gnome-shell/search-providers/example.grymka.Grymka.search-provider.ini"
runner="$root/usr/share/krunner/dbusplugins/example.grymka.Grymka.desktop"
program="$root/usr/lib/grymka/grymka-search-provider"
files=("$service" "$provider" "$runner" "$program")
for file in "${files[@]}"; do
    [[ -f "$file" ]] || fail "not installed: ${file#"$root"}"
done

# key FILE KEY: the value of KEY= in FILE; the key must stand there once.
key() {
    local values
    values=$(sed -n "s/^$2=//p" "$1")
    [[ $(wc -l <<<"$values") -eq 1 && -n "$values" ]] || fail "${1#"$root"}: $2= must stand there once"
    echo "$values"
}
[[ $(head -n1 "$service") == "[D-BUS Service]" ]] || fail "the D-Bus file's group"
[[ $(key "$service" Name) == "$name" ]] || fail "the D-Bus file names $(key "$service" Name)"
# The path stands quoted, as dbus-daemon splits Exec as a shell does.
[[ $(key "$service" Exec) == "'/usr/lib/grymka/grymka-search-provider'" ]] ||
    fail "the D-Bus file starts $(key "$service" Exec)"
[[ -x "$program" ]] || fail "the D-Bus file's program is no program"
echo "ok: the session bus starts /usr/lib/grymka/grymka-search-provider as $name"

[[ $(head -n1 "$provider") == "[Shell Search Provider]" ]] || fail "the provider file's group"
desktop_id=$(key "$provider" DesktopId)
[[ -f "$root/usr/share/applications/$desktop_id" ]] || fail "DesktopId=$desktop_id is no installed menu entry"
[[ $(key "$provider" BusName) == "$name" && $(key "$provider" ObjectPath) == "$path" ]] ||
    fail "GNOME Shell would ask $(key "$provider" BusName) at $(key "$provider" ObjectPath)"
[[ $(key "$provider" Version) == 2 ]] || fail "the provider file's Version"
echo "ok: GNOME Shell's provider file names $desktop_id, $name and $path"

[[ $(key "$runner" X-Plasma-API) == DBus && $(key "$runner" X-Plasma-DBusRunner-Service) == "$name" &&
   $(key "$runner" X-Plasma-DBusRunner-Path) == "$path" ]] || fail "KRunner's file names another runner"
[[ $(key "$runner" X-KDE-PluginInfo-EnabledByDefault) == true ]] || fail "the runner is off by default"
echo "ok: KRunner's file names $name and $path"

scratch_dpkg -r grymka
for file in "${files[@]}"; do
    [[ ! -e "$file" ]] || fail "still there after dpkg -r: ${file#"$root"}"
done
echo "ok: dpkg -r removed the four files"
