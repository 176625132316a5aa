// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QAccessible>
#include <QtTest>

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
    void focusedControlTellsTheScreen_data();
    void focusedControlTellsTheScreen();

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
// in front of it, each button by its caption.
struct Control
{
    const char *name;
    const char *accessibleName;
    QAccessible::Role role;
    bool onStartScreen;
};

const Control controls[] = {
    {"textInputName", "Name:", QAccessible::EditableText, true},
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

void TestAccessibility::focusedControlTellsTheScreen_data()
{
    // Buttons clicked after the names are in ("Tab" presses Tab instead), the
    // control then focused, its caption, and the labels whose text it must
    // offer a screen reader.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("offers");

    const QStringList start{"buttonSubmitNames", "buttonMedium"};
    const QString done = QStringLiteral("klik hier om verder te gaan.");
    QTest::newRow("levels") << QStringList{"buttonSubmitNames"} << "buttonEasy" << "Easy"
                            << QStringList();
    QTest::newRow("choice") << start << "buttonDare" << "Dare" << QStringList{"textName"};
    QTest::newRow("choice, Tab to Truth") << start + QStringList{"Tab"} << "buttonTruth" << "Truth"
                                          << QStringList{"textName"};
    QTest::newRow("dare") << start + QStringList{"buttonDare"} << "buttonDone" << done
                          << QStringList{"textName", "textQuestion"};
    QTest::newRow("truth") << start + QStringList{"buttonTruth"} << "buttonDone" << done
                           << QStringList{"textName", "textQuestion"};
    QTest::newRow("next choice") << start + QStringList{"buttonTruth", "buttonDone"} << "buttonDare"
                                 << "Dare" << QStringList{"textName"};
    QTest::newRow("next choice, Tab to Truth")
        << start + QStringList{"buttonTruth", "buttonDone", "Tab"} << "buttonTruth" << "Truth"
        << QStringList{"textName"};
    QTest::newRow("next prompt") << start + QStringList{"buttonTruth", "buttonDone", "buttonDare"}
                                 << "buttonDone" << done << QStringList{"textName", "textQuestion"};
}

void TestAccessibility::focusedControlTellsTheScreen()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, focus);
    QFETCH(QString, caption);
    QFETCH(QStringList, offers);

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

    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), focus);
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(focused);
    QVERIFY(control);
    QVERIFY(control->state().focused);
    QVERIFY(!control->state().invisible);
    const QString name = control->text(QAccessible::Name);
    const QString description = control->text(QAccessible::Description);
    // The caption stays its name; what the labels show is its description.
    QCOMPARE(name, caption);
    QStringList expected;
    for (const QString &labelName : offers)
        expected.append(label(game, labelName)->text());
    QCOMPARE(description, expected.join(QLatin1Char('\n')));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
