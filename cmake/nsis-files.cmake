# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack on its staging folder before it packs: writes beside it the
# installer's list of files, one File command each, and gives the
# uninstaller its list of what to delete, both in a sorted order. makensis's
# own File /r packs a folder in the order the file system lists it, and so
# does CPack's list for the uninstaller, which differs from one file system
# to another (ext4 lists by a hash with a seed of each file system's own):
# the same sources would give another installer on another machine.

file(GLOB_RECURSE staged LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*")
if(NOT staged)
    message(FATAL_ERROR "Nothing staged in '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
list(SORT staged)
set(commands "")
set(deletes "")
set(folders "")
set(folder "-")
foreach(path IN LISTS staged)
    get_filename_component(parent "${path}" DIRECTORY)
    if(NOT parent STREQUAL folder)
        set(folder "${parent}")
        if(folder STREQUAL "")
            string(APPEND commands "SetOutPath \"$INSTDIR\"\n")
        else()
            string(REPLACE "/" "\\" windows_folder "${folder}")
            string(APPEND commands "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        endif()
    endif()
    string(REPLACE "/" "\\" windows_path "${path}")
    string(APPEND deletes "  Delete \"$INSTDIR\\${windows_path}\"\n")
    if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${path}")
        list(APPEND folders "${windows_path}")
        continue()
    endif()
    string(APPEND commands "File \"\${INST_DIR}\\${windows_path}\"\n")
endforeach()
# CPack writes these into the uninstaller where it has none of its own:
# each file, then each folder, the deepest first.
set(CPACK_NSIS_DELETE_FILES "${deletes}")
list(REVERSE folders)
set(CPACK_NSIS_DELETE_DIRECTORIES "")
foreach(folder IN LISTS folders)
    string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
# Back where the rest of the installer's section expects to be.
string(APPEND commands "SetOutPath \"$INSTDIR\"\n")
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/../install-files.nsh" "${commands}")
