# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows packages CPack makes of the install (data/): a zip and an NSIS
# installer. Included from the top-level CMakeLists.txt once data/ has set up
# the install, so that CPackConfig.cmake lands at the top of the build
# folder, where tools/build-windows.sh runs cpack with it. The Debian package
# is built from debian/.

if(NOT WIN32)
    return()
endif()
set(CPACK_PACKAGE_NAME truth-or-dare)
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
# The contact in Windows' list of installed programs: debian/control's
# Maintainer (cmake/version.cmake).
set(CPACK_PACKAGE_CONTACT "${TRUTHORDARE_MAINTAINER}")
# Every file is packed with the last commit's time, not the time of the build,
# and the installer packs its files in a fixed order (nsis-files.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/source-date.cmake
    ${PROJECT_SOURCE_DIR}/cmake/nsis-files.cmake)
# makensis works in its script's folder, where that list is written.
set(CPACK_NSIS_FULL_INSTALL "!include install-files.nsh")
set(CPACK_TRUTHORDARE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
