// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, memory and turn speed of the game, as a printed table.
//
//   truthordare-bench [--runs N] [--turns N] [--game PATH] [--minimal PATH]
//                     [--windows-exe PATH --windows-installer PATH]
//                     [--windows64-exe PATH --windows64-installer PATH]
//
// Cold starts run on a private Xvfb, taking turns between the game, the
// minimal program and the minimal program with one line edit; turns and
// clicks run in this process on Qt's offscreen platform.

#include "gamesession.h"
#include "highdpi.h"
#include "interrupt.h"
#include "launchprobe.h"
#include "measure.h"
#include "table.h"
#include "xvfbserver.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <limits.h>
#include <unistd.h>

namespace {

const std::string windowTitle = "Truth or Dare";
const QStringList levels = {"buttonEasy", "buttonMedium", "buttonExtreme"};
const qreal largeTextPointSizes[] = {12, 16};

struct Options
{
    int runs = 21;
    long turns = 1000000;
    std::string game;
    std::string minimal;
    // The Windows builds' files, whose sizes are reported when given.
    std::string windowsExe;
    std::string windowsInstaller;
    std::string windows64Exe;
    std::string windows64Installer;
};

// One program started again and again, and what each start measured.
struct Contender
{
    std::vector<std::string> command;
    std::vector<double> milliseconds;
    std::vector<double> residentKiB;
};

// The game, the minimal program, and the minimal program with a line edit.
struct StartupFigures
{
    Contender game;
    Contender minimal;
    Contender minimalWithField;
};

struct LevelFigures
{
    double firstClick = 0;
    std::vector<double> turns;
};

struct InProcessFigures
{
    LevelFigures levels[3];
    // Turns on Extreme with the desktop font at these sizes, where prompts
    // and captions are set smaller to fit their boxes.
    std::vector<double> largeTextTurns[2];
    std::vector<double> repeatedClicks;
    long kibAfterThousand = 0;
    long kibAfterAll = 0;
};

std::string directoryOfThisProgram()
{
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string directory(path, length > 0 ? length : 0);
    return directory.substr(0, directory.rfind('/'));
}

bool parse(int argc, char *argv[], Options &options)
{
    const std::string here = directoryOfThisProgram();
    options.game = here + "/../truth-or-dare";
    options.minimal = here + "/minimal";
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string option = argv[index];
        const char *value = argv[index + 1];
        if (option == "--runs")
            options.runs = std::max(1, std::atoi(value));
        else if (option == "--turns")
            options.turns = std::max(1000L, std::atol(value));
        else if (option == "--game")
            options.game = value;
        else if (option == "--minimal")
            options.minimal = value;
        else if (option == "--windows-exe")
            options.windowsExe = value;
        else if (option == "--windows-installer")
            options.windowsInstaller = value;
        else if (option == "--windows64-exe")
            options.windows64Exe = value;
        else if (option == "--windows64-installer")
            options.windows64Installer = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string grouped(long value)
{
    std::string digits = std::to_string(value);
    for (int position = int(digits.size()) - 3; position > 0; position -= 3)
        digits.insert(position, " ");
    return digits;
}

std::string mebibytes(double kib)
{
    return fixed(kib / 1024, 1) + " MiB";
}

std::string verdict(bool met)
{
    return met ? "met" : "MISSED";
}

bool measureStartup(const Options &options, StartupFigures &figures)
{
    XvfbServer server;
    if (!server.isRunning()) {
        std::cerr << "No Xvfb could be started on :90 to :199.\n";
        return false;
    }
    LaunchProbe probe(server.displayName());
    if (!probe.isConnected()) {
        std::cerr << "No connection to Xvfb " << server.displayName() << ".\n";
        return false;
    }
    std::cerr << "Cold starts on Xvfb " << server.displayName() << ": " << options.runs
              << " of each, after one untimed warm-up each\n";

    figures.game.command = {options.game};
    figures.minimal.command = {options.minimal};
    figures.minimalWithField.command = {options.minimal, "--field"};
    Contender *const contenders[] = {&figures.game, &figures.minimal, &figures.minimalWithField};

    // Taking turns spreads any drift of the machine over all of them alike.
    // Round 0 warms the page cache and the X server; it is not counted.
    for (int round = 0; round <= options.runs; ++round) {
        for (Contender *contender : contenders) {
            const Launch launch = probe.run(contender->command, windowTitle);
            if (!launch.mapped) {
                std::cerr << launch.error << '\n';
                return false;
            }
            if (round == 0)
                continue;
            contender->milliseconds.push_back(launch.milliseconds);
            contender->residentKiB.push_back(launch.residentKiB);
        }
    }
    return true;
}

InProcessFigures measureInProcess(const Options &options)
{
    InProcessFigures figures;

    // The very first click on each level also builds that level's pools.
    for (int level = 0; level < 3; ++level) {
        GameSession session;
        figures.levels[level].firstClick = session.chooseLevel(levels[level]);
    }
    for (int sample = 0; sample < 300; ++sample) {
        GameSession session;
        figures.repeatedClicks.push_back(session.chooseLevel(levels[sample % 3]));
    }

    for (int level = 0; level < 3; ++level) {
        GameSession session;
        session.chooseLevel(levels[level]);
        session.playTurns(500);
        for (int turn = 0; turn < 10000; ++turn)
            figures.levels[level].turns.push_back(session.playTurn());
    }

    const QFont desktopFont = QApplication::font();
    for (int large = 0; large < 2; ++large) {
        QFont font = desktopFont;
        font.setPointSizeF(largeTextPointSizes[large]);
        QApplication::setFont(font);
        GameSession session;
        session.chooseLevel(QStringLiteral("buttonExtreme"));
        session.playTurns(500);
        for (int turn = 0; turn < 10000; ++turn)
            figures.largeTextTurns[large].push_back(session.playTurn());
    }
    QApplication::setFont(desktopFont);
    std::cerr << "Playing " << grouped(options.turns) << " turns\n";
    GameSession session;
    session.chooseLevel(QStringLiteral("buttonExtreme"));
    session.playTurns(1000);
    figures.kibAfterThousand = residentKiB();
    session.playTurns(options.turns - 1000);
    figures.kibAfterAll = residentKiB();
    return figures;
}

std::string report(const Options &options, const StartupFigures &startup,
                   const InProcessFigures &inProcess)
{
    Table table({"measure", "game", "minimal", "ratio", "target", "result"});

    const double gameStart = median(startup.game.milliseconds);
    const double minimalStart = median(startup.minimal.milliseconds);
    const double fieldStart = median(startup.minimalWithField.milliseconds);
    table.addRow({"start-up until window mapped, median of " + std::to_string(options.runs),
                  fixed(gameStart, 1) + " ms", fixed(minimalStart, 1) + " ms",
                  fixed(gameStart / minimalStart, 3), "<= 1.05",
                  verdict(gameStart <= 1.05 * minimalStart)});
    table.addRow({"  the same, minimal with one line edit", "", fixed(fieldStart, 1) + " ms",
                  fixed(gameStart / fieldStart, 3)});

    const double gameMemory = median(startup.game.residentKiB);
    const double minimalMemory = median(startup.minimal.residentKiB);
    const double fieldMemory = median(startup.minimalWithField.residentKiB);
    table.addRow({"resident memory once mapped, median", mebibytes(gameMemory),
                  mebibytes(minimalMemory), fixed(gameMemory / minimalMemory, 3), "<= 1.03",
                  verdict(gameMemory <= 1.03 * minimalMemory)});
    table.addRow({"  the same, minimal with one line edit", "", mebibytes(fieldMemory),
                  fixed(gameMemory / fieldMemory, 3)});

    const char *const levelNames[] = {"Easy", "Medium", "Extreme"};
    for (int level = 0; level < 3; ++level) {
        const auto &turns = inProcess.levels[level].turns;
        table.addRow({std::string("turn (Truth + continue), ") + levelNames[level]
                          + ", median / mean of " + grouped(turns.size()),
                      fixed(median(turns), 1) + " / " + fixed(mean(turns), 1) + " µs", "", "",
                      "< 50 µs", verdict(median(turns) < 50 && mean(turns) < 50)});
    }

    for (int large = 0; large < 2; ++large) {
        const auto &turns = inProcess.largeTextTurns[large];
        const double extreme = median(inProcess.levels[2].turns);
        table.addRow({"  the same, Extreme, desktop font " + fixed(largeTextPointSizes[large], 0)
                          + " pt", fixed(median(turns), 1) + " / " + fixed(mean(turns), 1) + " µs",
                      "", fixed(median(turns) / extreme, 3), "< 50 µs",
                      verdict(median(turns) < 50 && mean(turns) < 50)});
    }
    std::string firsts;
    for (int level = 0; level < 3; ++level)
        firsts += (level ? " / " : "") + fixed(inProcess.levels[level].firstClick, 1);
    table.addRow({"difficulty click, first Easy / Medium / Extreme", firsts + " µs"});
    table.addRow({"difficulty click, fresh windows, median / mean of "
                      + std::to_string(inProcess.repeatedClicks.size()),
                  fixed(median(inProcess.repeatedClicks), 1) + " / "
                      + fixed(mean(inProcess.repeatedClicks), 1) + " µs"});

    const long growth = inProcess.kibAfterAll - inProcess.kibAfterThousand;
    table.addRow({"resident memory after 1 000 turns", grouped(inProcess.kibAfterThousand) + " KiB"});
    table.addRow({"resident memory after " + grouped(options.turns) + " turns",
                  grouped(inProcess.kibAfterAll) + " KiB", "",
                  fixed(double(inProcess.kibAfterAll) / inProcess.kibAfterThousand, 3),
                  "no growth", verdict(growth <= 0) + " (" + (growth > 0 ? "+" : "")
                      + grouped(growth) + " KiB)"});

    // Downloaded and carried around on USB sticks: the smaller the better.
    const struct {
        const char *what;
        const std::string &path;
        double limitMiB;
    } windowsFiles[] = {{"Windows .exe (32-bit), stripped", options.windowsExe, 12},
                        {"Windows installer (32-bit)", options.windowsInstaller, 6},
                        {"Windows .exe (64-bit), stripped", options.windows64Exe, 13},
                        {"Windows installer (64-bit)", options.windows64Installer, 6}};
    for (const auto &file : windowsFiles) {
        if (file.path.empty())
            continue;
        const long long bytes = fileSize(file.path);
        if (bytes < 0) {
            table.addRow({file.what, "not built"});
            continue;
        }
        const double mib = bytes / (1024.0 * 1024.0);
        table.addRow({file.what, fixed(mib, 2) + " MiB", "", "", "< " + fixed(file.limitMiB, 0) + " MiB",
                      verdict(mib < file.limitMiB)});
    }
    return table.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: " << argv[0]
                  << " [--runs N] [--turns N] [--game PATH] [--minimal PATH]"
                     " [--windows-exe PATH --windows-installer PATH]"
                     " [--windows64-exe PATH --windows64-installer PATH]\n";
        return 2;
    }

    // Before any Qt object: the cold starts fork, and want no threads about.
    installInterruptHandler();
    StartupFigures startup;
    if (!measureStartup(options, startup))
        return 1;

    // The same toolkit set-up as the game, on the platform the tests use.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    enableHighDpiScaling();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    const InProcessFigures inProcess = measureInProcess(options);

    std::cout << "Truth or Dare on " << std::thread::hardware_concurrency() << " cores\n\n"
              << report(options, startup, inProcess);
    return 0;
}
