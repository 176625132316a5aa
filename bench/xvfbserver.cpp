// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xvfbserver.h"

#include "interrupt.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr auto startTimeout = std::chrono::seconds(10);
constexpr auto stopTimeout = std::chrono::seconds(5);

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

// The display number Xvfb writes to the pipe once it accepts clients; -1
// when it ends or says nothing in time.
int readDisplayNumber(int fd, std::chrono::steady_clock::duration timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return -1;
        pollfd ready = {fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return -1;
        char buffer[16];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return -1; // Xvfb ended without a display
        text.append(buffer, static_cast<size_t>(got));
    }
    char *end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\n' && number >= 0 ? static_cast<int>(number) : -1;
}

} // namespace

XvfbServer::XvfbServer()
{
    start();
}

XvfbServer::~XvfbServer()
{
    stop();
}

std::string XvfbServer::displayName() const
{
    return ":" + std::to_string(display);
}

// Xvfb picks a display nobody holds itself (-displayfd) and writes its
// number down the pipe once it accepts clients.
bool XvfbServer::start()
{
    int fds[2];
    // The read end stays here; the write end goes to Xvfb alone.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const int readEnd = fds[0];
    const int writeEnd = fcntl(fds[1], F_DUPFD, 3);
    close(fds[1]);
    if (writeEnd < 0) {
        close(readEnd);
        return false;
    }

    // A benchmark stopped by a signal must not leave its server behind.
    // -noreset: the server would reset whenever its last client left, and a
    // reset throws out any client still setting up its connection, a
    // program being timed among them.
    const pid_t child = startWatchedChild({"Xvfb", "-displayfd", std::to_string(writeEnd),
                                           "-nolisten", "tcp", "-noreset", "-screen", "0",
                                           "1280x1024x24"},
                                          SIGTERM);
    close(writeEnd);
    if (child < 0) {
        close(readEnd);
        return false;
    }
    const int number = readDisplayNumber(readEnd, startTimeout);
    close(readEnd);
    if (number < 0) {
        unwatchChild(child);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return false;
    }
    pid = child;
    display = number;
    return true;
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
