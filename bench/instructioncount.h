// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef INSTRUCTIONCOUNT_H
#define INSTRUCTIONCOUNT_H

#include <string>
#include <vector>

class LaunchProbe;

// Counts the instructions a program runs from its very first one (the
// dynamic linker's) until it asks the X server to map its window, under
// valgrind's callgrind, which counts the same on a busy machine as on a
// quiet one. The count stops where Xlib's XCB layer is asked to map a
// window (xcb_map_window), which both Qts call to show a top-level window.
class InstructionCounter
{
public:
    InstructionCounter();
    ~InstructionCounter();

    InstructionCounter(const InstructionCounter &) = delete;
    InstructionCounter &operator=(const InstructionCounter &) = delete;

    // Whether valgrind is installed and the counts have a folder to go to.
    bool isAvailable() const { return !valgrind.empty() && !folder.empty(); }

    // One start of the command on the probe's display; 0 with an error.
    double count(LaunchProbe &probe, const std::vector<std::string> &command,
                 const std::string &title, std::string &error);

private:
    void removeCounts();

    std::string valgrind;
    std::string folder;
};

#endif
