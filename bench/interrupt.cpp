#include "interrupt.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include <sys/wait.h>

namespace {

// Xvfb and the program being started: never more than a few at once.
constexpr int slots = 4;
std::atomic<pid_t> watched[slots];

void endWatched(int signal)
{
    // Newest first: the program before the server it draws on.
    for (int slot = slots - 1; slot >= 0; --slot) {
        const pid_t pid = watched[slot].exchange(0);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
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
