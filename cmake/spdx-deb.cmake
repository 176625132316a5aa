# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack once the Debian package is built, before it is copied out of
# CPack's work folder: writes its bill of materials, an SPDX document, into
# the folder the package goes to (tools/spdx.py).

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        execute_process(COMMAND ${CPACK_TRUTHORDARE_PYTHON}
                                ${CPACK_TRUTHORDARE_SOURCE_DIR}/tools/spdx.py deb ${package}
                                ${CPACK_PACKAGE_DIRECTORY}
                        RESULT_VARIABLE spdx_result)
        if(NOT spdx_result EQUAL 0)
            message(FATAL_ERROR "Could not write the bill of materials of ${package}")
        endif()
    endif()
endforeach()
