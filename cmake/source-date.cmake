# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack on its staging folder before it packs: every file and folder
# gets the time of the last commit (or SOURCE_DATE_EPOCH, where the caller
# sets it), so that the packages record the sources' time, not the build's.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${CPACK_TRUTHORDARE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0)
        message(FATAL_ERROR "No commit time for the packages' files: "
                            "build from a git checkout or set SOURCE_DATE_EPOCH")
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
endif()

file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
if(NOT staged)
    message(FATAL_ERROR "Nothing staged in '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
execute_process(COMMAND touch --no-dereference --date=@${epoch} ${staged}
                RESULT_VARIABLE touch_result)
if(NOT touch_result EQUAL 0)
    message(FATAL_ERROR "Could not set the staged files' time")
endif()
# CPack's own archive writers read the time from here for what they add
# themselves (control files, archive headers).
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
