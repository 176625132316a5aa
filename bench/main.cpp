// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, memory and turn speed of the game, as a printed table;
// truthordare-bench --help lists its options (parse() below).
//
// Cold starts run on the X server of $DISPLAY, taking turns between the
// game, the minimal program, and the minimal program with one line edit,
// empty and showing a text; then the game and both minimal programs with a
// line edit are started --counts times each under valgrind, which counts
// their instructions until the window is mapped.
// Turns and clicks run in this process on Qt's offscreen platform.
//
// That X server is the tests' private Xvfb, with no window manager to
// reparent the windows watched for:
//
//   tests/harness/with-xvfb.sh truthordare-bench [OPTION...]
//
// which make bench runs.
//
// With --qt5-build, the game of that build (a Qt 5 one) is started in the
// same turns, and that build's benchmark, run with --turn-figures, times its
// turns: only those figures, one level a line.

#include "appsetup.h"
#include "gamesession.h"
#include "instructioncount.h"
#include "interrupt.h"
#include "launchprobe.h"
#include "measure.h"
#include "table.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <limits.h>
#include <unistd.h>

namespace {

const std::string windowTitle = "Truth or Dare";
const QStringList levels = {"buttonEasy", "buttonMedium", "buttonExtreme"};
const char *const levelNames[] = {"Easy", "Medium", "Extreme"};
const qreal largeTextPointSizes[] = {12, 16};

struct Options
{
    long runs = 21;
    long counts = 3;
    long turns = 1000000;
    std::string game;
    std::string minimal;
    // A build of the game with Qt 5, compared with this one.
    std::string qt5Build;
    bool turnFiguresOnly = false;
    bool help = false;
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
    // Instructions until the window is mapped, one count per start.
    std::vector<double> instructions;
};

// The game, the minimal program, the minimal program with a line edit, and
// the game built with Qt 5 where there is one.
struct StartupFigures
{
    Contender game;
    Contender minimal;
    Contender minimalWithField;
    Contender minimalWithText;
    Contender qt5Game;
    // Why there are no instruction counts, where there are none.
    std::string noCounts;
};

// Median and mean microseconds of a turn on each level.
using TurnFigures = std::array<std::pair<double, double>, 3>;

// What the Qt 5 build's benchmark reported.
struct Qt5TurnFigures
{
    std::string version;
    TurnFigures turns{};
    std::string error;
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

// Reads the command line into `options`: an empty string, or what is wrong
// with it. The parser keeps the options, for the help.
std::string parse(QCommandLineParser &parser, int argc, char *argv[], Options &options)
{
    const std::string here = directoryOfThisProgram();
    options.game = here + "/../truth-or-dare";
    options.minimal = here + "/minimal";

    parser.setApplicationDescription(
        QStringLiteral("Start-up, memory and turn speed of the game, as a printed table."));
    // Not addHelpOption(): its --help-all lists Qt's own options, which the
    // benchmark sets itself.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Lists these options."));
    parser.addOption(help);
    const QCommandLineOption turnFigures(
        QStringLiteral("turn-figures"),
        QStringLiteral("Only time the turns, for the benchmark of a build with the other Qt."));
    parser.addOption(turnFigures);
    const struct
    {
        const char *name;
        const char *description;
        long least;
        long &value;
    } numbers[] = {
        {"runs", "Cold starts of each program", 1, options.runs},
        {"counts", "Starts of each under valgrind, counting instructions, 0 for none", 0,
         options.counts},
        {"turns", "Turns played for the memory after them", 1000, options.turns},
    };
    const struct
    {
        const char *name;
        const char *valueName;
        const char *description;
        std::string &value;
    } paths[] = {
        {"game", "PATH", "The game (../truth-or-dare beside this program).", options.game},
        {"minimal", "PATH", "The floors (minimal beside this program).", options.minimal},
        {"qt5-build", "DIR", "A build with Qt 5, whose game and turns are compared with these.",
         options.qt5Build},
        {"windows-exe", "PATH", "The 32-bit .exe, for its size.", options.windowsExe},
        {"windows-installer", "PATH", "The 32-bit installer, for its size.",
         options.windowsInstaller},
        {"windows64-exe", "PATH", "The 64-bit .exe, for its size.", options.windows64Exe},
        {"windows64-installer", "PATH", "The 64-bit installer, for its size.",
         options.windows64Installer},
    };
    for (const auto &number : numbers) {
        QString description = QLatin1String(number.description) + QStringLiteral(" (")
                              + QString::number(number.value) + QStringLiteral(" by default");
        if (number.least > 0)
            description += QStringLiteral(", at least ") + QString::number(number.least);
        parser.addOption({QLatin1String(number.name), description + QStringLiteral(")."),
                          QStringLiteral("N")});
    }
    for (const auto &path : paths)
        parser.addOption({QLatin1String(path.name), QLatin1String(path.description),
                          QLatin1String(path.valueName)});

    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    if (!parser.parse(arguments))
        return parser.errorText().toStdString();
    if (!parser.positionalArguments().isEmpty())
        return "unexpected argument " + parser.positionalArguments().constFirst().toStdString();
    options.help = parser.isSet(help);
    options.turnFiguresOnly = parser.isSet(turnFigures);
    for (const auto &number : numbers) {
        const QString name = QLatin1String(number.name);
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const long value = parser.value(name).toLong(&ok);
        if (!ok)
            return "--" + name.toStdString() + " takes a whole number, not "
                   + parser.value(name).toStdString();
        number.value = std::max(number.least, value);
    }
    for (const auto &path : paths) {
        const QString name = QLatin1String(path.name);
        if (parser.isSet(name))
            path.value = parser.value(name).toStdString();
    }
    return {};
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

// A program's start-ups: the best and the median.
std::string milliseconds(const Contender &contender)
{
    return fixed(best(contender.milliseconds), 1) + " / "
           + fixed(median(contender.milliseconds), 1) + " ms";
}

std::string verdict(bool met)
{
    return met ? "met" : "MISSED";
}

bool measureStartup(const Options &options, StartupFigures &figures)
{
    const char *const display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::cerr << "No DISPLAY: run the benchmark on the tests' Xvfb,"
                     " tests/harness/with-xvfb.sh truthordare-bench ...\n";
        return false;
    }
    LaunchProbe probe(display);
    if (!probe.isConnected()) {
        std::cerr << "No connection to the X server " << display << ".\n";
        return false;
    }
    std::cerr << "Cold starts on " << display << ": " << options.runs
              << " of each, after one untimed warm-up each\n";

    figures.game.command = {options.game};
    figures.minimal.command = {options.minimal};
    figures.minimalWithField.command = {options.minimal, "--field"};
    figures.minimalWithText.command = {options.minimal, "--field-text"};
    std::vector<Contender *> contenders = {&figures.game, &figures.minimal,
                                           &figures.minimalWithField, &figures.minimalWithText};
    if (!options.qt5Build.empty()) {
        figures.qt5Game.command = {options.qt5Build + "/truth-or-dare"};
        contenders.push_back(&figures.qt5Game);
    }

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

    if (options.counts == 0) {
        figures.noCounts = "not counted (--counts 0)";
        return true;
    }
    InstructionCounter counter;
    if (!counter.isAvailable()) {
        figures.noCounts = "not counted: valgrind is not installed";
        return true;
    }
    std::cerr << "Counting instructions under callgrind: " << options.counts << " starts of each\n";
    for (int round = 0; round < options.counts; ++round) {
        for (Contender *contender :
             {&figures.game, &figures.minimalWithField, &figures.minimalWithText}) {
            std::string error;
            const double instructions = counter.count(probe, contender->command, windowTitle, error);
            if (!error.empty()) {
                std::cerr << error << '\n';
                return false;
            }
            contender->instructions.push_back(instructions);
        }
    }
    return true;
}

// 10 000 timed turns on a level, after 500 untimed ones.
std::vector<double> timeTurns(const QString &level)
{
    GameSession session;
    session.chooseLevel(level);
    session.playTurns(500);
    std::vector<double> turns;
    for (int turn = 0; turn < 10000; ++turn)
        turns.push_back(session.playTurn());
    return turns;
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

    for (int level = 0; level < 3; ++level)
        figures.levels[level].turns = timeTurns(levels[level]);

    const QFont desktopFont = QApplication::font();
    for (int large = 0; large < 2; ++large) {
        QFont font = desktopFont;
        font.setPointSizeF(largeTextPointSizes[large]);
        QApplication::setFont(font);
        figures.largeTextTurns[large] = timeTurns(QStringLiteral("buttonExtreme"));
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

// The turn figures of this build's benchmark, run with --turn-figures:
// "qt VERSION", then "turn LEVEL MEDIAN MEAN" for each level.
Qt5TurnFigures qt5Turns(const std::string &build)
{
    Qt5TurnFigures figures;
    const std::string program = build + "/bench/truthordare-bench";
    std::string quoted = "'";
    for (const char c : program)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE *output = popen((quoted + " --turn-figures").c_str(), "r");
    if (!output) {
        figures.error = "could not start " + program;
        return figures;
    }
    int found = 0;
    char line[256];
    while (std::fgets(line, sizeof line, output)) {
        char version[64];
        int level = 0;
        double medianTurn = 0;
        double meanTurn = 0;
        if (std::sscanf(line, "qt %63s", version) == 1) {
            figures.version = version;
        } else if (std::sscanf(line, "turn %d %lf %lf", &level, &medianTurn, &meanTurn) == 3
                   && level >= 0 && level < 3) {
            figures.turns[level] = {medianTurn, meanTurn};
            ++found;
        }
    }
    if (pclose(output) != 0 || found != 3 || figures.version.empty())
        figures.error = program + " --turn-figures gave no figures";
    return figures;
}

std::string report(const Options &options, const StartupFigures &startup,
                   const InProcessFigures &inProcess, const Qt5TurnFigures &qt5)
{
    Table table({"measure", "game", "minimal", "ratio", "target", "result"});

    // Any window that shows a caption loads the fonts and shapes a first line
    // of text before it maps: the minimal window whose line edit shows a
    // text is the floor the game is held to, in instructions and in memory,
    // which the machine's load does not move. The milliseconds are context:
    // a busy machine slows some starts more than others, by more than the 2 %
    // a target allows (results.md gives the load); the best of the runs is
    // the start it disturbed least. The empty field (fonts loaded, nothing
    // shaped) and the empty window follow as context.
    const std::string runs = std::to_string(options.runs);
    const double gameStart = best(startup.game.milliseconds);
    const double textStart = best(startup.minimalWithText.milliseconds);
    const double fieldStart = best(startup.minimalWithField.milliseconds);
    const double minimalStart = best(startup.minimal.milliseconds);
    table.addRow({"start-up until window mapped, best / median of " + runs
                      + ", minimal with a line edit that shows a text",
                  milliseconds(startup.game), milliseconds(startup.minimalWithText),
                  fixed(gameStart / textStart, 3), "", "context"});
    table.addRow({"  the same, minimal with one empty line edit", "",
                  milliseconds(startup.minimalWithField), fixed(gameStart / fieldStart, 3)});
    table.addRow({"  the same, empty minimal window", "", milliseconds(startup.minimal),
                  fixed(gameStart / minimalStart, 3)});
    // The same start-up, counted in instructions, which the machine's load
    // does not change.
    if (startup.noCounts.empty()) {
        const double gameCount = median(startup.game.instructions);
        const double textCount = median(startup.minimalWithText.instructions);
        const double fieldCount = median(startup.minimalWithField.instructions);
        table.addRow({"instructions until window mapped, median of "
                          + std::to_string(startup.game.instructions.size())
                          + ", minimal with a line edit that shows a text",
                      fixed(gameCount / 1e6, 2) + " M", fixed(textCount / 1e6, 2) + " M",
                      fixed(gameCount / textCount, 3), "<= 1.02",
                      verdict(gameCount <= 1.02 * textCount)});
        table.addRow({"  the same, minimal with one empty line edit", "",
                      fixed(fieldCount / 1e6, 2) + " M", fixed(gameCount / fieldCount, 3)});
    } else {
        table.addRow({"instructions until window mapped", startup.noCounts});
    }

    const double gameMemory = median(startup.game.residentKiB);
    const double textMemory = median(startup.minimalWithText.residentKiB);
    const double fieldMemory = median(startup.minimalWithField.residentKiB);
    const double minimalMemory = median(startup.minimal.residentKiB);
    table.addRow({"resident memory once mapped, median, minimal with a line edit that shows a text",
                  mebibytes(gameMemory), mebibytes(textMemory), fixed(gameMemory / textMemory, 3),
                  "<= 1.03", verdict(gameMemory <= 1.03 * textMemory)});
    table.addRow({"  the same, minimal with one empty line edit", "",
                  mebibytes(fieldMemory), fixed(gameMemory / fieldMemory, 3)});
    table.addRow({"  the same, empty minimal window", "",
                  mebibytes(minimalMemory), fixed(gameMemory / minimalMemory, 3)});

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
    std::string text = table.toString();
    if (options.qt5Build.empty())
        return text;

    // The same game built with both Qts, started in the same turns above.
    Table qts({"measure", "Qt " + std::string(qVersion()), "Qt " + qt5.version, "ratio"});
    const double qt5Memory = median(startup.qt5Game.residentKiB);
    qts.addRow({"start-up until window mapped, best / median of " + runs,
                milliseconds(startup.game), milliseconds(startup.qt5Game),
                fixed(gameStart / best(startup.qt5Game.milliseconds), 3)});
    qts.addRow({"resident memory once mapped, median", mebibytes(gameMemory),
                mebibytes(qt5Memory), fixed(gameMemory / qt5Memory, 3)});
    for (int level = 0; level < 3; ++level) {
        const auto &turns = inProcess.levels[level].turns;
        const auto &[qt5Median, qt5Mean] = qt5.turns[level];
        qts.addRow({std::string("turn (Truth + continue), ") + levelNames[level]
                        + ", median / mean",
                    fixed(median(turns), 1) + " / " + fixed(mean(turns), 1) + " µs",
                    qt5.error.empty() ? fixed(qt5Median, 1) + " / " + fixed(qt5Mean, 1) + " µs"
                                      : "none",
                    qt5.error.empty() ? fixed(median(turns) / qt5Median, 3) : ""});
    }
    text += "\nThe game with Qt 6 against the game with Qt 5 (" + options.qt5Build + ")\n\n"
            + qts.toString();
    if (!qt5.error.empty())
        text += qt5.error + "\n";
    return text;
}

// The offscreen platform's own font differs between the Qts (DejaVu Sans at
// 12 pt under Qt 5, a 9 pt sans under Qt 6); turns are timed at the usual
// desktop's 9 pt under both.
void setDesktopFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    QApplication::setFont(font);
}

// --turn-figures: the turns of this build, for another build's benchmark.
int printTurnFigures()
{
    std::printf("qt %s\n", qVersion());
    for (int level = 0; level < 3; ++level) {
        const std::vector<double> turns = timeTurns(levels[level]);
        std::printf("turn %d %.3f %.3f\n", level, median(turns), mean(turns));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    QCommandLineParser parser;
    const std::string error = parse(parser, argc, argv, options);
    if (!error.empty()) {
        std::cerr << argv[0] << ": " << error << "\n" << argv[0] << " --help lists the options.\n";
        return 2;
    }
    if (options.help) {
        // Qt 5's parser writes its help only beside an application object.
        const QCoreApplication app(argc, argv);
        std::cout << parser.helpText().toStdString();
        return 0;
    }

    // Before any Qt object: the cold starts fork, and want no threads about.
    installInterruptHandler();
    StartupFigures startup;
    if (!options.turnFiguresOnly && !measureStartup(options, startup))
        return 1;

    // The same toolkit set-up as the game, on the platform the tests use.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setUpApplication();
    QApplication app(argc, argv);
    setDesktopFont();
    if (options.turnFiguresOnly)
        return printTurnFigures();
    const InProcessFigures inProcess = measureInProcess(options);
    Qt5TurnFigures qt5;
    if (!options.qt5Build.empty()) {
        std::cerr << "Timing the turns of " << options.qt5Build << '\n';
        qt5 = qt5Turns(options.qt5Build);
    }

    std::cout << "Truth or Dare on " << std::thread::hardware_concurrency() << " cores\n\n"
              << report(options, startup, inProcess, qt5);
    return 0;
}
