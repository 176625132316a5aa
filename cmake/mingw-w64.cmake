# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the 32- and 64-bit Windows toolchain files share: Debian's MinGW-w64
# cross compiler for ${mingw_triple} (the POSIX thread model, which Qt's
# threads need), and Qt for Windows, found through CMAKE_PREFIX_PATH.

set(CMAKE_SYSTEM_NAME Windows)

# Windows programs link the static Qt 5.15 that tools/build-qt-windows.sh
# builds; CMakeLists.txt refuses any other choice for Windows.
set(TRUTHORDARE_QT 5 CACHE STRING "Major version of Qt to build with: 6 or 5")

# Unless CMAKE_PREFIX_PATH names another, the Qt that
# tools/build-qt-windows.sh built for this target and keeps in its cache:
# every configure finds the same one, from make, `cmake --preset` or an IDE
# (CMakePresets.json).
if(NOT CMAKE_PREFIX_PATH)
    execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../tools/build-qt-windows.sh
                            --cached ${CMAKE_SYSTEM_PROCESSOR}
                    OUTPUT_VARIABLE CMAKE_PREFIX_PATH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE qt_cached)
    if(NOT qt_cached EQUAL 0)
        message(FATAL_ERROR "No Qt for Windows (${CMAKE_SYSTEM_PROCESSOR}) is built yet: "
                            "make windows builds it, or sh tools/build-qt-windows.sh "
                            "${CMAKE_SYSTEM_PROCESSOR}")
    endif()
endif()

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
