// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "interrupt.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include <cstdlib>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The programs being started: one at a time, with room to spare.
constexpr int slots = 4;
std::atomic<pid_t> watched[slots];

void endWatched(int signal)
{
    for (int slot = slots - 1; slot >= 0; --slot) {
        // The exchange empties the slot as it reads it, so one entry is never signalled twice.
        const pid_t pid = watched[slot].exchange(0);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // With the default action back, raising the signal again ends this process by that signal, so
    // its parent sees an interrupted program and not an exit code.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void installInterruptHandler()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, endWatched);
}

void watchChild(pid_t pid)
{
    for (auto &slot : watched) {
        // A failed exchange writes the slot's pid into empty, so it has to start at 0 for each
        // slot.
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid))
            return;
    }
}

void unwatchChild(pid_t pid)
{
    for (auto &slot : watched) {
        pid_t expected = pid;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

pid_t startWatchedChild(const std::vector<std::string> &command, int deathSignal,
                        const std::string &display)
{
    std::vector<char *> arguments;
    for (const std::string &argument : command)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, deathSignal);
        // prctl covers only a parent that dies after the call; one already gone shows here as a
        // changed parent pid.
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            // An inherited platform choice, such as offscreen, would keep the window off this
            // display.
            unsetenv("QT_QPA_PLATFORM");
        }
        execvp(arguments.front(), arguments.data());
        // Reached only when execvp fails; _exit leaves output buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    watchChild(child);
    return child;
}
