// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QtTest>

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
    void returnReachesWindow_data();
    void returnReachesWindow();
    void keypadEnterAndOtherKeysIgnored_data();
    void keypadEnterAndOtherKeysIgnored();
    void longInputIsCut();
    void emptyListBlocksRemoveAndSubmit();
    void screensFollowInOrder();
    void unconfirmedTextIsNotAdded();
    void returnAfterNameEntryAddsNothing();
    void everyStepPutsWindowBack_data();
    void everyStepPutsWindowBack();

private:
    QString roster() const { return label(*myWindow, "textAllNames")->text(); }

    std::unique_ptr<MyWindow> myWindow;
};

void TestRoster::init()
{
    myWindow = std::make_unique<MyWindow>();
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(myWindow.get()));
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
            click(*myWindow, "buttonRemoveLastName");
        else
            enterName(*myWindow, action.mid(1));
        QCOMPARE(field(*myWindow)->text(), QString());
    }
    QCOMPARE(roster(), expected);
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
}

void TestRoster::returnReachesWindow_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("field") << "textInputName";
    QTest::newRow("submit button") << "buttonSubmitNames";
    QTest::newRow("remove button") << "buttonRemoveLastName";
    QTest::newRow("window") << "";
}

void TestRoster::returnReachesWindow()
{
    QFETCH(QString, target);

    enterName(*myWindow, "Anna");
    QTest::keyClicks(field(*myWindow), "Bo");
    QWidget *receiver = target.isEmpty() ? myWindow.get() : widget(*myWindow, target);
    receiver->setFocus();
    QTest::keyClick(receiver, Qt::Key_Return);

    QCOMPARE(roster(), QStringLiteral("Names: Anna, Bo"));
    QCOMPARE(field(*myWindow)->text(), QString());
    // Return on a focused button does not press it.
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
}

void TestRoster::keypadEnterAndOtherKeysIgnored_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("keypad Enter in field") << "textInputName" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("keypad Enter on button") << "buttonSubmitNames" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Escape on window") << "" << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Space on window") << "" << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void TestRoster::keypadEnterAndOtherKeysIgnored()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    enterName(*myWindow, "Anna");
    QTest::keyClicks(field(*myWindow), "Bo");
    QWidget *receiver = target.isEmpty() ? myWindow.get() : widget(*myWindow, target);
    receiver->setFocus();
    QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(roster(), QStringLiteral("Names: Anna"));
    QCOMPARE(field(*myWindow)->text(), QStringLiteral("Bo"));
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
}

void TestRoster::longInputIsCut()
{
    enterName(*myWindow, "Bartholomeus-Maximiliaan");
    field(*myWindow)->insert("Wilhelmina Henriëtte van Oranje");
    QTest::keyClick(field(*myWindow), Qt::Key_Return);
    QCOMPARE(roster(), QStringLiteral("Names: Bartholomeus-Maximil, Wilhelmina Henriëtte"));
}

void TestRoster::emptyListBlocksRemoveAndSubmit()
{
    click(*myWindow, "buttonRemoveLastName");
    click(*myWindow, "buttonSubmitNames");
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
    QCOMPARE(roster(), QStringLiteral("Names:"));

    enterName(*myWindow, "Anna");
    click(*myWindow, "buttonRemoveLastName");
    click(*myWindow, "buttonSubmitNames");
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
    QCOMPARE(roster(), QStringLiteral("Names: "));
}

void TestRoster::screensFollowInOrder()
{
    enterNames(*myWindow, {"Anna"});
    click(*myWindow, "buttonSubmitNames");
    QVERIFY(showsScreen(*myWindow, difficultyScreen));

    click(*myWindow, "buttonMedium");
    QVERIFY(showsScreen(*myWindow, choiceScreen));
    QCOMPARE(label(*myWindow, "textName")->text(), QStringLiteral("Anna"));

    for (const char *choice : {"buttonTruth", "buttonDare", "buttonTruth"}) {
        click(*myWindow, choice);
        QVERIFY(showsScreen(*myWindow, promptScreen));
        QCOMPARE(label(*myWindow, "textName")->text(), QStringLiteral("Anna"));
        QVERIFY(label(*myWindow, "textQuestion")->text() != QLatin1String("{vraag}"));

        click(*myWindow, "buttonDone");
        QVERIFY(showsScreen(*myWindow, choiceScreen));
    }

    // A click where a hidden button of an earlier screen sat reaches only what
    // is on view there, so the earlier screens never come back.
    for (const char *hidden : {"buttonSubmitNames", "buttonRemoveLastName", "buttonEasy"}) {
        QPushButton *gone = button(*myWindow, hidden);
        const QPoint spot = gone->geometry().center();
        QWidget *target = myWindow->childAt(spot);
        QVERIFY(target != gone);
        QTest::mouseClick(target ? target : myWindow.get(), Qt::LeftButton, Qt::NoModifier,
                          target ? target->mapFrom(myWindow.get(), spot) : spot);
        QVERIFY(showsScreen(*myWindow, choiceScreen) || showsScreen(*myWindow, promptScreen));
    }
}

void TestRoster::unconfirmedTextIsNotAdded()
{
    enterName(*myWindow, "Anna");
    QTest::keyClicks(field(*myWindow), "Bo");
    click(*myWindow, "buttonSubmitNames");

    QVERIFY(showsScreen(*myWindow, difficultyScreen));
    QCOMPARE(roster(), QStringLiteral("Names: Anna"));
    QCOMPARE(field(*myWindow)->text(), QStringLiteral("Bo"));
}

void TestRoster::returnAfterNameEntryAddsNothing()
{
    enterName(*myWindow, "Anna");
    QTest::keyClicks(field(*myWindow), "Bo");
    click(*myWindow, "buttonSubmitNames");

    for (const char *focus : {"buttonEasy", ""}) {
        QWidget *receiver = *focus ? widget(*myWindow, focus) : myWindow.get();
        QTest::keyClick(receiver, Qt::Key_Return);
    }
    click(*myWindow, "buttonEasy");
    for (int turn = 0; turn < 30; ++turn) {
        QTest::keyClick(button(*myWindow, "buttonTruth"), Qt::Key_Return);
        QTest::keyClick(myWindow.get(), Qt::Key_Return);
        click(*myWindow, "buttonTruth");
        QTest::keyClick(button(*myWindow, "buttonDone"), Qt::Key_Return);
        click(*myWindow, "buttonDone");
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

    enterNames(*myWindow, {"Anna", "Bo"});
    for (const QString &earlier : before)
        click(*myWindow, earlier);

    const QRect moved(240, 170, 420, 330);
    myWindow->setGeometry(moved);
    QTRY_COMPARE(myWindow->geometry(), moved);

    click(*myWindow, step);
    QVERIFY(showsScreen(*myWindow, after));
    QTRY_COMPARE(myWindow->geometry(), homeGeometry);
}

QTEST_MAIN(TestRoster)
#include "tst_roster.moc"
