// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names nobody would choose on purpose: markup, entities, right-to-left
// scripts, characters outside the BMP, control characters, very long pastes,
// hundreds of players and a Return key held down.

#include "windowdriver.h"

#include <QTest>

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <memory>

using namespace driver;

namespace {

const QString grin = QString::fromUcs4(U"\U0001F600");
// Woman, ZWJ, woman, ZWJ, girl: one family on screen, eight UTF-16 units.
const QString family = QString::fromUcs4(U"\U0001F469\u200D\U0001F469\u200D\U0001F467");

QImage picture(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image);
    return image;
}

// The label as it would look if it showed its text in the given format.
QImage renderedAs(const QLabel *label, Qt::TextFormat format)
{
    QLabel reference;
    reference.setTextFormat(format);
    reference.setFont(label->font());
    reference.setWordWrap(label->wordWrap());
    reference.setAlignment(label->alignment());
    reference.resize(label->size());
    reference.setText(label->text());
    return picture(&reference);
}

// The label's text drawn as a string of characters, in its font, box,
// alignment and colour, on its background: nothing in it is read as markup.
// As a label does, it expands tabs and follows the text's direction.
QImage drawnAsCharacters(const QLabel *label)
{
    QStyleOption option;
    option.initFrom(label);
    const QString text = label->text();
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    int flags = QStyle::visualAlignment(direction, label->alignment()) | Qt::TextExpandTabs
                | (direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;

    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(label->palette().color(label->backgroundRole()));
    // At the label's resolution, for the font to come out the same size.
    image.setDotsPerMeterX(qRound(label->logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(label->logicalDpiY() / 0.0254));
    QPainter painter(&image);
    painter.setFont(label->font());
    label->style()->drawItemText(&painter, label->contentsRect(), flags, option.palette,
                                 label->isEnabled(), text, label->foregroundRole());
    return image;
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesSurviveTheGame_data();
    void namesSurviveTheGame();

private:
    void checkShownAsPlainText(QLabel *label, bool markup);

    std::unique_ptr<MyWindow> myWindow;
};

void TestHostile::init()
{
    myWindow = std::make_unique<MyWindow>();
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));
}

void TestHostile::cleanup()
{
    myWindow.reset();
}

void TestHostile::namesSurviveTheGame_data()
{
    // "type:text" types key by key, "paste:text" pastes with Ctrl+V, "home"
    // puts the cursor in front, "return" presses Return, "hold:n" holds Return
    // down for n repeats; all into the field.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("markup");

    const QString letters19 = QStringLiteral("abcdefghijklmnopqrs");

    QTest::newRow("bold tags") << QStringList{"type:<b>Bo</b>", "return"}
                               << QStringList{"<b>Bo</b>"} << true;
    QTest::newRow("image tag") << QStringList{"type:<img src=x>", "return"}
                               << QStringList{"<img src=x>"} << true;
    QTest::newRow("entities") << QStringList{"type:&amp;", "return", "type:&lt;i&gt;Al", "return"}
                              << QStringList{"&amp;", "&lt;i&gt;Al"} << true;
    QTest::newRow("pasted markup") << QStringList{"paste:<i>Al</i><br>Bo", "return"}
                                   << QStringList{"<i>Al</i><br>Bo"} << true;
    QTest::newRow("Arabic") << QStringList{QString::fromUtf8("type:مريم"), "return"}
                            << QStringList{QString::fromUtf8("مريم")} << false;
    QTest::newRow("Hebrew with Latin")
        << QStringList{QString::fromUtf8("type:Dana שרה 42"), "return",
                       QString::fromUtf8("type:אבי (Avi)"), "return"}
        << QStringList{QString::fromUtf8("Dana שרה 42"), QString::fromUtf8("אבי (Avi)")} << false;
    QTest::newRow("direction override")
        << QStringList{QString::fromUtf8("paste:\u202Eanna\u202C & Bo"), "return"}
        << QStringList{QString::fromUtf8("\u202Eanna\u202C & Bo")} << false;
    QTest::newRow("emoji") << QStringList{"type:" + grin + " Sam", "return", "type:" + family, "return"}
                           << QStringList{grin + " Sam", family} << false;
    QTest::newRow("emoji typed past the limit")
        << QStringList{"type:" + letters19 + grin, "return"} << QStringList{letters19} << false;
    QTest::newRow("emoji typed up to the limit")
        << QStringList{"type:" + letters19.left(18) + grin, "return"}
        << QStringList{letters19.left(18) + grin} << false;
    QTest::newRow("emoji pasted past the limit")
        << QStringList{"paste:" + letters19 + grin + "xyz", "return"} << QStringList{letters19} << false;
    QTest::newRow("emoji cut in front of typed text")
        << QStringList{"type:abc", "home", "paste:0123456789012345" + grin, "type:X", "return"}
        << QStringList{"0123456789012345Xabc"} << false;
    QTest::newRow("family cut")
        << QStringList{"type:" + letters19.left(13) + family, "return"}
        << QStringList{letters19.left(13) + family.left(6)} << false;
    QTest::newRow("half a pair pasted")
        << QStringList{"paste:Al" + QString(QChar(0xd83d)) + "ex", "return",
                       "paste:" + QString(QChar(0xde00)) + "Bo" + QString(QChar(0xd83d)), "return"}
        << QStringList{"Alex", "Bo"} << false;
    QTest::newRow("controls pasted")
        << QStringList{"paste:A\tB\nC", "return",
                       "paste:" + QString("N") + QChar(0) + "U\aL\x1b" + "L", "return"}
        << QStringList{"A\tB\nC", QString("N") + QChar(0) + "U\aL\x1b" + "L"} << false;
    QTest::newRow("controls typed")
        << QStringList{"type:A" + QString(QChar(0)) + "\a\x1b" + "B\u200DC\u200BD", "return"}
        << QStringList{"AB\u200DC\u200BD"} << false;
    QTest::newRow("10000 letters pasted")
        << QStringList{"paste:" + QString(10000, QLatin1Char('x')), "return"}
        << QStringList{QString(20, QLatin1Char('x'))} << false;
    QTest::newRow("10000 units of emoji pasted")
        << QStringList{"paste:" + grin.repeated(5000), "return", "type:a",
                       "paste:" + grin.repeated(5000), "return"}
        << QStringList{grin.repeated(10), "a" + grin.repeated(9)} << false;
    QTest::newRow("10000 characters of markup pasted")
        << QStringList{"paste:" + QString("<b>Zoë</b> " + grin + " ").repeated(715).left(10000), "return"}
        << QStringList{"<b>Zoë</b> " + grin + " <b>Zoë"} << true;

    QStringList manySteps;
    QStringList manyNames;
    const QStringList stems = {"Anna", QString::fromUtf8("שרה"), grin, "<b>", QString::fromUtf8("Zoë")};
    for (int i = 0; i < 500; ++i) {
        const QString name = stems.at(i % stems.size()) + QString::number(i);
        manySteps << "type:" + name << "return";
        manyNames << name;
    }
    QTest::newRow("500 names") << manySteps << manyNames << true;

    QTest::newRow("Return held down")
        << QStringList{"type:Anna", "hold:4", "type:Bo", "return"}
        << QStringList{"Anna", "", "", "", "", "Bo"} << false;
}

void TestHostile::namesSurviveTheGame()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(bool, markup);

    QLineEdit *input = field(*myWindow);
    QVERIFY(focusOn(*myWindow, "textInputName"));
    for (const QString &step : steps) {
        const QString argument = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("type:"))) {
            QVERIFY(typeText(*myWindow, argument));
        } else if (step.startsWith(QLatin1String("paste:"))) {
            QVERIFY(paste(*myWindow, argument));
        } else if (step == QLatin1String("home")) {
            QVERIFY(pressKey(*myWindow, Qt::Key_Home));
        } else if (step == QLatin1String("return")) {
            QVERIFY(pressKey(*myWindow, Qt::Key_Return));
        } else if (step.startsWith(QLatin1String("hold:"))) {
            QVERIFY(keyboardTarget(*myWindow) == input);
            // One press, then the repeats a held key sends, then the release.
            for (int i = 0; i <= argument.toInt(); ++i) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"), i > 0);
                QApplication::sendEvent(input, &press);
            }
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                              QStringLiteral("\r"));
            QApplication::sendEvent(input, &release);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
        QVERIFY2(!hasLoneSurrogate(input->text()), qPrintable(step.left(40)));
        QVERIFY2(input->text().size() <= 20, qPrintable(QString::number(input->text().size())));
    }

    QLabel *roster = label(*myWindow, "textAllNames");
    QCOMPARE(roster->text(), QStringLiteral("Names: ") + expected.join(QLatin1String(", ")));
    QVERIFY(!hasLoneSurrogate(roster->text()));
    checkShownAsPlainText(roster, markup);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(click(*myWindow, "buttonSubmitNames"));
    QVERIFY(showsScreen(*myWindow, difficultyScreen));
    QVERIFY(click(*myWindow, "buttonMedium"));

    // Every player comes up in time; with 500 that would take too long, there
    // a few hundred turns show only names that were entered. A name entered
    // twice is one player.
    QLabel *player = label(*myWindow, "textName");
    QSet<QString> waiting(expected.begin(), expected.end());
    const bool everyone = waiting.size() <= 5;
    for (int turn = 0; turn < 300 && (everyone ? !waiting.isEmpty() : turn < 100); ++turn) {
        QVERIFY(showsScreen(*myWindow, choiceScreen));
        const QString name = player->text();
        QVERIFY2(expected.contains(name), qPrintable(name));
        if (waiting.remove(name)) {
            checkShownAsPlainText(player, markup && (name.contains(QLatin1Char('<'))
                                                     || name.contains(QLatin1Char('&'))));
            if (QTest::currentTestFailed())
                return;
        }

        QVERIFY(click(*myWindow, turn % 2 ? "buttonTruth" : "buttonDare"));
        QVERIFY(showsScreen(*myWindow, promptScreen));
        QCOMPARE(player->text(), name);
        QVERIFY(click(*myWindow, "buttonDone"));
    }
    if (everyone)
        QVERIFY2(waiting.isEmpty(), qPrintable(QStringList(waiting.values()).join(", ")));
}

// The label must look exactly like its text drawn character by character;
// where the text holds markup, that must look different from its rich-text
// rendering, or the comparison would prove nothing.
void TestHostile::checkShownAsPlainText(QLabel *label, bool markup)
{
    QCOMPARE(label->textFormat(), Qt::PlainText);
    const QImage shown = picture(label);
    QCOMPARE(shown, drawnAsCharacters(label));
    if (markup)
        QVERIFY(shown != renderedAs(label, Qt::RichText));
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
