#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The make that Qt's configure runs (tools/build-qt-windows.sh passes it as
# MAKE). Before anything else, configure compiles a qmake of its own, one
# file after another, in its build folder's qmake/. With -external-hostbindir
# that qmake is never run: configure and every Makefile it writes use
# Debian's qmake of the same Qt. So in that one folder, Debian's qmake is put
# where configure's would go; all other calls go to make itself.
set -eu

# shellcheck disable=SC2016 # a literal make variable
if [ -f Makefile ] && [ "$(basename "$PWD")" = qmake ] &&
   grep -q '^binary: \$(BUILD_PATH)/qmake/qmake' Makefile; then
    case "${1:-}" in
        ""|-s)
            mkdir -p ../bin
            ln -sf "$TRUTHORDARE_HOST_QMAKE" ../bin/qmake
            exit 0 ;;
    esac
fi
exec make "$@"
