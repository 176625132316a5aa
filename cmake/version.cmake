# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The version and the day it was released are those of the latest entry of
# debian/changelog, and the maintainer is debian/control's: the Debian
# package is built from those files, and the rest (the project's version,
# the metainfo, the man page, the Windows installer's contact) reads them
# here. Included from the top-level CMakeLists.txt before project(), which
# takes the version.
#   truthordare_version       1.0.0
#   truthordare_release_date  2026-12-15 (UTC)
#   TRUTHORDARE_MAINTAINER    Name <address>

set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set(control ${CMAKE_CURRENT_LIST_DIR}/../debian/control)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${control})

# dpkg-parsechangelog, which dpkg-buildpackage reads them with too (dpkg-dev
# is in every build's packages, as build-essential is).
foreach(field Version Timestamp)
    execute_process(COMMAND dpkg-parsechangelog -l ${changelog} -S ${field}
                    OUTPUT_VARIABLE ${field} OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-parsechangelog could not read ${field} from ${changelog}")
    endif()
endforeach()
if(NOT Version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "debian/changelog's latest version is no project version: '${Version}'")
endif()
set(truthordare_version ${Version})
execute_process(COMMAND date --utc --date=@${Timestamp} +%Y-%m-%d
                OUTPUT_VARIABLE truthordare_release_date OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "debian/changelog's latest date is no time: '${Timestamp}'")
endif()

# The project has no mail address yet: .invalid says so honestly, and a
# packager who publishes the package puts a real one in debian/control.
file(STRINGS ${control} maintainer REGEX "^Maintainer: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Maintainer: *" "" TRUTHORDARE_MAINTAINER "${maintainer}")
if(NOT TRUTHORDARE_MAINTAINER MATCHES "^[^<]+ <[^>]+>$")
    message(FATAL_ERROR "debian/control names no Maintainer: '${maintainer}'")
endif()
