#!/bin/bash
# Builds the Debian package of a configured and built tree, as `make install`
# does, and checks what it holds and declares.
#
#   package-contents.sh BUILD_DIR APP_ID
set -euo pipefail

build=$(realpath "$1")
app_id=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/package-contents.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
packages=("$work"/*.deb)
[ "${#packages[@]}" -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single .deb"
deb=${packages[0]}
echo "built $(basename "$deb")"

# "MODE OWNER SIZE DATE TIME PATH" per entry.
listing=$(dpkg-deb -c "$deb")
mode_of() {
    awk -v path="$1" '$NF == path { print $1 }' <<<"$listing"
}

entries=(
    "./usr/bin/truth-or-dare -rwxr-xr-x"
    "./usr/share/applications/$app_id.desktop -rw-r--r--"
    "./usr/share/metainfo/$app_id.metainfo.xml -rw-r--r--"
)
for entry in "${entries[@]}"; do
    read -r path mode <<<"$entry"
    [ "$(mode_of "$path")" = "$mode" ] || fail "$path is not in the package with mode $mode"
    pass "$path ($mode)"
done

# The menu entry starts the installed program, and the software centre finds
# the menu entry.
unpacked() {
    dpkg-deb --fsys-tarfile "$deb" | tar -xO "$1"
}
desktop_entry=$(unpacked "./usr/share/applications/$app_id.desktop")
exec_line=$(grep '^Exec=' <<<"$desktop_entry")
[ "$(mode_of "./usr/bin/${exec_line#Exec=}")" = -rwxr-xr-x ] ||
    fail "$exec_line does not start the installed program"
pass "$exec_line starts /usr/bin/${exec_line#Exec=}"
metainfo=$(unpacked "./usr/share/metainfo/$app_id.metainfo.xml")
grep -qF "<id>$app_id</id>" <<<"$metainfo" || fail "the metainfo is not for $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" <<<"$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
pass "the metainfo of $app_id launches $app_id.desktop"
version=$(dpkg-deb -f "$deb" Version)
grep -qF "<release version=\"$version\"" <<<"$metainfo" ||
    fail "the metainfo has no release $version"
pass "the metainfo lists release $version"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
pass "Section: games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
pass "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
# dpkg-shlibdeps names the Debian packages of the libraries the program links.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt5widgets5' <<<"$depends" || fail "Depends lacks Qt Widgets: $depends"
pass "Depends: $depends"
