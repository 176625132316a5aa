#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds Qt's qtbase for Windows, static and release, from Debian's own source
# package of the Qt that the Linux build uses, and prints the folder it is
# installed in. It is built once per machine and target: the result is kept
# under ${XDG_CACHE_HOME:-$HOME/.cache}, keyed by the Qt version, the cross
# compiler and the configure options, so that a change of any of them builds
# anew. A Qt counts only once it carries the stamp written after its last
# file, so a half-finished build is never taken for a finished one.
#   tools/build-qt-windows.sh [i686|x86_64]   builds if needed, prints the folder
#   tools/build-qt-windows.sh --cached [i686|x86_64]
#                       prints the folder of a finished Qt, or fails: no build
set -eu

cached_only=false
if [ "${1:-}" = --cached ]; then
    cached_only=true
    shift
fi

say() { echo "build-qt-windows ($arch): $*" >&2; }

arch=${1:-i686}
case "$arch" in
    i686|x86_64) ;;
    *) echo "usage: $0 [--cached] [i686|x86_64]" >&2; exit 2 ;;
esac
cross=$arch-w64-mingw32
tools_dir=$(cd "$(dirname "$0")" && pwd)
source_package=qtbase-opensource-src
qt_version=$(dpkg-query -W -f='${Version}' qtbase5-dev)
toolchain=$("$cross-g++-posix" --version | head -n 1)
host_tools=/usr/lib/qt5/bin
# Debian's host tools stand in for the ones this Qt would build, so they must
# be of the very same Qt: the same package version, and each tool says so.
for package in qtbase5-dev-tools qt5-qmake; do
    package_version=$(dpkg-query -W -f='${Version}' "$package")
    if [ "$package_version" != "$qt_version" ]; then
        echo "build-qt-windows: $package $package_version does not match qtbase5-dev $qt_version" >&2
        exit 1
    fi
done
for tool in moc rcc uic; do
    case $("$host_tools/$tool" -v 2>&1) in
        "$tool ${qt_version%%[+-]*}") ;;
        *) echo "build-qt-windows: $host_tools/$tool is not Qt ${qt_version%%[+-]*}" >&2; exit 1 ;;
    esac
done
if [ "$("$host_tools/qmake" -query QT_VERSION)" != "${qt_version%%[+-]*}" ]; then
    echo "build-qt-windows: $host_tools/qmake is not Qt ${qt_version%%[+-]*}" >&2
    exit 1
fi

# Only what the game uses: Core, Gui, Widgets, the Windows platform and the
# Windows Vista style, with Qt's own copies of the libraries it needs, so the
# .exe depends on nothing but Windows. No Qt Test: the Windows build runs no
# Qt Test suite. The features switched off below the first lines are the
# largest parts of Qt that the game never reaches but a static link still
# pulls in (MIME database, East Asian codecs, top-level domain list, style
# sheets, graphics view, state machine, ODF and Markdown), about 1.6 MiB of
# the .exe. The lines after them leave out the rest that the game never
# uses, so that there is less to compile: processes, shared memory, file
# watching, XML, proxy models, command lines, PDF, QPicture, QMovie, session
# management, and the widgets and dialogs that the game has none of. The
# Windows Vista style draws tool bars, tabs, spin boxes, item views, text
# edits, message boxes and input dialogs, so those stay.
# Without the library feature Qt can load no DLL by name at all: a static Qt
# already declines plugin DLLs (the plugins the game needs are linked in),
# and this also closes QLibrary's other uses, such as QT_LOAD_TESTABILITY.
# The prefix is only a name compiled into QtCore; the files go to the cache
# (-extprefix), and the cache folder is mapped out of every file name the
# compiler records, so no path of the build machine reaches the .exe.
# Qt is hardened as the game's own code is (cmake/hardening.cmake): the
# stack protector and the checked string and memory functions, both from
# GCC's libssp, which configure's test programs link too.
# Qt's host tools (moc, rcc, uic and the rest) are Debian's own build of the
# same Qt, so they are not built again for each target (see below), and
# precompiled headers spare every Qt source a parse of Qt's large headers.
configure_options="-xplatform win32-g++ -device-option CROSS_COMPILE=$cross-
 -static -static-runtime -release -optimize-size -opensource -confirm-license
 -nomake examples -nomake tests -pch -no-feature-library
 -external-hostbindir $host_tools -no-feature-testlib -no-direct2d
 -qt-zlib -qt-libpng -no-libjpeg -no-gif -qt-freetype -qt-harfbuzz -qt-pcre
 -no-icu -no-openssl -no-opengl -no-dbus -no-sql-sqlite -no-feature-sql
 -no-feature-network -no-feature-xml -no-feature-concurrent
 -no-feature-printer -no-feature-vulkan -no-feature-tabletevent
 -no-mimetype-database -no-feature-big_codecs -no-feature-topleveldomain
 -no-feature-style-stylesheet -no-feature-graphicsview -no-feature-statemachine
 -no-feature-textodfwriter -no-feature-textmarkdownreader
 -no-feature-textmarkdownwriter
 -no-feature-process -no-feature-sharedmemory -no-feature-systemsemaphore
 -no-feature-filesystemwatcher -no-feature-xmlstream -no-feature-proxymodel
 -no-feature-stringlistmodel -no-feature-commandlineparser
 -no-feature-jalalicalendar -no-feature-hijricalendar
 -no-feature-pdf -no-feature-picture -no-feature-movie
 -no-feature-imageformat_ppm -no-feature-imageformat_xbm
 -no-feature-sessionmanager -no-feature-desktopservices
 -no-feature-systemtrayicon -no-feature-whatsthis
 -no-feature-filesystemmodel -no-feature-calendarwidget
 -no-feature-datetimeedit -no-feature-colordialog -no-feature-errormessage
 -no-feature-progressdialog -no-feature-wizard -no-feature-mdiarea
 -no-feature-dockwidget -no-feature-statusbar
 -no-feature-toolbox -no-feature-splitter -no-feature-sizegrip
 -no-feature-dial -no-feature-lcdnumber -no-feature-progressbar
 -no-feature-splashscreen -no-feature-keysequenceedit -no-feature-undocommand
 -no-feature-scroller -no-feature-gestures -no-feature-effects
 -no-feature-commandlinkbutton
 QMAKE_CFLAGS+=-ffunction-sections QMAKE_CFLAGS+=-fdata-sections
 QMAKE_CXXFLAGS+=-ffunction-sections QMAKE_CXXFLAGS+=-fdata-sections
 QMAKE_CFLAGS+=-ffile-prefix-map=@CACHE@/=
 QMAKE_CXXFLAGS+=-ffile-prefix-map=@CACHE@/=
 QMAKE_CFLAGS+=-fstack-protector-strong QMAKE_CXXFLAGS+=-fstack-protector-strong
 QMAKE_CFLAGS+=-D_FORTIFY_SOURCE=2 QMAKE_CXXFLAGS+=-D_FORTIFY_SOURCE=2
 QMAKE_LFLAGS+=-fstack-protector-strong"
# Parts of qtbase that the build would make but the .exe never contains: the
# host tools (qmake among them), which Debian's take the place of, with the
# bootstrap library they are built from, and the two platform plugins that
# are not Windows'.
skipped_parts="qmake src/tools/bootstrap src/tools/moc src/tools/rcc src/tools/uic
 src/tools/qlalr src/tools/tracegen
 src/plugins/platforms/minimal src/plugins/platforms/offscreen"
neutral_prefix=/qt5-static

key=$(printf '%s\n%s\n%s\n%s\n%s\n' "$qt_version" "$toolchain" "$configure_options" \
      "$skipped_parts" "$neutral_prefix" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/truth-or-dare/qt-windows
prefix=$cache/$key
source=$cache/source-$qt_version
configure_options=$(printf '%s' "$configure_options" | sed "s|@CACHE@|$cache|g")

# A finished Qt is used at once, whatever else is building beside it.
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
if $cached_only; then
    exit 1
fi

# One build of each Qt at a time: a second caller waits, then takes the
# finished one. The shared source is fetched under a lock of its own.
mkdir -p "$cache"
exec 9>"$cache/$key.lock"
if ! flock -n 9; then
    say "another build of this Qt for Windows is running; waiting for it"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

say "no Qt for Windows ($cross) in $cache yet; building Qt $qt_version once for this machine"
say "(README.md says how long it takes; later builds reuse it)"

# Debian's source package, through a private apt state that lists the
# machine's own Debian archives as deb-src: the machine's apt configuration is
# left as it is, and apt checks the sources against Debian's signed release
# files as usual. It is kept, so that a change of options or target needs no
# download.
exec 8>"$cache/source.lock"
flock 8
if [ ! -f "$source/.complete" ]; then
    say "step 1/4: fetching Debian's source package $source_package $qt_version"
    rm -rf "$source"
    apt_dir=$source/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # deb822 stanzas of Debian's archives, turned into source stanzas.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && (/debian-archive-keyring/ || !/Signed-By:/) {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
             }' "$file"
    done > "$apt_dir/parts/debian-src.sources"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\(.*debian.*\)$/deb-src \1/p' "$file"
    done > "$apt_dir/parts/debian-src.list"
    apt_options="-q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$apt_dir/parts
     -o Dir::State::Lists=$apt_dir/lists -o Dir::Cache::Archives=$apt_dir/archives
     -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root"
    # shellcheck disable=SC2086
    apt-get $apt_options update >&2
    # shellcheck disable=SC2086
    (cd "$source" && apt-get $apt_options source --download-only \
        "$source_package=$qt_version" >&2)
    dpkg-source -x "$source"/*.dsc "$source/qtbase" >&2
    rm -rf "$apt_dir" "$source"/*.tar.* "$source"/*.dsc
    touch "$source/.complete"
fi
flock -u 8

scratch=$cache/$key.partial
rm -rf "$scratch" "$prefix"
mkdir -p "$scratch"

say "step 2/4: configuring"
mkdir -p "$scratch/build"
# Whatever make this script runs under must not hand its job slots on.
unset MAKEFLAGS MFLAGS MAKELEVEL
# configure's own make stands Debian's qmake in for the one configure would
# compile (see tools/qt-configure-make.sh).
# shellcheck disable=SC2086
(cd "$scratch/build" && MAKE=$tools_dir/qt-configure-make.sh \
    TRUTHORDARE_HOST_QMAKE=$host_tools/qmake "$source/qtbase/configure" -prefix "$neutral_prefix" \
    -extprefix "$prefix" $configure_options > "$scratch/configure.log" 2>&1) || {
    tail -n 40 "$scratch/configure.log" >&2; exit 1; }

# Every Makefile first, so that qmake has written where each host tool is,
# then a do-nothing Makefile in each skipped part's place: qmake's parent
# Makefiles make a part only through its own Makefile, which they keep.
say "step 3/4: building and installing (the long part; progress below)"
jobs=$(nproc)
(cd "$scratch/build" && make sub-src-qmake_all > "$scratch/qmake.log" 2>&1) || {
    tail -n 40 "$scratch/qmake.log" >&2; exit 1; }
for part in $skipped_parts; do
    # The top Makefile writes qmake's own only where there is none yet.
    case $part in
        qmake) makefile=$scratch/build/qmake/Makefile.qmake-aux ;;
        *) makefile=$scratch/build/$part/Makefile
           [ -f "$makefile" ] || { say "no Makefile for $part"; exit 1; } ;;
    esac
    printf '%s\n' "# Left out of this Qt (tools/build-qt-windows.sh)." \
        "first all install uninstall clean distclean qmake qmake_all:" > "$makefile"
done
# Built and installed in one run: a separate install step rebuilds much again.
(cd "$scratch/build" && make -j"$jobs" install > "$scratch/build.log" 2>&1) &
make_pid=$!
# About 830 files: the bundled libraries and corelib, then gui, widgets and
# the plugins last.
while kill -0 "$make_pid" 2>/dev/null; do
    sleep 60
    compiled=$(grep -c -- ' -c ' "$scratch/build.log" 2>/dev/null || true)
    latest=$(grep -- ' -c ' "$scratch/build.log" 2>/dev/null | tail -n 1 |
             grep -o 'qtbase/src/[^ ]*' | tail -n 1 || true)
    say "  ... $compiled of about 830 files compiled, latest ${latest#qtbase/}"
done
wait "$make_pid" || { tail -n 40 "$scratch/build.log" >&2; exit 1; }

# Qt's CMake files look for qmake, moc, rcc and uic in its own bin folder.
mkdir -p "$prefix/bin"
for tool in qmake moc rcc uic; do
    ln -sf "$host_tools/$tool" "$prefix/bin/$tool"
done

# Qt is linked into the program, so its licences ship with it.
mkdir -p "$prefix/licenses"
cp "$source/qtbase/LICENSE.LGPL3" "$source/qtbase/LICENSE.GPL3" "$prefix/licenses/"
rm -rf "$scratch"
touch "$prefix/.complete"
say "step 4/4: done; Qt for Windows is in $prefix"
echo "$prefix"
