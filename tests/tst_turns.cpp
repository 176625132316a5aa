// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QTest>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace driver;

namespace {

// Upper tail of the chi-square distribution: the regularized upper incomplete
// gamma function Q(df / 2, statistic / 2), by series or continued fraction.
double chiSquareTail(double statistic, int degreesOfFreedom)
{
    const double a = degreesOfFreedom / 2.0;
    const double x = statistic / 2.0;
    if (x <= 0)
        return 1.0;
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1.0 / a;
        double sum = term;
        for (int n = 1; n < 10000 && std::abs(term) > std::abs(sum) * 1e-15; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1.0 - sum * std::exp(logPrefix);
    }
    double b = x + 1 - a;
    double c = 1e300;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::abs(d) < 1e-300 ? 1e-300 : d;
        c = b + an / c;
        c = std::abs(c) < 1e-300 ? 1e-300 : c;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-15)
            break;
    }
    return std::exp(logPrefix) * h;
}

// How many times each text stands in the list.
QHash<QString, int> weights(const QStringList &entries)
{
    QHash<QString, int> weight;
    for (const QString &entry : entries)
        ++weight[entry];
    return weight;
}

// Pearson's statistic of the counts against the expected shares, where the
// shares are each text's number of entries in the drawn-from list, and the
// number of texts it is summed over.
struct ChiSquare
{
    double statistic = 0;
    int cells = 0;
};

ChiSquare chiSquare(const QHash<QString, int> &observed, const QStringList &drawnFrom)
{
    const QHash<QString, int> weight = weights(drawnFrom);
    int total = 0;
    for (int n : observed)
        total += n;
    ChiSquare result;
    result.cells = weight.size();
    for (auto it = weight.cbegin(); it != weight.cend(); ++it) {
        const double expected = double(total) * it.value() / drawnFrom.size();
        const double difference = observed.value(it.key()) - expected;
        result.statistic += difference * difference / expected;
    }
    return result;
}

// Probability of counts at least this far from the expected shares.
double uniformityPValue(const QHash<QString, int> &observed, const QStringList &drawnFrom)
{
    const ChiSquare test = chiSquare(observed, drawnFrom);
    return chiSquareTail(test.statistic, test.cells - 1);
}

// The number of draws of a sample. The sanitized build, some twenty times
// slower, draws a share of it (TURNS_SAMPLE_DIVISOR): its statistical checks
// keep the same chance of failing by chance, and the plain build keeps the
// power of the full sample.
int sampleSize(int draws)
{
    bool given = false;
    const int divisor = qEnvironmentVariableIntValue("TURNS_SAMPLE_DIVISOR", &given);
    return given && divisor > 1 ? draws / divisor : draws;
}

// The chance that a fair draw from the list leaves a text unseen in the given
// number of draws: a text that stands w times among n entries is missed with
// (1 - w/n)^draws.
double missedOdds(int weight, int entries, int draws)
{
    return std::exp(draws * std::log1p(-double(weight) / entries));
}

// How many draws from the list show every text but with odds below `odds`:
// the chance that any text is missed is at most the sum of each one's
// (a union bound), and so at most distinct · (1 - w/n)^draws for the text
// that stands fewest times (w) among the n entries.
int drawsToSeeEvery(const QStringList &entries, double odds)
{
    const QHash<QString, int> weight = weights(entries);
    int fewest = entries.size();
    for (int w : weight)
        fewest = std::min(fewest, w);
    const double perDraw = -std::log1p(-double(fewest) / entries.size());
    return int(std::ceil(std::log(weight.size() / odds) / perDraw));
}

} // namespace

class TestTurns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void chiSquareTailMatchesKnownValues();
    void levelStartsTurns_data();
    void levelStartsTurns();
    void drawnPlayers_data();
    void drawnPlayers();
    void everyPromptFits_data();
    void everyPromptFits();
    void drawsAreUniform();
    void consecutiveDrawsAreIndependent_data();
    void consecutiveDrawsAreIndependent();

private:
    QLabel *playerLabel() const { return label(*myWindow, "textName"); }
    QLabel *promptLabel() const { return label(*myWindow, "textQuestion"); }
    void startGame(const QStringList &names, const QString &level);

    std::unique_ptr<MyWindow> myWindow;
    QFont defaultFont;
};

void TestTurns::initTestCase()
{
    defaultFont = testFont();
    changeApplicationFont(defaultFont);
}

void TestTurns::cleanup()
{
    myWindow.reset();
    changeApplicationFont(defaultFont);
}

// Leaves the test failed where the game did not get to its turns.
void TestTurns::startGame(const QStringList &names, const QString &level)
{
    myWindow = std::make_unique<MyWindow>();
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));
    QVERIFY(enterNames(*myWindow, names));
    QVERIFY(click(*myWindow, "buttonSubmitNames"));
    QVERIFY(click(*myWindow, level));
    QVERIFY(showsScreen(*myWindow, choiceScreen));
}

void TestTurns::chiSquareTailMatchesKnownValues()
{
    // Reference values of the chi-square upper tail.
    QVERIFY(std::abs(chiSquareTail(3.841459, 1) - 0.05) < 1e-6);
    QVERIFY(std::abs(chiSquareTail(23.92813, 1) - 1e-6) < 1e-9);
    QVERIFY(std::abs(chiSquareTail(18.307038, 10) - 0.05) < 1e-6);
    QVERIFY(std::abs(chiSquareTail(59.0, 59) - 0.4754) < 1e-3);
}

void TestTurns::levelStartsTurns_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("truthPool");
    QTest::addColumn<int>("darePool");

    QTest::newRow("easy") << "buttonEasy" << 0 << 1;
    QTest::newRow("medium") << "buttonMedium" << 2 << 3;
    QTest::newRow("extreme") << "buttonExtreme" << 4 << 5;
}

void TestTurns::levelStartsTurns()
{
    QFETCH(QString, level);
    QFETCH(int, truthPool);
    QFETCH(int, darePool);

    const QStringList names = {"Anna", "Bo", "Cas"};
    startGame(names, level);
    if (QTest::currentTestFailed())
        return;

    QSet<QString> playersSeen;
    for (int turn = 0; turn < 300; ++turn) {
        const QString player = playerLabel()->text();
        QVERIFY(names.contains(player));
        playersSeen.insert(player);

        const bool truth = turn % 2 == 0;
        QVERIFY(click(*myWindow, truth ? "buttonTruth" : "buttonDare"));
        QVERIFY(showsScreen(*myWindow, promptScreen));
        QCOMPARE(playerLabel()->text(), player);
        const QStringList &pool = pools[truth ? truthPool : darePool]();
        QVERIFY2(pool.contains(promptLabel()->text()), qPrintable(promptLabel()->text()));

        QVERIFY(click(*myWindow, "buttonDone"));
        QVERIFY(showsScreen(*myWindow, choiceScreen));
    }
    QCOMPARE(playersSeen.size(), names.size());
}

void TestTurns::drawnPlayers_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one player") << QStringList{"Anna"} << QStringList{"Anna"};
    QTest::newRow("same name twice") << QStringList{"Bo", "Bo"} << QStringList{"Bo"};
    QTest::newRow("empty name") << QStringList{"", "Bo"} << QStringList{"", "Bo"};
}

void TestTurns::drawnPlayers()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);

    startGame(names, "buttonEasy");
    if (QTest::currentTestFailed())
        return;
    QSet<QString> seen;
    for (int turn = 0; turn < 200; ++turn) {
        seen.insert(playerLabel()->text());
        QVERIFY(click(*myWindow, "buttonDare"));
        QVERIFY(click(*myWindow, "buttonDone"));
    }
    QCOMPARE(sorted(seen.values()), sorted(expected));
}

void TestTurns::everyPromptFits_data()
{
    // The game starts at one application font and is played on at another;
    // 0 stands for the suite's default font, testFont().
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("pool");
    QTest::addColumn<qreal>("startFontSize");
    QTest::addColumn<qreal>("fontSize");

    const char *levels[] = {"buttonEasy", "buttonMedium", "buttonExtreme"};
    const char *levelNames[] = {"easy", "medium", "extreme"};
    const std::pair<qreal, qreal> fonts[] = {{0, 0}, {16, 16}, {16, 0}};
    for (const auto &[startSize, size] : fonts) {
        auto fontName = [](qreal points) {
            return points > 0 ? QStringLiteral("%1 pt").arg(points) : QStringLiteral("default");
        };
        const QString fontRow = startSize == size
            ? fontName(size) : fontName(startSize) + QStringLiteral(" then ") + fontName(size);
        for (int i = 0; i < 6; ++i) {
            const bool truth = i % 2 == 0;
            const QString row = QStringLiteral("%1 %2, %3").arg(levelNames[i / 2])
                .arg(truth ? "truth" : "dare").arg(fontRow);
            QTest::newRow(qPrintable(row)) << levels[i / 2] << (truth ? "buttonTruth" : "buttonDare")
                                           << i << startSize << size;
        }
    }
}

void TestTurns::everyPromptFits()
{
    QFETCH(QString, level);
    QFETCH(QString, choice);
    QFETCH(int, pool);
    QFETCH(qreal, startFontSize);
    QFETCH(qreal, fontSize);

    auto setAppFont = [&](qreal points) {
        QFont font = defaultFont;
        if (points > 0)
            font.setPointSizeF(points);
        changeApplicationFont(font);
    };
    const QStringList &entries = pools[pool]();
    const int distinct = QSet<QString>(entries.cbegin(), entries.cend()).size();

    setAppFont(startFontSize);
    startGame({"Anna"}, level);
    if (QTest::currentTestFailed())
        return;
    if (startFontSize != fontSize) {
        // Prompts sized at the first font must be sized anew at the second;
        // a stale size would show on any of them, so a smaller sample of them
        // serves the sanitized build as well.
        const int draws = sampleSize(300);
        for (int draw = 0; draw < draws; ++draw) {
            QVERIFY(click(*myWindow, choice));
            QVERIFY(click(*myWindow, "buttonDone"));
        }
        setAppFont(fontSize);
        QCOMPARE(myWindow->font(), QApplication::font());
    }

    const QFont regular = myWindow->font();
    const QRect space(0, 0, 250, 100000);
    const int flags = Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft;
    // A text measures the same at the same font each time it is drawn again:
    // measured once, the checks of every draw are made with it.
    QHash<QPair<QString, QString>, QRect> measured;
    auto needed = [&](const QFont &font, const QString &text) {
        const QPair<QString, QString> key(font.key(), text);
        auto known = measured.constFind(key);
        if (known == measured.cend())
            known = measured.insert(key, QFontMetrics(font).boundingRect(space, flags, text));
        return *known;
    };

    // Draw until every entry has been shown, for at most so many draws that
    // a fair draw leaves one out with odds below 1e-11 in a row, and in all
    // the rows of a run together below 1e-9 (a few thousand draws; a fair
    // draw sees a pool of n in about n·ln n): a prompt that can never be
    // drawn fails within seconds.
    const int maxDraws = drawsToSeeEvery(entries, 1e-11);
    QSet<QString> seen;
    int shrunk = 0;
    for (int draw = 0; draw < maxDraws && seen.size() < distinct; ++draw) {
        QVERIFY(click(*myWindow, choice));
        const QString prompt = promptLabel()->text();
        seen.insert(prompt);

        QCOMPARE(promptLabel()->size(), QSize(250, 50));
        const QFont shown = promptLabel()->font();
        QVERIFY2(shown.pointSizeF() >= 7.0, qPrintable(prompt));
        const QRect fit = needed(shown, prompt);
        QVERIFY2(fit.height() <= 50 && fit.width() <= 250,
                 qPrintable(QStringLiteral("%1 needs %2x%3 at %4 pt").arg(prompt)
                                .arg(fit.width()).arg(fit.height()).arg(shown.pointSizeF())));
        if (needed(regular, prompt).height() <= 50) {
            QCOMPARE(shown.pointSizeF(), regular.pointSizeF());
        } else {
            QVERIFY(shown.pointSizeF() < regular.pointSizeF());
            // Not smaller than needed: half a point more would not fit.
            QFont larger = shown;
            larger.setPointSizeF(shown.pointSizeF() + 0.5);
            QVERIFY2(needed(larger, prompt).height() > 50, qPrintable(prompt));
            ++shrunk;
        }
        QVERIFY(click(*myWindow, "buttonDone"));
    }
    if (seen.size() < distinct) {
        const QHash<QString, int> weight = weights(entries);
        double anyMissed = 0;
        for (int w : weight)
            anyMissed += missedOdds(w, entries.size(), maxDraws);
        QStringList missing;
        for (auto it = weight.cbegin(); it != weight.cend(); ++it) {
            if (!seen.contains(it.key())) {
                missing.append(QStringLiteral("\"%1\" (a fair draw misses it with odds %2)")
                                   .arg(it.key())
                                   .arg(missedOdds(it.value(), entries.size(), maxDraws), 0, 'g', 2));
            }
        }
        missing.sort();
        QFAIL(qPrintable(QStringLiteral("%1 of %2 prompts never drawn in %3 draws, where a fair "
                                        "draw leaves any out with odds at most %4: %5")
                             .arg(missing.size()).arg(distinct).arg(maxDraws)
                             .arg(anyMissed, 0, 'g', 2).arg(missing.join(QStringLiteral(", ")))));
    }
    qInfo("%d of the draws were shown smaller than %.1f pt", shrunk, regular.pointSizeF());
}

void TestTurns::drawsAreUniform()
{
    // Anna stands twice in the roster; the easy truths hold a text twice.
    const QStringList names = {"Anna", "Bo", "Anna"};
    startGame(names, "buttonEasy");
    if (QTest::currentTestFailed())
        return;

    QHash<QString, int> players;
    QHash<QString, int> prompts;
    const int turns = sampleSize(20000);
    qInfo("%d turns", turns);
    for (int turn = 0; turn < turns; ++turn) {
        QVERIFY(click(*myWindow, "buttonTruth"));
        ++prompts[promptLabel()->text()];
        QVERIFY(click(*myWindow, "buttonDone"));
        ++players[playerLabel()->text()];
    }

    // The chance that a fair draw fails either check is below one in a million.
    const double playerP = uniformityPValue(players, names);
    const double promptP = uniformityPValue(prompts, easyTruthPool());
    qInfo("p-values: players %g, prompts %g", playerP, promptP);
    QVERIFY2(playerP > 5e-7, qPrintable(QString::number(playerP)));
    QVERIFY2(promptP > 5e-7, qPrintable(QString::number(promptP)));
}

void TestTurns::consecutiveDrawsAreIndependent_data()
{
    QTest::addColumn<QStringList>("names");

    // Two players: a fair draw repeats the last one about half of the time.
    QTest::newRow("two players") << QStringList{"Anna", "Bo"};
    QTest::newRow("a name twice") << QStringList{"Anna", "Bo", "Anna"};
    QTest::newRow("three players") << QStringList{"Anna", "Bo", "Cas"};
}

// Each player is drawn afresh from the whole roster, whoever went before:
// counted as pairs of one turn's player and the next one's, every pair comes
// up as often as its two draws' chances multiplied say.
//
// The pairs overlap (each turn's player is also the next pair's first), so
// their statistic is no chi-square on its own: it holds the players' own
// spread twice. Less the players' statistic it is, with as many degrees of
// freedom as pairs less players (Good's serial test); the players' spread is
// checked on its own.
void TestTurns::consecutiveDrawsAreIndependent()
{
    QFETCH(QStringList, names);
    startGame(names, "buttonEasy");
    if (QTest::currentTestFailed())
        return;

    QStringList pairsDrawnFrom;
    for (const QString &first : names) {
        for (const QString &second : names)
            pairsDrawnFrom.append(first + QLatin1Char('>') + second);
    }
    QHash<QString, int> pairs;
    QHash<QString, int> players;
    QString previous = playerLabel()->text();
    const int turns = sampleSize(5000);
    for (int turn = 0; turn < turns; ++turn) {
        QVERIFY(click(*myWindow, "buttonDare"));
        QVERIFY(click(*myWindow, "buttonDone"));
        const QString current = playerLabel()->text();
        ++pairs[previous + QLatin1Char('>') + current];
        ++players[current];
        previous = current;
    }

    // Each check fails a fair draw less than once in two million runs.
    const ChiSquare pairTest = chiSquare(pairs, pairsDrawnFrom);
    const ChiSquare playerTest = chiSquare(players, names);
    const double pairP = chiSquareTail(pairTest.statistic - playerTest.statistic,
                                       pairTest.cells - playerTest.cells);
    const double playerP = chiSquareTail(playerTest.statistic, playerTest.cells - 1);
    qInfo("%d turns; p-values: pairs %g, players %g", turns, pairP, playerP);
    QVERIFY2(pairP > 5e-7, qPrintable(QString::number(pairP)));
    QVERIFY2(playerP > 5e-7, qPrintable(QString::number(playerP)));
}

QTEST_MAIN(TestTurns)
#include "tst_turns.moc"
