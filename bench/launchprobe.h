// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LAUNCHPROBE_H
#define LAUNCHPROBE_H

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

// One cold start of a program: wall time from fork until its top-level
// window is mapped, and its resident memory at that moment.
struct Launch
{
    pid_t pid = -1;
    bool mapped = false;
    double milliseconds = 0;
    long residentKiB = 0;
    std::string error;
};

// Watches an X display's root window for newly mapped top-level windows and
// starts programs on that display one at a time.
class LaunchProbe
{
public:
    explicit LaunchProbe(const std::string &displayName);
    ~LaunchProbe();

    LaunchProbe(const LaunchProbe &) = delete;
    LaunchProbe &operator=(const LaunchProbe &) = delete;

    bool isConnected() const { return display != nullptr; }

    // Starts the command, waits for its window with this title, then ends it.
    Launch run(const std::vector<std::string> &command, const std::string &title,
               std::chrono::seconds timeout = std::chrono::seconds(20));

private:
    bool isWindowOf(unsigned long window, pid_t pid, const std::string &title) const;
    std::string windowTitle(unsigned long window) const;
    long windowPid(unsigned long window) const;
    void discardEvents();

    std::string displayName;
    _XDisplay *display = nullptr;
    unsigned long root = 0;
    unsigned long netWmPid = 0;
    unsigned long netWmName = 0;
};

#endif
