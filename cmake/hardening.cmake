# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The hardening of the project's own code, on every target that links
# project_options. Included from the top-level CMakeLists.txt.

if(WIN32)
    # The stack protector and the checked string and memory functions of
    # MinGW-w64's headers, both from GCC's libssp, which the static link puts
    # into the .exe: the driver adds it where it links with the flag. Qt for
    # Windows is built with the same (tools/build-qt-windows.sh).
    target_compile_options(project_options INTERFACE -fstack-protector-strong)
    target_compile_definitions(project_options INTERFACE _FORTIFY_SOURCE=2)
    target_link_options(project_options INTERFACE -fstack-protector-strong)
    return()
endif()

# On Linux, what Debian builds its own packages with: the flags of
# dpkg-buildflags with all its hardening features, asked for at configure
# time, so that they follow the Debian the build runs on. Only the hardening:
# the build type keeps its optimisation and debug settings, and the file
# prefix maps are the project's own (CMakeLists.txt).
find_program(TRUTHORDARE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TRUTHORDARE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "No dpkg-buildflags, which gives the build Debian's hardening flags: "
                        "install dpkg-dev (debian/control)")
endif()
# The sanitizers check every memory access themselves; the checked functions
# that _FORTIFY_SOURCE calls instead of memcpy and the like are not the ones
# AddressSanitizer intercepts, so together they would hide its findings. The
# instrumented build is never shipped.
set(hardening_features hardening=+all)
if(TRUTHORDARE_SANITIZE)
    string(APPEND hardening_features ",-fortify")
endif()
foreach(flags IN ITEMS CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=${hardening_features} reproducible=-fixfilepath,-fixdebugpath"
                "DEB_CFLAGS_MAINT_STRIP=-g -O2" "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
                ${TRUTHORDARE_DPKG_BUILDFLAGS} --get ${flags}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${flags} failed")
    endif()
    separate_arguments(hardening_${flags} UNIX_COMMAND "${value}")
endforeach()
list(JOIN hardening_CPPFLAGS " " cppflags)
list(JOIN hardening_CXXFLAGS " " cxxflags)
list(JOIN hardening_LDFLAGS " " ldflags)
message(STATUS "Debian's hardening (${hardening_features}): ${cppflags} ${cxxflags}; "
               "linked with ${ldflags}")
target_compile_options(project_options INTERFACE
    ${hardening_CPPFLAGS}
    "$<$<COMPILE_LANGUAGE:C>:${hardening_CFLAGS}>"
    "$<$<COMPILE_LANGUAGE:CXX>:${hardening_CXXFLAGS}>")
target_link_options(project_options INTERFACE ${hardening_LDFLAGS})
