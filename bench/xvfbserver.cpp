// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xvfbserver.h"

#include "interrupt.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int firstDisplay = 90;
constexpr int lastDisplay = 199;
constexpr auto startTimeout = std::chrono::seconds(10);
constexpr auto stopTimeout = std::chrono::seconds(5);

bool exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Waits up to the timeout for the child to end; true once it is reaped.
bool reap(pid_t pid, std::chrono::steady_clock::duration timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || done < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace

XvfbServer::XvfbServer()
{
    for (int number = firstDisplay; number <= lastDisplay; ++number) {
        if (start(number))
            return;
    }
}

XvfbServer::~XvfbServer()
{
    stop();
}

std::string XvfbServer::displayName() const
{
    return ":" + std::to_string(display);
}

bool XvfbServer::start(int number)
{
    const std::string name = ":" + std::to_string(number);
    if (exists("/tmp/.X" + std::to_string(number) + "-lock")
        || exists("/tmp/.X11-unix/X" + std::to_string(number)))
        return false;

    // A benchmark stopped by a signal must not leave its server behind.
    // -noreset: the server would reset whenever its last client left (the
    // check below is one), and a reset throws out any client still setting
    // up its connection, a program being timed among them.
    const pid_t child = startWatchedChild(
        {"Xvfb", name, "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24"}, SIGTERM);
    if (child < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            unwatchChild(child);
            return false; // display taken after all, or no Xvfb
        }
        if (Display *connection = XOpenDisplay(name.c_str())) {
            XCloseDisplay(connection);
            pid = child;
            display = number;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    unwatchChild(child);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

void XvfbServer::stop()
{
    if (pid <= 0)
        return;
    unwatchChild(pid);
    kill(pid, SIGTERM);
    if (!reap(pid, stopTimeout)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}
