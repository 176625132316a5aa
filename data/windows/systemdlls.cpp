// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows' own DLLs from the system folder only, never from the folder the
// .exe lies in (a Downloads folder, a USB stick), where anyone may have put
// a DLL of the same name. The DLLs that are not KnownDLLs are delay-loaded
// (data/windows/delayload/), and the hook below loads each by the full path
// of the system folder. BUILDING.md says why each part is there.

#include <windows.h>
#include <delayimp.h>

namespace {

// Before any other code of the program: a TLS callback runs once the static
// imports are bound, before the C runtime's callbacks and constructors (the
// runtime's own sit at .CRT$XLC and later). From here on, a DLL loaded by
// name is looked for in the system folder alone. SetDefaultDllDirectories
// came with Windows 8, and with KB2533623 to Windows 7: looked up, so that a
// Windows without it still starts, where the hook alone keeps the delayed
// DLLs to the system folder.
void NTAPI restrictDllSearch(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return;
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI *)(DWORD);
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (!kernel32)
        return;
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void *>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories)
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A delayed DLL from the system folder, by its full path; its own imports
// are then looked for there too (LOAD_WITH_ALTERED_SEARCH_PATH). Where that
// fails, the delay-load helper would try the bare name, so the call fails
// here, as a delayed import that cannot be loaded fails anyway.
FARPROC WINAPI loadFromSystemFolder(unsigned notification, PDelayLoadInfo info)
{
    if (notification != dliNotePreLoadLibrary)
        return nullptr;
    wchar_t path[MAX_PATH];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    HMODULE module = nullptr;
    if (length > 0 && length < MAX_PATH - 1) {
        path[length++] = L'\\';
        const char *name = info->szDll;
        while (*name && length < MAX_PATH - 1)
            path[length++] = static_cast<unsigned char>(*name++);
        path[length] = L'\0';
        if (!*name)
            module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (!module) {
        // The delay-load helper's own failures carry the load's details.
        ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
        RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1,
                       &argument);
    }
    return reinterpret_cast<FARPROC>(module);
}

} // namespace

// The linker keeps every .CRT$XL* section and calls its pointers in the
// order of their names.
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK truthordare_restrictDllSearch = restrictDllSearch;

// The delay-load helper asks this hook before it loads a DLL.
PfnDliHook __pfnDliNotifyHook2 = loadFromSystemFolder;
