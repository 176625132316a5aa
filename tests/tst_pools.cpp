// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QTest>

#include <QRegularExpression>
#include <QSet>

using namespace driver;

namespace {

// Beyond printable ASCII, pool() lets a prompt hold just these characters; a prompt that needs
// another one fails there until it is added here.
const QString allowedExtras = QStringLiteral("éêë’“”…\u200B");

// Case and punctuation drop out, so prompts are compared by their words alone. A hyphen or
// apostrophe also separates: "push-ups" gives "push" and "ups", and "’s" gives "s".
QStringList words(const QString &prompt)
{
    // Without the Unicode option \W would match accented letters too, and "gênante" would fall
    // apart into "g" and "nante".
    static const QRegularExpression nonWord(QStringLiteral("\\W+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return prompt.toLower().split(nonWord, Qt::SkipEmptyParts);
}

// Words to insert, delete or replace to turn one prompt into the other.
int wordEdits(const QStringList &a, const QStringList &b)
{
    // Edit distance over words with one row of the usual table. After round i, row[j] is the
    // number of edits between the first i words of a and the first j words of b. Either list may
    // be empty; the result is then the length of the other.
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        // The value up and to the left, which the row itself no longer holds once row[j - 1] is
        // overwritten. It has to be saved before each write.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1),
                          diagonal + (a[i - 1] == b[j - 1] ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

class TestPools : public QObject
{
    Q_OBJECT

private slots:
    void pool_data();
    void pool();
    void specialCharactersAcrossPools();
    void wordEditsCount_data();
    void wordEditsCount();
    void noNearRepeatsAcrossLevels();
};

void TestPools::pool_data()
{
    // Position in pools, where truths and dares alternate level by level: 0 and 1 are Easy, 4 and
    // 5 Extreme.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("truths");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("distinct");
    // Prompts that occur exactly twice. As none may occur more often, entries must equal distinct
    // plus doubles, as in 109 = 98 + 11. Adding or removing a prompt means updating these numbers
    // together.
    QTest::addColumn<int>("doubles");
    // Empty where the row sets no demand on which prompt comes first.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("samples");

    QTest::newRow("easy truth") << 0 << true << 61 << 60 << 1 << "Vind je jezelf slim?"
        << QStringList{"Wat is je raarste gewoonte?", "Snurk je ’s nachts?"};
    QTest::newRow("easy dare") << 1 << false << 48 << 47 << 1 << ""
        << QStringList{"Zing het alfabet zonder je mond te bewegen.", "Doe 10 push-ups."};
    QTest::newRow("medium truth") << 2 << true << 48 << 48 << 0
        << "Hoeveel jaar hoop je dat je relatie duurt?"
        << QStringList{"Wat was de grootste fout van je leven?"};
    QTest::newRow("medium dare") << 3 << false << 76 << 75 << 1 << ""
        << QStringList{"Dans een minuut lang zonder muziek.", "Teken een snor op je gezicht."};
    QTest::newRow("extreme truth") << 4 << true << 109 << 98 << 11 << "Wie is je crush?"
        << QStringList();
    QTest::newRow("extreme dare") << 5 << false << 65 << 65 << 0 << ""
        << QStringList{"Doe je ogen dicht tot je weer aan de beurt bent.",
                       "Teken een snor op je gezicht."};
}

void TestPools::pool()
{
    QFETCH(int, index);
    QFETCH(bool, truths);
    QFETCH(int, entries);
    QFETCH(int, distinct);
    QFETCH(int, doubles);
    QFETCH(QString, first);
    QFETCH(QStringList, samples);

    const QStringList &pool = pools[index]();
    QCOMPARE(pool.size(), entries);
    QCOMPARE(&pools[index](), &pool); // built once, then shared

    QHash<QString, int> counts;
    for (const QString &entry : pool)
        ++counts[entry];
    QCOMPARE(counts.size(), distinct);
    QCOMPARE(int(std::count(counts.cbegin(), counts.cend(), 2)), doubles);
    QVERIFY(std::all_of(counts.cbegin(), counts.cend(), [](int n) { return n <= 2; }));

    if (!first.isEmpty())
        QCOMPARE(pool.first(), first);
    for (const QString &sample : samples)
        QVERIFY2(pool.contains(sample), qPrintable(sample));

    for (const QString &entry : pool) {
        // The length counts UTF-16 units, and both bounds are themselves allowed.
        QVERIFY2(entry.size() >= 12 && entry.size() <= 124, qPrintable(entry));
        QVERIFY2(entry == entry.trimmed(), qPrintable(entry));
        QVERIFY2(!entry.contains(QLatin1String("  ")), qPrintable(entry));
        if (truths)
            QVERIFY2(entry.endsWith(QLatin1Char('?')), qPrintable(entry));
        else
            QVERIFY2(entry.endsWith(QLatin1Char('.')) || entry.endsWith(QLatin1Char('!')),
                     qPrintable(entry));
        // Straight quotes and three dots where Dutch typography wants ’ “ ” and …
        QVERIFY2(!entry.contains(QLatin1Char('\'')) && !entry.contains(QLatin1Char('"'))
                     && !entry.contains(QLatin1String("...")),
                 qPrintable(entry));
        // Control characters such as tabs and line breaks fail here, and so does an emoji, whose
        // surrogate halves are not among the extras.
        for (const QChar c : entry) {
            const bool printableAscii = c.unicode() >= 0x20 && c.unicode() < 0x7f;
            // The message gives the code as hex digits, since a zero-width character would not
            // show in the prompt.
            QVERIFY2(printableAscii || allowedExtras.contains(c),
                     qPrintable(QStringLiteral("U+%1 in %2").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                    .arg(entry)));
        }
    }
}

void TestPools::specialCharactersAcrossPools()
{
    QString all;
    for (Pool pool : pools)
        all += pool().join(QLatin1Char('\n'));
    // The zero-width space is left out here because it has its own checks below.
    for (const QChar c : QStringLiteral("éêë’“”…"))
        QVERIFY2(all.contains(c), qPrintable(QString(c)));
    // Compared as totals over all the pools, not prompt by prompt.
    QCOMPARE(all.count(QChar(0x201C)), all.count(QChar(0x201D)));

    // Exactly one prompt, an Extreme dare, holds zero-width spaces: two in a row.
    QStringList withZeroWidth;
    for (const QString &entry : extremeDarePool()) {
        if (entry.contains(QChar(0x200B)))
            withZeroWidth.append(entry);
    }
    // Has to come before the calls to first(): a failed comparison leaves the test, so first() is
    // not called on an empty list.
    QCOMPARE(withZeroWidth.size(), 1);
    QCOMPARE(withZeroWidth.first().count(QChar(0x200B)), 2);
    QVERIFY(withZeroWidth.first().contains(QStringLiteral("\u200B\u200B")));
    // The two found above are then the only ones in all six pools.
    QCOMPARE(all.count(QChar(0x200B)), 2);
}

void TestPools::wordEditsCount_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("edits");

    QTest::newRow("same words, other case and marks") << "Snurk je ’s nachts?" << "snurk JE ’s nachts!" << 0;
    QTest::newRow("one word replaced") << "Wat is je raarste gewoonte?" << "Wat is je beste gewoonte?" << 1;
    // "mooi" becomes "leuk", "links" becomes "tegenover", and "van" goes: 3 edits.
    QTest::newRow("two replaced, one dropped")
        << "Wat vind je mooi aan de persoon links van je?"
        << "Wat vind je leuk aan de persoon tegenover je?" << 3;
    QTest::newRow("accented words stay whole") << "Wat is het gênantste moment?"
                                               << "Wat is het gênante moment?" << 1;
    // Four words against three, as "push-ups" counts for two: three replaced and one dropped.
    QTest::newRow("nothing in common") << "Doe tien push-ups." << "Zing een lied!" << 4;
}

void TestPools::wordEditsCount()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, edits);
    QCOMPARE(wordEdits(words(a), words(b)), edits);
    // The distance is the same both ways, though the row then has another length.
    QCOMPARE(wordEdits(words(b), words(a)), edits);
}

// Each level reads as its own: no prompt is another level's prompt with a
// word or two swapped. A prompt that two levels share word for word is a
// deliberate choice and is left alone.
void TestPools::noNearRepeatsAcrossLevels()
{
    struct Prompt
    {
        // Half the pool's index, so a level's truths and dares share one number and are not
        // compared with each other.
        int level;
        QString text;
        // Split once here, because every prompt is compared with all those after it.
        QStringList words;
    };
    QVector<Prompt> prompts;
    for (int i = 0; i < 6; ++i) {
        for (const QString &text : pools[i]())
            prompts.append({i / 2, text, words(text)});
    }

    QStringList nearRepeats;
    for (int i = 0; i < prompts.size(); ++i) {
        for (int j = i + 1; j < prompts.size(); ++j) {
            const Prompt &a = prompts[i];
            const Prompt &b = prompts[j];
            // One edit is allowed per five words of the longer prompt, two at most: 4 words allow
            // 0, 7 allow 1, and 10 or more allow 2. At 0, only prompts that differ in nothing but
            // case or punctuation are reported.
            const int longer = qMax(a.words.size(), b.words.size());
            // Two words in a short prompt can change what it asks.
            const int allowed = qMin(2, longer / 5);
            // Each word of difference in length costs at least one edit, so this skips hopeless
            // pairs without working out the distance.
            if (a.level == b.level || a.text == b.text
                || qAbs(a.words.size() - b.words.size()) > allowed)
                continue;
            if (wordEdits(a.words, b.words) <= allowed)
                nearRepeats.append(a.text + QLatin1String(" / ") + b.text);
        }
    }
    // A prompt that stands twice in its pool yields the same pair twice. All pairs are gathered
    // first, so one failure lists them all.
    nearRepeats.removeDuplicates();
    QVERIFY2(nearRepeats.isEmpty(), qPrintable(nearRepeats.join(QLatin1Char('\n'))));
}

// These tests handle only text and create no widgets, so they run without an application object.
QTEST_APPLESS_MAIN(TestPools)
#include "tst_pools.moc"
