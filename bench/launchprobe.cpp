// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launchprobe.h"

#include "interrupt.h"
#include "measure.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A window can vanish between its MapNotify and our look at it; that must
// not end the benchmark the way Xlib's default handler would.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

void endChild(pid_t pid)
{
    // The pid leaves the watch list before it is reaped, since the system may then give the number
    // to another process, which an interrupt would hit.
    unwatchChild(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

LaunchProbe::LaunchProbe(const std::string &displayName)
    : displayName(displayName)
    , display(XOpenDisplay(displayName.c_str()))
{
    if (!display)
        return;
    XSetErrorHandler(ignoreError);
    root = DefaultRootWindow(display);
    netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    // Top-level windows are the root's children: their MapNotify reaches us.
    XSelectInput(display, root, SubstructureNotifyMask);
    // Waits until the server has handled the event selection, so a program started after this
    // cannot map its window unseen.
    XSync(display, False);
}

LaunchProbe::~LaunchProbe()
{
    if (display)
        XCloseDisplay(display);
}

Launch LaunchProbe::run(const std::vector<std::string> &command, const std::string &title,
                        std::chrono::seconds timeout)
{
    Launch launch;
    // MapNotify events left from an earlier start would otherwise be looked at during this one.
    discardEvents();
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = startWatchedChild(command, SIGKILL, displayName);
    if (child < 0) {
        launch.error = "fork failed";
        return launch;
    }
    launch.pid = child;
    const auto deadline = started + timeout;
    const int fd = ConnectionNumber(display);
    while (!launch.mapped) {
        // Xlib may already have read events from the socket into its own queue, where poll cannot
        // see them, so the queue is emptied before each wait.
        while (!launch.mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Override-redirect windows are menus, tooltips and the like, not the main window
            // awaited here.
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            // Taken before isWindowOf, whose property requests are round trips to the server and
            // would add to the measured time.
            const auto mapped = std::chrono::steady_clock::now();
            if (isWindowOf(event.xmap.window, child, title)) {
                launch.mapped = true;
                launch.milliseconds =
                    std::chrono::duration<double, std::milli>(mapped - started).count();
                // Has to be read while the child still runs, so before endChild.
                launch.residentKiB = residentKiB(child);
            }
        }
        if (launch.mapped)
            break;
        // WNOHANG gives 0 while the child runs. Once it gives the pid the child is reaped, so this
        // path returns without endChild, which would signal a dead pid.
        if (waitpid(child, nullptr, WNOHANG) == child) {
            unwatchChild(child);
            launch.error = command.front() + " ended before its window was mapped";
            return launch;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            launch.error = command.front() + " mapped no window in time";
            break;
        }
        // The deadline is checked between waits, so a timeout of 20 s may be noticed up to about
        // 0.1 s late.
        pollfd watch = {fd, POLLIN, 0};
        // Short slices so a child that dies without a window is noticed.
        poll(&watch, 1, 100);
    }
    endChild(child);
    return launch;
}

bool LaunchProbe::isWindowOf(unsigned long window, pid_t pid, const std::string &title) const
{
    // The pid has to be the started process's own: a window that names a process forked from it
    // does not count. The title is fetched only when the pid matches.
    return windowPid(window) == pid && windowTitle(window) == title;
}

long LaunchProbe::windowPid(unsigned long window) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    // Stays -1 when the property is missing or malformed, which equals no child's pid.
    long pid = -1;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success
        && data) {
        // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, hence the cast
        // to long and not to a 32-bit type.
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long *>(data);
        XFree(data);
    }
    return pid;
}

std::string LaunchProbe::windowTitle(unsigned long window) const
{
    // The UTF-8 title first; a plain WM_NAME serves for an ASCII title.
    for (const Atom property : {static_cast<Atom>(netWmName), static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char *data = nullptr;
        // The length counts 32-bit units, so 256 reads at most 1024 bytes of title.
        if (XGetWindowProperty(display, window, property, 0, 256, False, AnyPropertyType, &type,
                               &format, &count, &remaining, &data) == Success
            && data) {
            std::string title;
            if (format == 8)
                title.assign(reinterpret_cast<const char *>(data), count);
            XFree(data);
            if (!title.empty())
                return title;
        }
    }
    return {};
}

void LaunchProbe::discardEvents()
{
    // After the sync, events the server has already sent are in the queue, where the loop can drop
    // them.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
