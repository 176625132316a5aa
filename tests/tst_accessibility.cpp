// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QAccessible>
#include <QTest>

using namespace driver;

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void names_data();
    void names();
    void everyButtonIsListed();
    void nameEntryTellsTheRoster_data();
    void nameEntryTellsTheRoster();
    void focusedControlTellsTheScreen_data();
    void focusedControlTellsTheScreen();
    void blankPlayer();

private:
    MyWindow *myWindow = nullptr;
};

void TestAccessibility::initTestCase()
{
    myWindow = new MyWindow;
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(myWindow));
}

void TestAccessibility::cleanupTestCase()
{
    delete myWindow;
}

namespace {

// What a screen reader announces for each control: the field by the caption
// in front of it, each button by its caption, the roster by its text.
struct Control
{
    const char *name;
    const char *accessibleName;
    QAccessible::Role role;
    bool onStartScreen;
};

const Control controls[] = {
    {"textInputName", "Name:", QAccessible::EditableText, true},
    // A screen reader reads out a notification when it is told that it shows.
    {"textAllNames", "Names:", QAccessible::Notification, true},
    {"buttonSubmitNames", "Submit all Names", QAccessible::Button, true},
    {"buttonRemoveLastName", "Remove last Name", QAccessible::Button, true},
    {"buttonEasy", "Easy", QAccessible::Button, false},
    {"buttonMedium", "Medium", QAccessible::Button, false},
    {"buttonExtreme", "Extreme", QAccessible::Button, false},
    {"buttonDare", "Dare", QAccessible::Button, false},
    {"buttonTruth", "Truth", QAccessible::Button, false},
    {"buttonDone", "klik hier om verder te gaan.", QAccessible::Button, false},
};

} // namespace

void TestAccessibility::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("onStartScreen");

    for (const Control &control : controls) {
        QTest::newRow(control.name) << QString::fromLatin1(control.name)
                                    << QString::fromUtf8(control.accessibleName)
                                    << control.role << control.onStartScreen;
    }
}

void TestAccessibility::names()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QAccessible::Role, role);
    QFETCH(bool, onStartScreen);

    QWidget *w = widget(*myWindow, name);
    QVERIFY(w);
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(w);
    QVERIFY(control);
    QCOMPARE(control->text(QAccessible::Name), accessibleName);
    QCOMPARE(control->role(), role);
    // Controls of other screens are hidden, and a screen reader skips them.
    QCOMPARE(control->state().invisible, !onStartScreen);
}

// A button added later needs its row above too.
void TestAccessibility::everyButtonIsListed()
{
    QStringList buttons;
    for (const QPushButton *b : myWindow->findChildren<QPushButton *>())
        buttons.append(b->objectName());
    QStringList rows;
    for (const Control &control : controls) {
        if (control.role == QAccessible::Button)
            rows.append(QString::fromLatin1(control.name));
    }
    QCOMPARE(sorted(buttons), sorted(rows));
}

namespace {

const QString instruction = QStringLiteral(
    "Type a name and press Return. Tab to Submit all Names when everyone is in.");

// What the focused control offers a screen reader.
void expectFocus(const QString &focus, const QString &caption, const QString &description)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), focus);
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(focused);
    QVERIFY(control);
    QVERIFY(control->state().focused);
    QVERIFY(!control->state().invisible);
    // The caption stays its name; what a sighted player reads on the screen
    // comes as its description.
    QCOMPARE(control->text(QAccessible::Name), caption);
    QCOMPARE(control->text(QAccessible::Description), description);
}

} // namespace

void TestAccessibility::nameEntryTellsTheRoster_data()
{
    // Keys to the focused widget: "+text" types text and presses Return,
    // "Tab" and "Return" press those keys; then the control with the focus,
    // its caption and its description.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");

    const QString field = QStringLiteral("textInputName");
    const QString remove = QStringLiteral("buttonRemoveLastName");
    QTest::newRow("start") << QStringList() << field << "Name:" << instruction;
    QTest::newRow("typing") << QStringList{"Ann"} << field << "Name:" << instruction;
    QTest::newRow("one name") << QStringList{"+Anna"} << field << "Name:" << "Names: Anna";
    QTest::newRow("two names") << QStringList{"+Anna", "+Bram"} << field << "Name:"
                               << "Names: Anna, Bram";
    QTest::newRow("on remove") << QStringList{"+Anna", "+Bram", "Tab", "Tab"} << remove
                               << "Remove last Name" << "Names: Anna, Bram";
    QTest::newRow("removed") << QStringList{"+Anna", "+Bram", "Tab", "Tab", "Return"} << remove
                             << "Remove last Name" << "Names: Anna";
    QTest::newRow("removed all") << QStringList{"+Anna", "Tab", "Tab", "Return"} << remove
                                 << "Remove last Name" << "Names:";
    QTest::newRow("back in field") << QStringList{"+Anna", "Tab", "Tab", "Return", "Tab"} << field
                                   << "Name:" << instruction;
    QTest::newRow("blank name") << QStringList{"+Anna", "+"} << field << "Name:" << "Names: Anna,";
    QTest::newRow("20 characters") << QStringList{"Bartholomeus-Maximil"} << field << "Name:"
                                   << instruction;
    QTest::newRow("cut at 20") << QStringList{"Bartholomeus-Maximiliaan"} << field << "Name:"
                               << "At most 20 characters.";
    QTest::newRow("cut, then added") << QStringList{"+Bartholomeus-Maximiliaan"} << field << "Name:"
                                     << "Names: Bartholomeus-Maximil";
}

void TestAccessibility::nameEntryTellsTheRoster()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, focus);
    QFETCH(QString, caption);
    QFETCH(QString, description);

    MyWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    for (const QString &step : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (step == QLatin1String("Tab")) {
            QTest::keyClick(target, Qt::Key_Tab);
        } else if (step == QLatin1String("Return")) {
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            const bool confirm = step.startsWith(QLatin1Char('+'));
            QTest::keyClicks(target, confirm ? step.mid(1) : step);
            if (confirm)
                QTest::keyClick(target, Qt::Key_Return);
        }
    }
    expectFocus(focus, caption, description);
}

void TestAccessibility::focusedControlTellsTheScreen_data()
{
    // Buttons clicked after the names are in ("Tab" presses Tab instead), the
    // control then focused, its caption, and its description, in which %1
    // stands for the player's name on screen and %2 for the prompt.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");

    const QStringList start{"buttonSubmitNames", "buttonMedium"};
    const QString done = QStringLiteral("klik hier om verder te gaan.");
    const QString level = QStringLiteral("Choose a level, one of three.");
    const QString turn = QStringLiteral("%1's turn. Truth or Dare?");
    const QString prompt = QStringLiteral("%1: %2");
    QTest::newRow("levels") << QStringList{"buttonSubmitNames"} << "buttonEasy" << "Easy" << level;
    QTest::newRow("levels, Tab to Medium") << QStringList{"buttonSubmitNames", "Tab"}
                                           << "buttonMedium" << "Medium" << level;
    QTest::newRow("choice") << start << "buttonDare" << "Dare" << turn;
    QTest::newRow("choice, Tab to Truth") << start + QStringList{"Tab"} << "buttonTruth" << "Truth"
                                          << turn;
    QTest::newRow("dare") << start + QStringList{"buttonDare"} << "buttonDone" << done << prompt;
    QTest::newRow("truth") << start + QStringList{"buttonTruth"} << "buttonDone" << done << prompt;
    QTest::newRow("next choice") << start + QStringList{"buttonTruth", "buttonDone"} << "buttonDare"
                                 << "Dare" << turn;
    QTest::newRow("next choice, Tab to Truth")
        << start + QStringList{"buttonTruth", "buttonDone", "Tab"} << "buttonTruth" << "Truth"
        << turn;
    QTest::newRow("next prompt") << start + QStringList{"buttonTruth", "buttonDone", "buttonDare"}
                                 << "buttonDone" << done << prompt;
}

void TestAccessibility::focusedControlTellsTheScreen()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, focus);
    QFETCH(QString, caption);
    QFETCH(QString, description);

    MyWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    // Players drawn at random: each turn may show another.
    enterNames(game, {"Anna", "Bram", "Cas"});
    for (const QString &step : clicks) {
        if (step == QLatin1String("Tab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            click(game, step);
    }
    expectFocus(focus, caption,
                description.arg(label(game, "textName")->text(),
                                label(game, "textQuestion")->text()));
}

// A blank player has no name to speak: the turn and the prompt stand alone.
void TestAccessibility::blankPlayer()
{
    MyWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    enterNames(game, {""});
    click(game, "buttonSubmitNames");
    click(game, "buttonEasy");
    expectFocus("buttonDare", "Dare", "Truth or Dare?");
    click(game, "buttonTruth");
    expectFocus("buttonDone", "klik hier om verder te gaan.", label(game, "textQuestion")->text());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
