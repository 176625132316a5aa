// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The clean-up of half surrogate pairs that the name field runs, against
// texts worked out by hand and against Qt's own UTF-16 decoder.
//
// The random texts are new on every run, from a printed seed;
// SURROGATES_SEED=<n> replays a run.

#include "surrogates.h"
#include "wholecharacters.h"

#include <QTest>

#include <QRandomGenerator>

#include <iterator>
#include <string>

namespace {

// Builds a text from bare UTF-16 code units, since a string literal cannot name half a pair. The
// units are copied unchecked, so lone halves survive into the test.
QString units(std::initializer_list<char16_t> list)
{
    return QString::fromStdU16String(std::u16string(list));
}

// A readable form of a text for the failure message.
QString describe(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace

// Works in two steps: byHand holds the clean-up and the decoder's reading to the same written
// results, and asTheDecoderReads then takes the decoder as the reference for texts far too many to
// write out. A cursor counts code units, from 0 to the length of the text.
class TestSurrogates : public QObject
{
    Q_OBJECT

private slots:
    void byHand_data();
    void byHand();
    void asTheDecoderReads();

private:
    static bool sameAsDecoder(const QString &text, int cursor);
};

// Both the game's clean-up and the decoder's reading must give these, whose
// outcome is written out by hand.
void TestSurrogates::byHand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<int>("wholeCursor");

    // Together the two units encode U+1F600: 0x10000 + (0x3d << 10) + 0x200.
    const char16_t high = 0xd83d;
    const char16_t low = 0xde00;
    const QString nineteen(19, QLatin1Char('x'));
    QTest::newRow("empty") << QString() << 0 << QString() << 0;
    QTest::newRow("letters") << units({u'a', u'b', u'c'}) << 2 << units({u'a', u'b', u'c'}) << 2;
    QTest::newRow("a pair") << units({u'a', high, low, u'b'}) << 3
                            << units({u'a', high, low, u'b'}) << 3;
    // A cursor between the halves of a whole pair stays there; only units dropped before it move
    // it.
    QTest::newRow("cursor inside a pair") << units({u'a', high, low}) << 2
                                          << units({u'a', high, low}) << 2;
    QTest::newRow("high half at the end") << units({u'a', u'b', high}) << 3
                                          << units({u'a', u'b'}) << 2;
    QTest::newRow("high half, cursor in front") << units({u'a', high, u'b'}) << 1
                                                << units({u'a', u'b'}) << 1;
    QTest::newRow("high half, cursor behind") << units({u'a', high, u'b'}) << 2
                                              << units({u'a', u'b'}) << 1;
    QTest::newRow("high half, cursor at the end") << units({u'a', high, u'b'}) << 3
                                                  << units({u'a', u'b'}) << 2;
    QTest::newRow("low half first, cursor at the start") << units({low, u'a', u'b'}) << 0
                                                         << units({u'a', u'b'}) << 0;
    QTest::newRow("low half first, cursor at the end") << units({low, u'a', u'b'}) << 3
                                                       << units({u'a', u'b'}) << 2;
    QTest::newRow("halves the wrong way round") << units({low, high}) << 2 << QString() << 0;
    QTest::newRow("only high halves") << units({high, high, high}) << 3 << QString() << 0;
    // A high half counts only with a low half right after it, so the first one goes and the second
    // keeps its partner.
    QTest::newRow("two high halves, one low") << units({high, high, low}) << 3
                                              << units({high, low}) << 2;
    QTest::newRow("two high halves, cursor between") << units({high, high, low}) << 1
                                                     << units({high, low}) << 0;
    QTest::newRow("a pair, then a low half") << units({high, low, low}) << 3
                                             << units({high, low}) << 2;
    QTest::newRow("a low half, then a pair") << units({low, high, low}) << 2
                                             << units({high, low}) << 1;
    // Both dropped halves lie before the cursor, so it goes from 4 to 2, between y and z.
    QTest::newRow("halves among letters") << units({u'x', 0xdc00, u'y', 0xd800, u'z'}) << 4
                                          << units({u'x', u'y', u'z'}) << 2;
    QTest::newRow("next to the halves") << units({0xd7ff, 0xe000}) << 1
                                        << units({0xd7ff, 0xe000}) << 1;
    QTest::newRow("last high and first low") << units({0xdbff, 0xdc00}) << 2
                                             << units({0xdbff, 0xdc00}) << 2;
    // The decoder's own stand-in for what it cannot read, typed as such.
    QTest::newRow("a replacement character") << units({0xfffd, high, 0xfffd}) << 3
                                             << units({0xfffd, 0xfffd}) << 2;
    // Twenty is the length at which the name field cuts, here between the halves of a pair.
    QTest::newRow("cut at twenty inside a pair") << nineteen + QChar(high) << 20 << nineteen << 19;
}

void TestSurrogates::byHand()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, whole);
    QFETCH(int, wholeCursor);

    // Each function moves the cursor through its pointer, so each gets its own copy of the
    // starting position.
    int gameCursor = cursor;
    QCOMPARE(withoutLoneSurrogates(text, &gameCursor), whole);
    QCOMPARE(gameCursor, wholeCursor);
    int decoderCursor = cursor;
    QCOMPARE(wholeCharacters(text, &decoderCursor), whole);
    QCOMPARE(decoderCursor, wholeCursor);
}

// Returns a result instead of using QCOMPARE, which on a failure would only leave this function
// and let the caller's loops run on. The warning prints the texts and cursors, as the caller's
// QVERIFY shows only its expression.
bool TestSurrogates::sameAsDecoder(const QString &text, int cursor)
{
    int gameCursor = cursor;
    int decoderCursor = cursor;
    const QString game = withoutLoneSurrogates(text, &gameCursor);
    const QString decoded = wholeCharacters(text, &decoderCursor);
    if (game == decoded && gameCursor == decoderCursor)
        return true;
    qWarning("%s, cursor %d: the game keeps %s with the cursor at %d, the decoder reads %s "
             "with it at %d", qPrintable(describe(text)), cursor, qPrintable(describe(game)),
             gameCursor, qPrintable(describe(decoded)), decoderCursor);
    return false;
}

// Every text of up to seven units made of a letter, the two halves of a
// pair and the replacement character, at every cursor; then random texts of
// any halves and of the units around them.
void TestSurrogates::asTheDecoderReads()
{
    int compared = 0;
    const char16_t alphabet[] = {u'a', 0xd83d, 0xde00, 0xfffd};
    const int letters = int(std::size(alphabet));
    for (int length = 0; length <= 7; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= letters;
        for (int combination = 0; combination < combinations; ++combination) {
            QString text;
            // Reads the number as base-4 digits, lowest first, one per unit: combination 6 at
            // length 3 gives 2, 1, 0, thus 0xde00, 0xd83d, a. Counting through all combinations
            // makes each text of this length once; length 0 gives just the empty text.
            for (int i = 0, rest = combination; i < length; ++i, rest /= letters)
                text += QChar(alphabet[rest % letters]);
            for (int cursor = 0; cursor <= length; ++cursor, ++compared)
                QVERIFY(sameAsDecoder(text, cursor));
        }
    }

    bool seedGiven = false;
    quint32 seed = qEnvironmentVariableIntValue("SURROGATES_SEED", &seedGiven);
    if (!seedGiven)
        seed = QRandomGenerator::system()->generate();
    qInfo("SURROGATES_SEED=%u%s", seed, seedGiven ? " (given)" : "");
    // Length, units and cursor are all drawn from this one generator, so adding or moving a draw
    // changes every later text for the same seed.
    QRandomGenerator random(seed);
    const char16_t edges[] = {0x0000, 0xd7ff, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xe000,
                              0xfffd, 0xffff};
    for (int round = 0; round < 20000; ++round, ++compared) {
        QString text;
        const int length = random.bounded(41);
        for (int i = 0; i < length; ++i) {
            // Three in ten units are letters, three high halves and three low halves, so whole
            // pairs and stray halves both come up often; the tenth is one of the edges.
            const int pick = random.bounded(10);
            if (pick < 3)
                text += QChar(u'a' + random.bounded(26));
            else if (pick < 6)
                text += QChar(0xd800 + random.bounded(0x400));
            else if (pick < 9)
                text += QChar(0xdc00 + random.bounded(0x400));
            else
                text += QChar(edges[random.bounded(int(std::size(edges)))]);
        }
        QVERIFY2(sameAsDecoder(text, random.bounded(length + 1)),
                 qPrintable(QStringLiteral("SURROGATES_SEED=%1").arg(seed)));
    }
    // A run that passes counts 167481 in the first part, the sum of 4^n * (n + 1) for n from 0 to
    // 7, and 20000 random texts: 187481 in all.
    qInfo("%d texts and cursors compared", compared);
}

QTEST_APPLESS_MAIN(TestSurrogates)
#include "tst_surrogates.moc"
