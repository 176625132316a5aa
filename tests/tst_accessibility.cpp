// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QTest>
#include <QtPlugin>

using namespace driver;

namespace {

// What the window tells a screen reader of its own accord: the events Qt
// hands to its accessibility bridges, here to one of the suite's, which
// keeps those of the roster label.
struct Heard
{
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

QObject *&listenedTo()
{
    static QObject *object = nullptr;
    return object;
}

QList<Heard> &heard()
{
    static QList<Heard> events;
    return events;
}

class Listener : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        if (!listenedTo() || event->object() != listenedTo())
            return;
        QAccessibleInterface *about = event->accessibleInterface();
        heard().append({event->type(), about ? about->role() : QAccessible::NoRole,
                        about ? about->text(QAccessible::Name) : QString()});
    }
};

} // namespace

// Compiled in as a static plugin: Qt loads accessibility bridges as plugins
// alone, and passes each event to every bridge it has. Qt keeps the bridges
// it creates to the end and deletes none of them on the offscreen platform,
// so the one it gets lives as long as the program, not on the heap, where
// the leak checker would report it.
class ListenerPlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface"
                      FILE "accessibilitylistener.json")

public:
    QAccessibleBridge *create(const QString &) override
    {
        static Listener listener;
        return &listener;
    }
};

Q_IMPORT_PLUGIN(ListenerPlugin)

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
    void rosterIsReadOut_data();
    void rosterIsReadOut();
    void everyTurnIsDescribed();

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
        if (step == QLatin1String("Tab")) {
            QVERIFY(pressKey(game, Qt::Key_Tab));
        } else if (step == QLatin1String("Return")) {
            QVERIFY(pressKey(game, Qt::Key_Return));
        } else {
            const bool confirm = step.startsWith(QLatin1Char('+'));
            QVERIFY(typeText(game, confirm ? step.mid(1) : step));
            if (confirm)
                QVERIFY(pressKey(game, Qt::Key_Return));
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
    QVERIFY(enterNames(game, {"Anna", "Bram", "Cas"}));
    for (const QString &step : clicks) {
        if (step == QLatin1String("Tab"))
            QVERIFY(pressKey(game, Qt::Key_Tab));
        else
            QVERIFY(click(game, step));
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
    QVERIFY(enterNames(game, {""}));
    QVERIFY(click(game, "buttonSubmitNames"));
    QVERIFY(click(game, "buttonEasy"));
    expectFocus("buttonDare", "Dare", "Truth or Dare?");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(click(game, "buttonTruth"));
    expectFocus("buttonDone", "klik hier om verder te gaan.", label(game, "textQuestion")->text());
}

void TestAccessibility::rosterIsReadOut_data()
{
    // Steps on the name entry: "+text" types text and presses Return, "type
    // text" types it alone, "-" clicks "Remove last Name", "Space on remove"
    // presses it by key, "submit" clicks "Submit all Names". Those in "before"
    // go unheard; then what a screen reader is told to read out at "step".
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("readOut");

    QTest::newRow("a name") << QStringList() << "+Anna" << QStringList{"Names: Anna"};
    QTest::newRow("a second name") << QStringList{"+Anna"} << "+Bram"
                                   << QStringList{"Names: Anna, Bram"};
    QTest::newRow("a blank name") << QStringList{"+Anna"} << "+" << QStringList{"Names: Anna,"};
    QTest::newRow("a name taken off") << QStringList{"+Anna", "+Bram"} << "-"
                                      << QStringList{"Names: Anna"};
    QTest::newRow("taken off by key") << QStringList{"+Anna", "+Bram"} << "Space on remove"
                                      << QStringList{"Names: Anna"};
    QTest::newRow("the last name taken off") << QStringList{"+Anna"} << "-"
                                             << QStringList{"Names:"};
    QTest::newRow("nothing to take off") << QStringList() << "-" << QStringList();
    QTest::newRow("typed, not added") << QStringList{"+Anna"} << "type Bo" << QStringList();
    QTest::newRow("names submitted") << QStringList{"+Anna"} << "submit" << QStringList();
}

// An added or removed name is confirmed while the focus stays where it is:
// the roster, a notification, is read out once, with its new text.
void TestAccessibility::rosterIsReadOut()
{
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(QStringList, readOut);

    MyWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    QLabel *roster = label(game, "textAllNames");
    // False, with the test failed, where the player could not do it.
    auto act = [&game](const QString &action) {
        if (action.startsWith(QLatin1Char('+')))
            return enterName(game, action.mid(1));
        if (action.startsWith(QLatin1String("type ")))
            return focusOn(game, "textInputName") && typeText(game, action.mid(5));
        if (action == QLatin1String("-"))
            return click(game, "buttonRemoveLastName");
        if (action == QLatin1String("Space on remove"))
            return focusOn(game, "buttonRemoveLastName") && pressKey(game, Qt::Key_Space);
        return click(game, "buttonSubmitNames");
    };
    for (const QString &action : before)
        QVERIFY(act(action));

    listenedTo() = roster;
    heard().clear();
    const bool done = act(step);
    listenedTo() = nullptr;
    QVERIFY(done);

    // Each as a screen reader would read it, quoted.
    QStringList shows;
    for (const Heard &event : heard()) {
        if (event.type != QAccessible::ObjectShow)
            continue;
        QCOMPARE(event.role, QAccessible::Notification);
        shows.append(QLatin1Char('"') + event.name + QLatin1Char('"'));
    }
    QStringList expected;
    for (const QString &text : readOut)
        expected.append(QLatin1Char('"') + text + QLatin1Char('"'));
    QCOMPARE(shows.join(QLatin1String(", ")), expected.join(QLatin1String(", ")));
}

// With two players the draw changes the player about every other turn: the
// description of each choice and each prompt must follow every change, both
// ways, not only the first player's.
void TestAccessibility::everyTurnIsDescribed()
{
    MyWindow game;
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    QVERIFY(enterNames(game, {"Anna", "Bram"}));
    QVERIFY(click(game, "buttonSubmitNames"));
    QVERIFY(click(game, "buttonEasy"));

    auto description = [&game](const char *name) {
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(button(game, name));
        return control ? control->text(QAccessible::Description) : QStringLiteral("(none)");
    };
    const QLabel *player = label(game, "textName");
    QSet<QString> changes;
    QString previous;
    int turn = 0;
    // Both changes come within a few turns; the limit only ends a draw that
    // never changes, which the turns' own suite would report.
    for (; turn < 200 && changes.size() < 2; ++turn) {
        const QString name = player->text();
        if (!previous.isEmpty() && name != previous)
            changes.insert(previous + QLatin1String(" to ") + name);
        previous = name;

        const QString turnText = QStringLiteral("%1's turn. Truth or Dare?").arg(name);
        QVERIFY2(description("buttonDare") == turnText,
                 qPrintable(QStringLiteral("turn %1, %2 on view: Dare tells \"%3\"")
                                .arg(turn).arg(name, description("buttonDare"))));
        QCOMPARE(description("buttonTruth"), turnText);

        QVERIFY(click(game, turn % 2 ? "buttonTruth" : "buttonDare"));
        const QString prompt = label(game, "textQuestion")->text();
        QVERIFY2(description("buttonDone") == name + QLatin1String(": ") + prompt,
                 qPrintable(QStringLiteral("turn %1, %2 on view: continue tells \"%3\"")
                                .arg(turn).arg(name, description("buttonDone"))));
        QVERIFY(click(game, "buttonDone"));
    }
    qInfo("%d turns", turn);
    QCOMPARE(changes.size(), 2);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
