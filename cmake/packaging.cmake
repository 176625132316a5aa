# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The packages CPack makes of the install (data/): the Debian package on
# Linux, a zip and an NSIS installer on Windows. Included from the top-level
# CMakeLists.txt once data/ has set up the install, so that CPackConfig.cmake
# lands at the top of the build folder, where make and tools/build-windows.sh
# run cpack with it.

set(CPACK_PACKAGE_NAME truth-or-dare)
if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_VENDOR "Truth or Dare developers")
    # Named apart, for the tests: include(CPack) leaves CPACK_PACKAGE_FILE_NAME
    # set to the source package's name.
    # NSIS would store each file's time, and gives the files it makes itself
    # (its plugins, the uninstaller) the time of the build: with no times
    # stored, the same sources give the same installer.
    set(CPACK_NSIS_DEFINES "SetDateSave off")
    if(truthordare_windows_bits EQUAL 64)
        # A 64-bit installer, so that it installs into the 64-bit Program Files
        # and registers its uninstaller in the 64-bit view of the registry;
        # its target must come before the script (makensis-amd64.sh says why).
        set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
        set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/makensis-amd64.sh)
    endif()
    set(truthordare_windows_package
        truth-or-dare-${PROJECT_VERSION}-win${truthordare_windows_bits})
    # What tools/spdx.py needs to know of the program beyond the link.
    file(WRITE ${PROJECT_BINARY_DIR}/program.json
         "{\"version\": \"${PROJECT_VERSION}\", \"package\": \"${truthordare_windows_package}\"}\n")
    set(CPACK_PACKAGE_FILE_NAME ${truthordare_windows_package})
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Truth or Dare")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Truth or Dare")
    # The Start-menu shortcut, which shows the icon inside the .exe.
    set(CPACK_PACKAGE_EXECUTABLES truth-or-dare "Truth or Dare")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_PACKAGE_NAME "Truth or Dare")
    set(CPACK_NSIS_DISPLAY_NAME "Truth or Dare")
    set(CPACK_NSIS_MUI_ICON ${truthordare_windows_icon})
    set(CPACK_NSIS_MUI_UNIICON ${truthordare_windows_icon})
    # The icon of the entry in Windows' list of installed programs.
    set(CPACK_NSIS_INSTALLED_ICON_NAME truth-or-dare.exe)
    # No "Run" on the finish page: the installer runs as administrator, and
    # so would the game it starts. Debian's NSIS has no sound way to start a
    # program as the user who started the installer.
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
else()
    set(CPACK_GENERATOR DEB)
    # Only here: the Windows program is stripped as it is linked, so that its
    # packages ship the very file the tests ran.
    set(CPACK_STRIP_FILES ON)
    # The package's bill of materials, written beside it.
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/spdx-deb.cmake)
    set(CPACK_TRUTHORDARE_PYTHON ${TRUTHORDARE_PYTHON})
endif()
set(CPACK_PACKAGE_CONTACT "${TRUTHORDARE_MAINTAINER}")
# The synopsis starts without an article; description lines fit 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "party game of truths and dares for a group around one screen")
set(CPACK_PACKAGE_DESCRIPTION [[
Type everyone's name, pick a level, and the game names a random player,
who chooses Truth or Dare and gets a random Dutch prompt of that level.
The Extreme level is about sex, nudity and intimacy, for adults.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Depends: from the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every file is packed with the last commit's time, not the time of the build.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/source-date.cmake)
set(CPACK_TRUTHORDARE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
