# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The version and the day it was released are those of the latest entry of
# debian/changelog, and the maintainer is debian/control's: the Debian
# package is built from those files, and the rest (the project's version,
# the metainfo, the man page, the Windows installer's contact) reads them
# here, so that the Windows build needs no dpkg. Included from the top-level
# CMakeLists.txt before project(), which takes the version.
#   truthordare_version       1.0.0
#   truthordare_release_date  2026-12-15 (UTC)
#   TRUTHORDARE_MAINTAINER    Name <address>

set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set(control ${CMAKE_CURRENT_LIST_DIR}/../debian/control)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${control})

# "truth-or-dare (1.0.0) unstable; urgency=medium", first of all.
file(STRINGS ${changelog} heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^truth-or-dare \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "debian/changelog starts with no version of truth-or-dare: '${heading}'")
endif()
set(truthordare_version ${CMAKE_MATCH_1})

# The entry's trailer, " -- Name <address>  Tue, 15 Dec 2026 00:00:00 +0000",
# dated as Debian dates it (RFC 5322), here in UTC.
file(STRINGS ${changelog} trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9:]+ \\+0000$")
    message(FATAL_ERROR "debian/changelog's latest entry has no date in UTC: '${trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
    message(FATAL_ERROR "debian/changelog's latest entry has no month: '${trailer}'")
endif()
math(EXPR month "${month} + 1")
set(year ${CMAKE_MATCH_3})
foreach(part month day)
    string(LENGTH "${${part}}" length)
    if(length EQUAL 1)
        set(${part} 0${${part}})
    endif()
endforeach()
set(truthordare_release_date ${year}-${month}-${day})

# The project has no mail address yet: .invalid says so honestly, and a
# packager who publishes the package puts a real one in debian/control.
file(STRINGS ${control} maintainer REGEX "^Maintainer: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Maintainer: *" "" TRUTHORDARE_MAINTAINER "${maintainer}")
if(NOT TRUTHORDARE_MAINTAINER MATCHES "^[^<]+ <[^>]+>$")
    message(FATAL_ERROR "debian/control names no Maintainer: '${maintainer}'")
endif()
