// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef XVFBSERVER_H
#define XVFBSERVER_H

#include <string>

#include <sys/types.h>

// A private Xvfb on a display it picks itself, one nobody holds. It is
// stopped and reaped when the object goes, and dies with this process if that
// ends first.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();

    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool isRunning() const { return pid > 0; }
    std::string displayName() const;

private:
    bool start();
    void stop();

    pid_t pid = -1;
    int display = -1;
};

#endif
