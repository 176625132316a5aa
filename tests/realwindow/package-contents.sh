#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks what the Debian package of a configured tree holds and declares, as
# `make install` would install it (find-package.sh finds it).
#
#   package-contents.sh BUILD_DIR APP_ID QT_MAJOR_VERSION
set -euo pipefail

build=$(realpath "$1")
app_id=$2
qt=$3

# shellcheck source=tests/realwindow/find-package.sh
source "$(dirname "$0")/find-package.sh"
find_deb "$build"

# "MODE OWNER SIZE DATE TIME PATH" per entry.
listing=$(dpkg-deb -c "$deb")
mode_of() {
    local mode path
    while read -r mode _ _ _ _ path; do
        [ "$path" != "$1" ] || echo "$mode"
    done <<<"$listing"
}

entries=(
    "./usr/games/truth-or-dare -rwxr-xr-x"
    "./usr/share/applications/$app_id.desktop -rw-r--r--"
    "./usr/share/metainfo/$app_id.metainfo.xml -rw-r--r--"
    "./usr/share/man/man6/truth-or-dare.6.gz -rw-r--r--"
    "./usr/share/doc/truth-or-dare/copyright -rw-r--r--"
    "./usr/share/doc/truth-or-dare/changelog.gz -rw-r--r--"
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
# /usr/games is on a desktop user's PATH.
[ "$(mode_of "./usr/games/${exec_line#Exec=}")" = -rwxr-xr-x ] ||
    fail "$exec_line does not start the installed program"
pass "$exec_line starts /usr/games/${exec_line#Exec=}"
# The menu shows the icon the entry names, from the hicolor theme at every
# size a menu or launcher asks for.
icon=$(grep -m 1 '^Icon=' <<<"$desktop_entry") || fail "the desktop entry names no icon"
icon=${icon#Icon=}
[ "$icon" = "$app_id" ] || fail "the desktop entry names icon '$icon', not $app_id"
icon_files=("./usr/share/icons/hicolor/scalable/apps/$icon.svg")
# Every size the icon is drawn in (data/icons/sizes.txt).
sizes=$(grep -x '[0-9][0-9]*' "$(dirname "$0")/../../data/icons/sizes.txt") || fail "no icon sizes listed"
for size in $sizes; do
    icon_files+=("./usr/share/icons/hicolor/${size}x$size/apps/$icon.png")
done
for file in "${icon_files[@]}"; do
    [ "$(mode_of "$file")" = -rw-r--r-- ] || fail "icon $file is not in the package"
done
pass "Icon=$icon, in hicolor as SVG and $((${#icon_files[@]} - 1)) PNG sizes"
metainfo=$(unpacked "./usr/share/metainfo/$app_id.metainfo.xml")
grep -qF "<id>$app_id</id>" <<<"$metainfo" || fail "the metainfo is not for $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" <<<"$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
pass "the metainfo of $app_id launches $app_id.desktop"
version=$(dpkg-deb -f "$deb" Version)
grep -qF "<release version=\"$version\"" <<<"$metainfo" ||
    fail "the metainfo has no release $version"
pass "the metainfo lists release $version"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' <<<"$metainfo" ||
    fail "the metainfo does not name the licence GPL-3.0-or-later"
pass "the metainfo names the licence GPL-3.0-or-later"

# The changelog's latest entry is this version, by this maintainer.
changelog=$(unpacked ./usr/share/doc/truth-or-dare/changelog.gz | gzip -dc)
[ "$(head -n 1 <<<"$changelog")" = "truth-or-dare ($version) unstable; urgency=medium" ] ||
    fail "the changelog starts with: $(head -n 1 <<<"$changelog")"
grep -qF " -- $(dpkg-deb -f "$deb" Maintainer)  " <<<"$changelog" ||
    fail "the changelog is not signed by the package's Maintainer"
pass "the changelog's latest entry is $version, by the Maintainer"
# man(1) reads the page as installed, and it renders without complaint.
unpacked ./usr/share/man/man6/truth-or-dare.6.gz >"$work/truth-or-dare.6.gz"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/truth-or-dare.6.gz" 2>&1 >"$work/man.txt")
[ -z "$man_warnings" ] || fail "man page: $man_warnings"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS FILES; do
    grep -qx "$heading" "$work/man.txt" || fail "the man page has no $heading section"
done
pass "the man page renders cleanly, with NAME, SYNOPSIS, DESCRIPTION, OPTIONS and FILES"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
pass "Section: games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
pass "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
# dpkg-shlibdeps names the Debian packages of the libraries the program
# links: those of the Qt it was built with (Qt 6's carry its X11 platform
# plugin), and none of the other's.
depends=$(dpkg-deb -f "$deb" Depends)
for library in core gui widgets; do
    package=libqt$qt$library$qt
    [ "$qt" = 5 ] && [ "$library" = core ] && package=libqt5core5a
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
other=$((qt == 6 ? 5 : 6))
! grep -q "libqt$other" <<<"$depends" || fail "Depends names Qt $other: $depends"
pass "Depends: $depends"

# The bill of materials beside the package: a valid SPDX 2.3 document whose
# checksums are the package's and its files', whose dependencies are the
# package's Depends, and which comes out the same when written again.
spdx=${deb%.deb}.spdx.json
[ -f "$spdx" ] || fail "no bill of materials $(basename "$spdx") beside the package"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
python3 "$(dirname "$0")/../spdx-check.py" "$spdx" --package "$deb" --contents "$work/root" ||
    fail "the bill of materials does not hold"
grep -q '"fileName": "./usr/games/truth-or-dare"' "$spdx" || fail "the bill of materials lacks the program"
# The package names alone, without versions or alternatives' bars.
python3 -c '
import re, sys
for name in re.split(r"[,|]", sys.argv[1]):
    name = re.sub(r"\(.*|\s", "", name)
    if name:
        print(name)' "$depends" | sort -u >"$work/depends"
python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
names = {p["SPDXID"]: p["name"] for p in doc["packages"]}
for r in doc["relationships"]:
    if r["relationshipType"] == "DEPENDS_ON":
        print(names[r["relatedSpdxElement"]])' "$spdx" | sort -u >"$work/listed"
if [ ! -s "$work/depends" ] || ! cmp -s "$work/depends" "$work/listed"; then
    fail "the bill of materials lists $(paste -sd ' ' "$work/listed") as dependencies; Depends names $(paste -sd ' ' "$work/depends")"
fi
pass "the bill of materials lists the Depends: $(paste -sd ' ' "$work/listed")"
mkdir "$work/again"
python3 "$(dirname "$0")/../../tools/spdx.py" deb "$deb" "$work/again" >/dev/null
cmp -s "$spdx" "$work/again/$(basename "$spdx")" || fail "the bill of materials differs when written again"
for folder in "$build" "$(cd "$(dirname "$0")/../.." && pwd)" "$HOME"; do
    ! grep -qF -- "$folder" "$spdx" || fail "the bill of materials names $folder"
done
pass "the bill of materials is the same when written again, and names no folder of the build machine"

# dh_strip's -dbgsym package beside it holds the program's debug information,
# where a debugger looks for it: under the program's build id.
dbgsym=$(dirname "$deb")/truth-or-dare-dbgsym_${version}_$(dpkg-deb -f "$deb" Architecture).deb
[ -f "$dbgsym" ] || fail "no $(basename "$dbgsym") beside the package"
build_id=$(readelf --notes "$work/root/usr/games/truth-or-dare" | awk '/Build ID:/ { print $3 }')
[ -n "$build_id" ] || fail "the packaged program has no build id"
debug_file=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dbgsym_listing=$(dpkg-deb -c "$dbgsym")
grep -q " $debug_file\$" <<<"$dbgsym_listing" || fail "$(basename "$dbgsym") lacks $debug_file"
[ "$(dpkg-deb -f "$dbgsym" Depends)" = "truth-or-dare (= $version)" ] ||
    fail "$(basename "$dbgsym") depends on $(dpkg-deb -f "$dbgsym" Depends)"
pass "$(basename "$dbgsym") holds the program's debug information ($debug_file)"
