// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef INTERRUPT_H
#define INTERRUPT_H

#include <string>
#include <vector>

#include <sys/types.h>

// Child processes that an interrupted benchmark (Ctrl-C, SIGTERM, SIGHUP)
// ends and reaps before it goes, so none is left running or unreaped.
void installInterruptHandler();
void watchChild(pid_t pid);
void unwatchChild(pid_t pid);

// Starts a watched child with its standard streams on /dev/null; it gets
// deathSignal should this process end first. With a display given, it runs
// there on the X11 platform. Returns -1 when fork fails.
pid_t startWatchedChild(const std::vector<std::string> &command, int deathSignal,
                        const std::string &display = std::string());

#endif
