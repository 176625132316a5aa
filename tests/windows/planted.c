// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A DLL planted beside a program under test, under the name of one the
// program may load: every function is forwarded to the system's copy (the
// .def that planted.py writes), so that the program runs on as it would,
// and DllMain records that it ran, in which process, as an empty file
// C:\planted-ran\PROGRAM+DLL. Only kernel32, which every process has.

#include <windows.h>

static void append(wchar_t *to, size_t *length, const wchar_t *from)
{
    while (*from && *length < 3 * MAX_PATH - 1)
        to[(*length)++] = *from++;
    to[*length] = L'\0';
}

static const wchar_t *baseName(const wchar_t *path)
{
    const wchar_t *name = path;
    for (const wchar_t *c = path; *c; ++c) {
        if (*c == L'\\' || *c == L'/')
            name = c + 1;
    }
    return name;
}

BOOL WINAPI DllMainCRTStartup(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t dll[MAX_PATH], program[MAX_PATH], record[3 * MAX_PATH];
    if (!GetModuleFileNameW(self, dll, MAX_PATH) || !GetModuleFileNameW(NULL, program, MAX_PATH))
        return TRUE;
    CreateDirectoryW(L"C:\\planted-ran", NULL);
    size_t length = 0;
    record[0] = L'\0';
    append(record, &length, L"C:\\planted-ran\\");
    append(record, &length, baseName(program));
    append(record, &length, L"+");
    append(record, &length, baseName(dll));
    HANDLE file = CreateFileW(record, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return TRUE;
}
