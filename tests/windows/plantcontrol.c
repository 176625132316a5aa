// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The control program of planted.sh: it imports kernel32 and user32 alone,
// and shows a window for a second, so that what a planted DLL's record says
// of it is what Wine's own DLLs load into every program with a window.
// Built with COMMON_CONTROLS and the installer's manifest, it also imports
// the common controls as the installer does, and so shows what Wine's own
// DLLs load into the installer's process. Built as canary.exe (CANARY), it
// loads every DLL in its own folder by its bare name instead, and ends with
// the number that would not load: each planted DLL must record that it ran,
// or the test could not see one that did.

#include <windows.h>
#ifdef COMMON_CONTROLS
#include <commctrl.h>
#endif

#ifdef CANARY
void WINAPI WinMainCRTStartup(void)
{
    wchar_t folder[MAX_PATH], pattern[MAX_PATH + 8];
    DWORD length = GetModuleFileNameW(NULL, folder, MAX_PATH);
    while (length > 0 && folder[length - 1] != L'\\')
        --length;
    folder[length] = L'\0';
    lstrcpyW(pattern, folder);
    lstrcatW(pattern, L"*.dll");
    UINT failed = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        ExitProcess(100);
    do {
        if (!LoadLibraryW(found.cFileName))
            ++failed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    ExitProcess(failed);
}
#else
static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

void WINAPI WinMainCRTStartup(void)
{
    HINSTANCE instance = GetModuleHandleW(NULL);
#ifdef COMMON_CONTROLS
    InitCommonControls();
#endif
    static WNDCLASSW windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"PlantedControl";
    if (!RegisterClassW(&windowClass))
        ExitProcess(1);
    HWND window = CreateWindowExW(0, L"PlantedControl", L"Control", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, NULL, NULL, instance,
                                  NULL);
    if (!window)
        ExitProcess(2);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetTimer(window, 1, 1000, NULL);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ExitProcess(0);
}
#endif
