// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "instructioncount.h"

#include "launchprobe.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <unistd.h>

namespace {

// Under callgrind a start takes some fifty times as long.
constexpr auto countTimeout = std::chrono::seconds(180);

std::string findInPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The "totals:" line of a callgrind profile: its instruction count.
double totalInstructions(const std::string &file)
{
    std::ifstream profile(file);
    std::string line;
    while (std::getline(profile, line)) {
        if (line.rfind("totals:", 0) == 0)
            return std::strtod(line.c_str() + 7, nullptr);
    }
    return 0;
}

} // namespace

InstructionCounter::InstructionCounter()
    : valgrind(findInPath("valgrind"))
{
    char name[] = "/tmp/truthordare-bench-XXXXXX";
    if (mkdtemp(name))
        folder = name;
}

InstructionCounter::~InstructionCounter()
{
    if (folder.empty())
        return;
    removeCounts();
    rmdir(folder.c_str());
}

double InstructionCounter::count(LaunchProbe &probe, const std::vector<std::string> &command,
                                 const std::string &title, std::string &error)
{
    // callgrind writes what it counted so far when the map request is made
    // (profile part 1), before the request leaves for the server; the window
    // is then awaited as in a timed start, and the program ended.
    std::vector<std::string> counted = {valgrind, "--tool=callgrind",
                                        "--dump-before=xcb_map_window",
                                        "--callgrind-out-file=" + folder + "/count.%p"};
    counted.insert(counted.end(), command.begin(), command.end());
    const Launch launch = probe.run(counted, title, countTimeout);
    double instructions = 0;
    if (!launch.mapped)
        error = launch.error;
    else if ((instructions = totalInstructions(folder + "/count." + std::to_string(launch.pid)
                                               + ".1")) <= 0)
        error = "callgrind counted nothing for " + command.front();
    // The D-Bus library forks a child that callgrind counts apart; its
    // profile goes too.
    removeCounts();
    return instructions;
}

void InstructionCounter::removeCounts()
{
    DIR *directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent *entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            unlink((folder + "/" + name).c_str());
    }
    closedir(directory);
}
