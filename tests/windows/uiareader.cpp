// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Asks a window for its UI Automation root element, as a screen reader does
// when it comes to a window: the window's program answers through its
// uiautomationcore.dll, which under the Wine tests is the recording stand-in
// (uiarecorder.cpp). Until a reader has asked, Qt's bridge stays off and
// raises no events at all.
//   uiareader.exe TITLE
// Ends with status 0 once the window has answered, 1 if there is no such
// window or it does not answer.

#include <windows.h>

#include <cstdio>

namespace {

// UiaRootObjectId of Windows' UIAutomationCoreApi.h.
constexpr LPARAM uiaRootObjectId = -25;

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fputs("usage: uiareader.exe TITLE\n", stderr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fputs("uiareader: no such window\n", stderr);
        return 1;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, uiaRootObjectId, SMTO_ABORTIFHUNG, 30000,
                             &result)) {
        std::fputs("uiareader: the window did not answer\n", stderr);
        return 1;
    }
    return 0;
}
