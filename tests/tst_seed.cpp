// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two parties that start the game play two games: who goes first, who next
// and what each is asked differ from one start of the program to the next.
// Every other suite draws inside one process, where a generator seeded with
// a constant passes each check; here two processes, started side by side,
// play the same turns, and their draws are compared.

#include "windowdriver.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace driver;

namespace {

// Set to a file, it has this program play one game and write its draws
// there instead of running the suite.
const char drawsFile[] = "TRUTHORDARE_SEED_DRAWS";
const QStringList players = {"Anna", "Bo", "Cas", "Dirk"};
constexpr int turns = 20;

// The chance that two drawn entries of the list are the same text.
double coincidence(const QStringList &list)
{
    QHash<QString, int> counts;
    for (const QString &entry : list)
        ++counts[entry];
    double chance = 0;
    for (int count : counts) {
        const double share = double(count) / list.size();
        chance += share * share;
    }
    return chance;
}

} // namespace

// One game as a party plays it: each turn's player and truth, one a line.
class OneGame : public QObject
{
    Q_OBJECT

private slots:
    void play();
};

void OneGame::play()
{
    QFile draws(qEnvironmentVariable(drawsFile));
    QVERIFY2(draws.open(QIODevice::WriteOnly | QIODevice::Text), qPrintable(draws.fileName()));
    MyWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    QVERIFY(enterNames(game, players));
    QVERIFY(click(game, "buttonSubmitNames"));
    QVERIFY(click(game, "buttonEasy"));
    for (int turn = 0; turn < turns; ++turn) {
        draws.write(label(game, "textName")->text().toUtf8() + '\n');
        QVERIFY(click(game, "buttonTruth"));
        draws.write(label(game, "textQuestion")->text().toUtf8() + '\n');
        QVERIFY(click(game, "buttonDone"));
    }
}

class TestSeed : public QObject
{
    Q_OBJECT

private slots:
    void twoGamesDrawApart();
};

void TestSeed::twoGamesDrawApart()
{
    // Two fair games draw the same twenty players with a chance of 4^-20,
    // about 1e-12, and the same twenty easy truths with one of about 4e-36:
    // the test fails where the draws repeat from one start to the next, and
    // never by chance.
    const double chance = std::pow(coincidence(players) * coincidence(easyTruthPool()), turns);
    qInfo("two fair games draw alike with a chance of %g", chance);
    QVERIFY2(chance < 1e-30, qPrintable(QString::number(chance)));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess games[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(drawsFile, dir.filePath(QString::number(i)));
        games[i].setProcessEnvironment(environment);
        games[i].setProcessChannelMode(QProcess::MergedChannels);
        games[i].start(QCoreApplication::applicationFilePath(), QStringList());
    }
    QList<QStringList> draws;
    for (int i = 0; i < 2; ++i) {
        QProcess &game = games[i];
        const bool finished = game.waitForFinished(120000);
        const QString output = QString::fromLocal8Bit(game.readAll());
        QVERIFY2(finished && game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0,
                 qPrintable(QStringLiteral("game %1 did not play through:\n%2").arg(i).arg(output)));
        QFile file(dir.filePath(QString::number(i)));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2 * turns);
        for (int line = 0; line < lines.size(); line += 2) {
            QVERIFY2(players.contains(lines.at(line)), qPrintable(lines.at(line)));
            QVERIFY2(easyTruthPool().contains(lines.at(line + 1)), qPrintable(lines.at(line + 1)));
        }
        draws.append(lines);
    }
    QVERIFY2(draws.at(0) != draws.at(1),
             qPrintable(QStringLiteral("both games drew the same:\n") + draws.at(0).join('\n')));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(drawsFile)) {
        OneGame game;
        return QTest::qExec(&game, argc, argv);
    }
    TestSeed test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_seed.moc"
