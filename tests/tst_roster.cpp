// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QTest>

#include <QSignalSpy>

#include <memory>

using namespace driver;

class TestRoster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rosterText_data();
    void rosterText();
    void keys_data();
    void keys();
    void focusFollowsScreens_data();
    void focusFollowsScreens();
    void focusFollowsScreensInBackground_data();
    void focusFollowsScreensInBackground();
    void focusComesBackWhereItWas_data();
    void focusComesBackWhereItWas();
    void heldReturnPressesOnce_data();
    void heldReturnPressesOnce();
    void longInputIsCut();
    void longRosterStopsAtSmallestSize_data();
    void longRosterStopsAtSmallestSize();
    void emptyListBlocksRemoveAndSubmit();
    void screensFollowInOrder();
    void unconfirmedTextIsNotAdded();
    void returnAfterNameEntryAddsNothing();
    void everyStepPutsWindowBack_data();
    void everyStepPutsWindowBack();

private:
    QString roster() const { return label(*myWindow, "textAllNames")->text(); }
    // Whether the player's switch to another program, OTHER, took the
    // keyboard from the game's window.
    bool switchTo(QWidget &other) const
    {
        other.setWindowTitle(QStringLiteral("another program"));
        other.show();
        other.activateWindow();
        return QTest::qWaitForWindowActive(&other) && !myWindow->isActiveWindow();
    }

    std::unique_ptr<MyWindow> myWindow;
};

void TestRoster::init()
{
    myWindow = std::make_unique<MyWindow>();
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));
}

void TestRoster::cleanup()
{
    myWindow.reset();
}

void TestRoster::rosterText_data()
{
    // "+text" types text and presses Return; "-" clicks "Remove last Name".
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("expected");

    QTest::newRow("initial") << QStringList() << "Names:";
    QTest::newRow("one name") << QStringList{"+Anna"} << "Names: Anna";
    QTest::newRow("names in order") << QStringList{"+Anna", "+Bo", "+Cas"} << "Names: Anna, Bo, Cas";
    QTest::newRow("empty entry alone") << QStringList{"+"} << "Names: ";
    QTest::newRow("empty entry between") << QStringList{"+Anna", "+", "+Bo"} << "Names: Anna, , Bo";
    QTest::newRow("same name twice") << QStringList{"+Bo", "+Bo"} << "Names: Bo, Bo";
    QTest::newRow("blanks kept") << QStringList{"+ Al  "} << "Names:  Al  ";
    QTest::newRow("remove last") << QStringList{"+Anna", "+Bo", "-"} << "Names: Anna";
    QTest::newRow("remove only name") << QStringList{"+Anna", "-"} << "Names: ";
    QTest::newRow("remove on empty list") << QStringList{"-"} << "Names:";
    QTest::newRow("remove more than added") << QStringList{"+Anna", "-", "-", "+Bo"} << "Names: Bo";
}

void TestRoster::rosterText()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, expected);

    for (const QString &action : actions) {
        if (action == QLatin1String("-"))
            QVERIFY(click(*myWindow, "buttonRemoveLastName"));
        else
            QVERIFY(enterName(*myWindow, action.mid(1)));
        QCOMPARE(field(*myWindow)->text(), QString());
    }
    QCOMPARE(roster(), expected);
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
}

void TestRoster::keys_data()
{
    // Anna is entered and Bo typed, then the buttons in "before" are clicked.
    // The key goes to the widget in "focus", which takes the focus first as
    // after Tab; "" leaves the focus where the screen put it, and "window"
    // gives it to the window itself.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("rosterText");
    QTest::addColumn<QStringList>("screen");
    QTest::addColumn<QString>("pool");

    const QStringList start;
    const QStringList levels{"buttonSubmitNames"};
    const QStringList choice{"buttonSubmitNames", "buttonEasy"};
    const QStringList afterDare{"buttonSubmitNames", "buttonEasy", "buttonDare"};
    const QStringList afterTruth{"buttonSubmitNames", "buttonEasy", "buttonTruth"};
    const int returnKey = Qt::Key_Return;
    const int enter = Qt::Key_Enter;
    const int keypad = Qt::KeypadModifier;
    const int none = Qt::NoModifier;
    const QString added = QStringLiteral("Names: Anna, Bo");
    const QString kept = QStringLiteral("Names: Anna");

    // On the name entry, Return in the field adds the name; on a button it
    // presses that button, and what is typed stays in the field.
    QTest::newRow("names: Return in field") << start << "textInputName" << returnKey << none << added << nameEntryScreen << "";
    QTest::newRow("names: Return on submit") << start << "buttonSubmitNames" << returnKey << none << kept << difficultyScreen << "";
    QTest::newRow("names: Return on remove") << start << "buttonRemoveLastName" << returnKey << none << "Names: " << nameEntryScreen << "";
    QTest::newRow("names: Return on window") << start << "window" << returnKey << none << added << nameEntryScreen << "";
    QTest::newRow("names: keypad Enter in field") << start << "textInputName" << enter << keypad << kept << nameEntryScreen << "";
    QTest::newRow("names: keypad Enter on submit") << start << "buttonSubmitNames" << enter << keypad << kept << nameEntryScreen << "";
    QTest::newRow("names: Escape on window") << start << "window" << int(Qt::Key_Escape) << none << kept << nameEntryScreen << "";
    QTest::newRow("names: Space on window") << start << "window" << int(Qt::Key_Space) << none << kept << nameEntryScreen << "";
    QTest::newRow("names: Space on submit") << start << "buttonSubmitNames" << int(Qt::Key_Space) << none << kept << difficultyScreen << "";

    // Later, Return presses the focused button as Space does.
    QTest::newRow("levels: Return") << levels << "" << returnKey << none << kept << choiceScreen << "";
    QTest::newRow("levels: Space") << levels << "" << int(Qt::Key_Space) << none << kept << choiceScreen << "";
    QTest::newRow("levels: Return on Extreme") << levels << "buttonExtreme" << returnKey << none << kept << choiceScreen << "";
    QTest::newRow("levels: keypad Enter") << levels << "" << enter << keypad << kept << difficultyScreen << "";
    QTest::newRow("levels: Return on window") << levels << "window" << returnKey << none << kept << difficultyScreen << "";
    QTest::newRow("choice: Return") << choice << "" << returnKey << none << kept << promptScreen << "dare";
    QTest::newRow("choice: Space") << choice << "" << int(Qt::Key_Space) << none << kept << promptScreen << "dare";
    QTest::newRow("choice: Return on Truth") << choice << "buttonTruth" << returnKey << none << kept << promptScreen << "truth";
    QTest::newRow("choice: Space on Truth") << choice << "buttonTruth" << int(Qt::Key_Space) << none << kept << promptScreen << "truth";
    QTest::newRow("choice: keypad Enter") << choice << "" << enter << keypad << kept << choiceScreen << "";
    // After a pressed button is hidden, the key reaches the continue button
    // on view, not the hidden one.
    QTest::newRow("prompt after Dare: Return") << afterDare << "" << returnKey << none << kept << choiceScreen << "";
    QTest::newRow("prompt after Dare: Space") << afterDare << "" << int(Qt::Key_Space) << none << kept << choiceScreen << "";
    QTest::newRow("prompt after Truth: Return") << afterTruth << "" << returnKey << none << kept << choiceScreen << "";
    QTest::newRow("prompt after Truth: Space") << afterTruth << "" << int(Qt::Key_Space) << none << kept << choiceScreen << "";
    QTest::newRow("prompt: keypad Enter") << afterTruth << "" << enter << keypad << kept << promptScreen << "truth";
}

void TestRoster::keys()
{
    QFETCH(QStringList, before);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, rosterText);
    QFETCH(QStringList, screen);
    QFETCH(QString, pool);

    QVERIFY(enterName(*myWindow, "Anna"));
    QVERIFY(typeText(*myWindow, "Bo"));
    for (const QString &step : before)
        QVERIFY(click(*myWindow, step));
    const QString promptBefore = label(*myWindow, "textQuestion")->text();

    if (focus == QLatin1String("window"))
        myWindow->setFocus();
    else if (!focus.isEmpty())
        QVERIFY(focusOn(*myWindow, focus));
    // The key goes where the keyboard sends it: to the focus widget.
    QVERIFY(pressKey(*myWindow, Qt::Key(key), Qt::KeyboardModifiers(modifiers)));

    QCOMPARE(roster(), rosterText);
    // The field is emptied only when its text joined the roster.
    QCOMPARE(field(*myWindow)->text(), rosterText == QLatin1String("Names: Anna, Bo") ? QString() : QStringLiteral("Bo"));
    QVERIFY2(showsScreen(*myWindow, screen), qPrintable(visibleWidgets(*myWindow).join(' ')));
    if (!pool.isEmpty()) {
        const QString prompt = label(*myWindow, "textQuestion")->text();
        QVERIFY((pool == QLatin1String("dare") ? easyDarePool() : easyTruthPool()).contains(prompt));
        if (screen == promptScreen && before.size() == 3)
            QCOMPARE(prompt, promptBefore); // the key drew no new prompt
    }
}

void TestRoster::focusFollowsScreens_data()
{
    // Buttons clicked with the mouse, then where the focus is.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("focus");

    QTest::newRow("start") << QStringList() << "textInputName";
    QTest::newRow("submit names") << QStringList{"buttonSubmitNames"} << "buttonEasy";
    for (const char *level : {"buttonEasy", "buttonMedium", "buttonExtreme"})
        QTest::newRow(level) << QStringList{"buttonSubmitNames", level} << "buttonDare";
    QTest::newRow("dare") << QStringList{"buttonSubmitNames", "buttonEasy", "buttonDare"} << "buttonDone";
    QTest::newRow("truth") << QStringList{"buttonSubmitNames", "buttonEasy", "buttonTruth"} << "buttonDone";
    QTest::newRow("continue") << QStringList{"buttonSubmitNames", "buttonEasy", "buttonTruth", "buttonDone"}
                              << "buttonDare";
    QTest::newRow("second turn") << QStringList{"buttonSubmitNames", "buttonEasy", "buttonTruth",
                                                "buttonDone", "buttonDare"} << "buttonDone";
}

void TestRoster::focusFollowsScreens()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, focus);

    if (!clicks.isEmpty()) {
        // As typed straight after start: no click into the field first.
        QVERIFY(typeText(*myWindow, "Anna"));
        QVERIFY(pressKey(*myWindow, Qt::Key_Return));
        QCOMPARE(roster(), QStringLiteral("Names: Anna"));
    }
    for (const QString &step : clicks)
        QVERIFY(click(*myWindow, step));

    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), focus);
    QVERIFY(focused->isVisibleTo(myWindow.get()));
    // The screen's first control in the focus order; at start, the field, for
    // the names come first.
    if (clicks.isEmpty())
        return;
    for (QWidget *w = myWindow->nextInFocusChain(); w != focused; w = w->nextInFocusChain()) {
        QVERIFY2(w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(myWindow.get()),
                 qPrintable(w->objectName()));
    }
}

void TestRoster::focusFollowsScreensInBackground_data()
{
    focusFollowsScreens_data();
}

// As when a player clicked and another program took the keyboard meanwhile:
// once the player comes back to the window, the keyboard is on the screen's
// first control, never on a hidden one, and the next key acts on it.
void TestRoster::focusFollowsScreensInBackground()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, focus);

    QVERIFY(enterName(*myWindow, "Anna"));
    QWidget other;
    QVERIFY(switchTo(other));

    for (const QString &step : clicks)
        QVERIFY(click(*myWindow, step));

    myWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), focus);
    QVERIFY(focused->isVisibleTo(myWindow.get()));

    const QStringList before = visibleWidgets(*myWindow);
    if (focused == field(*myWindow)) {
        QVERIFY(typeText(*myWindow, "Bo"));
        QVERIFY(pressKey(*myWindow, Qt::Key_Return));
        QCOMPARE(roster(), QStringLiteral("Names: Anna, Bo"));
    } else {
        QVERIFY(pressKey(*myWindow, Qt::Key_Space));
        QVERIFY2(visibleWidgets(*myWindow) != before, "Space left the screen as it was");
    }
}

void TestRoster::focusComesBackWhereItWas_data()
{
    // Buttons clicked after Anna is entered, then keys ("Tab", "Backtab")
    // that move the focus on, and the control they move it to.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("focus");

    const QStringList choice{"buttonSubmitNames", "buttonEasy"};
    QTest::newRow("names: Tab to Submit all Names") << QStringList() << QStringList{"Tab"}
                                                    << "buttonSubmitNames";
    QTest::newRow("names: Shift+Tab to Remove last Name") << QStringList() << QStringList{"Backtab"}
                                                          << "buttonRemoveLastName";
    QTest::newRow("levels: Tab to Medium") << QStringList{"buttonSubmitNames"} << QStringList{"Tab"}
                                           << "buttonMedium";
    QTest::newRow("levels: Tab to Extreme") << QStringList{"buttonSubmitNames"}
                                            << QStringList{"Tab", "Tab"} << "buttonExtreme";
    QTest::newRow("choice: Tab to Truth") << choice << QStringList{"Tab"} << "buttonTruth";
    QTest::newRow("next choice: Tab to Truth")
        << choice + QStringList{"buttonDare", "buttonDone"} << QStringList{"Tab"} << "buttonTruth";
}

// As when a player who moved the keyboard along a screen switched to another
// program and back: the keyboard is where the player left it, not on the
// screen's first control, and the next key acts on it.
void TestRoster::focusComesBackWhereItWas()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, keys);
    QFETCH(QString, focus);

    QVERIFY(enterName(*myWindow, "Anna"));
    for (const QString &step : clicks)
        QVERIFY(click(*myWindow, step));
    for (const QString &key : keys)
        QVERIFY(pressKey(*myWindow, key == QLatin1String("Backtab") ? Qt::Key_Backtab : Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);

    // Away and back twice: once is not yet a habit.
    for (int away = 1; away <= 2; ++away) {
        QWidget other;
        QVERIFY(switchTo(other));

        myWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY2(focused->objectName() == focus,
                 qPrintable(QStringLiteral("back %1: the focus is on %2, not on %3, where the "
                                           "player left it")
                                .arg(away).arg(focused->objectName(), focus)));
    }

    auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(button);
    QSignalSpy pressed(button, &QPushButton::clicked);
    QVERIFY(pressKey(*myWindow, Qt::Key_Space));
    QCOMPARE(pressed.count(), 1);
}

void TestRoster::heldReturnPressesOnce_data()
{
    // Buttons clicked after Anna is entered, then the screen the first press
    // of Return leads to, and on which the repeats of the held key leave it.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("screen");

    // "Tab" moves the focus on by a key: from the field to "Submit all Names".
    QTest::newRow("names") << QStringList{"Tab"} << difficultyScreen;
    QTest::newRow("levels") << QStringList{"buttonSubmitNames"} << choiceScreen;
    QTest::newRow("choice") << QStringList{"buttonSubmitNames", "buttonEasy"} << promptScreen;
    QTest::newRow("prompt") << QStringList{"buttonSubmitNames", "buttonEasy", "buttonDare"}
                            << choiceScreen;
}

void TestRoster::heldReturnPressesOnce()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, screen);

    QVERIFY(enterName(*myWindow, "Anna"));
    for (const QString &step : before) {
        if (step == QLatin1String("Tab"))
            QVERIFY(pressKey(*myWindow, Qt::Key_Tab));
        else
            QVERIFY(click(*myWindow, step));
    }

    // One press, the repeats a held key sends, then the release; each to the
    // widget that has the keyboard at that moment.
    for (int repeat = 0; repeat <= 3; ++repeat) {
        QWidget *receiver = keyboardTarget(*myWindow);
        QVERIFY(receiver);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        repeat > 0);
        QApplication::sendEvent(receiver, &press);
        QVERIFY2(showsScreen(*myWindow, screen),
                 qPrintable(QStringLiteral("after %1 repeats: %2").arg(repeat)
                                .arg(visibleWidgets(*myWindow).join(' '))));
    }
    QWidget *receiver = keyboardTarget(*myWindow);
    QVERIFY(receiver);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(receiver, &release);
    QVERIFY(showsScreen(*myWindow, screen));
}

void TestRoster::longInputIsCut()
{
    QVERIFY(enterName(*myWindow, "Bartholomeus-Maximiliaan"));
    QVERIFY(paste(*myWindow, "Wilhelmina Henriëtte van Oranje"));
    QVERIFY(pressKey(*myWindow, Qt::Key_Return));
    QCOMPARE(roster(), QStringLiteral("Names: Bartholomeus-Maximil, Wilhelmina Henriëtte"));
}

void TestRoster::longRosterStopsAtSmallestSize_data()
{
    QTest::addColumn<int>("players");

    // Each too long for the roster's visible part even at 7 pt.
    QTest::newRow("30 players") << 30;
    QTest::newRow("50 players") << 50;
    QTest::newRow("100 players") << 100;
}

// A roster shrinks to fit, but never below 7 pt: a longer one is cut off at
// the window's edge instead, still readable.
void TestRoster::longRosterStopsAtSmallestSize()
{
    QFETCH(int, players);

    for (int player = 1; player <= players; ++player)
        QVERIFY(enterName(*myWindow, QStringLiteral("Speler nummer %1").arg(player)));
    QLabel *rosterLabel = label(*myWindow, "textAllNames");
    QVERIFY(rosterLabel->text().endsWith(QStringLiteral("Speler nummer %1").arg(players)));
    QCOMPARE(rosterLabel->font().pointSizeF(), 7.0);
    QVERIFY(myWindow->font().pointSizeF() > 7.0);
}

void TestRoster::emptyListBlocksRemoveAndSubmit()
{
    QVERIFY(click(*myWindow, "buttonRemoveLastName"));
    QVERIFY(click(*myWindow, "buttonSubmitNames"));
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
    QCOMPARE(roster(), QStringLiteral("Names:"));

    QVERIFY(enterName(*myWindow, "Anna"));
    QVERIFY(click(*myWindow, "buttonRemoveLastName"));
    QVERIFY(click(*myWindow, "buttonSubmitNames"));
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
    QCOMPARE(roster(), QStringLiteral("Names: "));
}

void TestRoster::screensFollowInOrder()
{
    QVERIFY(enterNames(*myWindow, {"Anna"}));
    QVERIFY(click(*myWindow, "buttonSubmitNames"));
    QVERIFY(showsScreen(*myWindow, difficultyScreen));

    QVERIFY(click(*myWindow, "buttonMedium"));
    QVERIFY(showsScreen(*myWindow, choiceScreen));
    QCOMPARE(label(*myWindow, "textName")->text(), QStringLiteral("Anna"));

    for (const char *choice : {"buttonTruth", "buttonDare", "buttonTruth"}) {
        QVERIFY(click(*myWindow, choice));
        QVERIFY(showsScreen(*myWindow, promptScreen));
        QCOMPARE(label(*myWindow, "textName")->text(), QStringLiteral("Anna"));
        QVERIFY(label(*myWindow, "textQuestion")->text() != QLatin1String("{vraag}"));

        QVERIFY(click(*myWindow, "buttonDone"));
        QVERIFY(showsScreen(*myWindow, choiceScreen));
    }
}

void TestRoster::unconfirmedTextIsNotAdded()
{
    QVERIFY(enterName(*myWindow, "Anna"));
    QVERIFY(typeText(*myWindow, "Bo"));
    QVERIFY(click(*myWindow, "buttonSubmitNames"));

    QVERIFY(showsScreen(*myWindow, difficultyScreen));
    QCOMPARE(roster(), QStringLiteral("Names: Anna"));
    QCOMPARE(field(*myWindow)->text(), QStringLiteral("Bo"));
}

void TestRoster::returnAfterNameEntryAddsNothing()
{
    QVERIFY(enterName(*myWindow, "Anna"));
    QVERIFY(typeText(*myWindow, "Bo"));
    QVERIFY(click(*myWindow, "buttonSubmitNames"));

    // Return presses the focused button: a level, then Dare and continue.
    QVERIFY(pressKey(*myWindow, Qt::Key_Return));
    QVERIFY(showsScreen(*myWindow, choiceScreen));
    for (int turn = 0; turn < 30; ++turn) {
        QVERIFY(pressKey(*myWindow, Qt::Key_Return));
        QVERIFY(showsScreen(*myWindow, promptScreen));
        QVERIFY(pressKey(*myWindow, Qt::Key_Return));
        QVERIFY(showsScreen(*myWindow, choiceScreen));
        // Anna is the only player ever drawn: no blank or leftover entry joined.
        QCOMPARE(label(*myWindow, "textName")->text(), QStringLiteral("Anna"));
    }
    QCOMPARE(roster(), QStringLiteral("Names: Anna"));
    QCOMPARE(field(*myWindow)->text(), QStringLiteral("Bo"));
}

void TestRoster::everyStepPutsWindowBack_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("submit names") << QStringList() << "buttonSubmitNames" << difficultyScreen;
    QTest::newRow("difficulty") << QStringList{"buttonSubmitNames"} << "buttonEasy" << choiceScreen;
    QTest::newRow("truth") << QStringList{"buttonSubmitNames", "buttonEasy"} << "buttonTruth" << promptScreen;
    QTest::newRow("dare") << QStringList{"buttonSubmitNames", "buttonEasy"} << "buttonDare" << promptScreen;
    QTest::newRow("continue") << QStringList{"buttonSubmitNames", "buttonEasy", "buttonDare"}
                              << "buttonDone" << choiceScreen;
}

void TestRoster::everyStepPutsWindowBack()
{
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(QStringList, after);

    QVERIFY(enterNames(*myWindow, {"Anna", "Bo"}));
    for (const QString &earlier : before)
        QVERIFY(click(*myWindow, earlier));

    const QRect moved(240, 170, 420, 330);
    myWindow->setGeometry(moved);
    QTRY_COMPARE(myWindow->geometry(), moved);

    QVERIFY(click(*myWindow, step));
    QVERIFY(showsScreen(*myWindow, after));
    QTRY_COMPARE(myWindow->geometry(), homeGeometry);
}

QTEST_MAIN(TestRoster)
#include "tst_roster.moc"
