#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The compiler cache of the Makefile's builds: CMake runs each compile of
# those builds through this script (CMAKE_CXX_COMPILER_LAUNCHER), so that a
# build, in this tree or in a new clone, takes the objects of the sources
# that did not change from an earlier build instead of compiling them again.
# The cache lives beside Qt for Windows, in
# ${XDG_CACHE_HOME:-$HOME/.cache}/truth-or-dare/ccache. Paths under this tree
# are hashed relative to it, so that clones in other folders share the
# cache; the builds map those paths out of what they make
# (-ffile-prefix-map), so an object from another clone is byte for byte the
# one a compile here makes. No folder's path is compiled in either: the
# suites are given what they read (the icons' folder) by CTest at run time.
# The reproducibility check's second clone builds
# without it (tests/reproducible.sh), so that a wrong object would show
# there. `ccache -d ~/.cache/truth-or-dare/ccache -s` shows how often it
# hit; deleting the folder only costs time.
#   tools/ccache.sh COMPILER [ARG...]
root=$(cd "$(dirname "$0")/.." && pwd)
CCACHE_DIR=${XDG_CACHE_HOME:-$HOME/.cache}/truth-or-dare/ccache
CCACHE_BASEDIR=$root
export CCACHE_DIR CCACHE_BASEDIR
exec ccache "$@"
