# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the 32- and 64-bit Windows toolchain files share: Debian's MinGW-w64
# cross compiler for ${mingw_triple} (the POSIX thread model, which Qt's
# threads need). Qt for Windows is found through CMAKE_PREFIX_PATH;
# tools/build-qt-windows.sh prints where it is.

set(CMAKE_SYSTEM_NAME Windows)

# Windows programs link the static Qt 5.15 that tools/build-qt-windows.sh
# builds; CMakeLists.txt refuses any other choice for Windows.
set(TRUTHORDARE_QT 5 CACHE STRING "Major version of Qt to build with: 6 or 5")

set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Libraries and headers come from the MinGW tree and from Qt for Windows
# only; programs (Qt's moc and rcc among them) run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
