// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long random session of everything a player can do to the window, checked
// after every action against a model of the game the test keeps itself.
//
// The seed is new on every run and printed; TORTURE_SEED=<n> replays a run.
// TORTURE_ACTIONS=<n> sets the length of the session (100000 by default).

#include "windowdriver.h"

#include "content/pools.h"
#include "wholecharacters.h"

#include <QTest>

#include <QClipboard>
#include <QRandomGenerator>
#include <QSet>

#include <memory>

using namespace driver;

namespace {

constexpr int fieldLimit = 20;
constexpr int defaultActionCount = 100000;
constexpr int actionsBetweenEventLoops = 64;

enum class Screen { NameEntry, Difficulty, Choice, Prompt };

const QStringList &widgetsOf(Screen screen)
{
    switch (screen) {
    case Screen::NameEntry: return nameEntryScreen;
    case Screen::Difficulty: return difficultyScreen;
    case Screen::Choice: return choiceScreen;
    case Screen::Prompt: break;
    }
    return promptScreen;
}

const QStringList buttonNames = {
    "buttonSubmitNames", "buttonRemoveLastName", "buttonEasy", "buttonMedium",
    "buttonExtreme", "buttonDare", "buttonTruth", "buttonDone"};

// Which key texts a QLineEdit takes (Qt 5.15, QInputControl::isAcceptableInput).
bool fieldTakesKeyText(const QString &text)
{
    const QChar c = text.at(0);
    return c.category() == QChar::Other_Format || c.isPrint()
           || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// QTest's key table has no key for control characters nor for the lower-case
// Latin-1 letters; keyClicks aborts on those.
bool typedWithKeyClicks(uint c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xdf);
}

// A readable form of a text for the failure message.
QString describe(const QString &text)
{
    QString shown;
    for (const QChar c : text.left(40)) {
        if (c.unicode() < 0x20 || c.isSurrogate() || c.category() == QChar::Other_Format)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (text.size() > 40)
        shown += QStringLiteral("... (%1 units)").arg(text.size());
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString nameOf(const QWidget *w)
{
    return w->parentWidget() ? w->objectName() : QStringLiteral("the window");
}

QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

struct Level
{
    QSet<QString> truths;
    QSet<QString> dares;
};

} // namespace

class TestTorture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void randomSession();

private:
    // What the player does.
    void act();
    void clickButton();
    void clickAnywhere();
    void pressKey();
    void typeText();
    void pasteText();
    void moveOrResize();

    void clickAt(const QPoint &spot);
    void focusSomething();
    QWidget *keyTarget() const;
    bool mayLeaveNameEntry();
    QString randomCharacter(bool typed);
    QString randomText(int length, bool typed);
    int randomPasteLength();

    // What the game should make of it.
    void expectClick(const QString &buttonName);
    void expectInsert(const QString &text);
    void expectScreen(Screen next);
    QString brokenInvariant();
    QString expectedRoster() const;

    void note(const QString &action);
    QString history() const;

    std::unique_ptr<MyWindow> myWindow;
    QHash<QString, QWidget *> widgets;
    QLineEdit *input = nullptr;
    QLabel *roster = nullptr;
    QLabel *playerName = nullptr;
    QLabel *prompt = nullptr;
    QHash<QString, Level> levels;

    quint32 seed = 0;
    QRandomGenerator rng;
    int nameEntryActions = 0;
    int step = 0;
    QStringList recentActions;

    Screen screen = Screen::NameEntry;
    QStringList names;
    bool rosterShown = false;
    QString fieldText;
    int fieldCursor = 0;
    const Level *level = nullptr;
    bool truthChosen = false;
    QString choiceName;
    QString laterProblem;
    bool screenChanged = false;
    bool atHome = true;
    bool difficultyLeft = false;

    // What the session went through, printed at its end.
    int namesAdded = 0;
    int longestRoster = 0;
    int halvesDropped = 0;
    int turns = 0;
    int screenChanges = 0;
};

void TestTorture::initTestCase()
{
    const QByteArray fixedSeed = qgetenv("TORTURE_SEED");
    bool seedGiven = false;
    seed = fixedSeed.toUInt(&seedGiven);
    if (!seedGiven)
        seed = QRandomGenerator::system()->generate();
    rng.seed(seed);
    qInfo("TORTURE_SEED=%u%s", seed, seedGiven ? " (given)" : "");

    levels.insert("buttonEasy", {toSet(easyTruthPool()), toSet(easyDarePool())});
    levels.insert("buttonMedium", {toSet(mediumTruthPool()), toSet(mediumDarePool())});
    levels.insert("buttonExtreme", {toSet(extremeTruthPool()), toSet(extremeDarePool())});

    myWindow = std::make_unique<MyWindow>();
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));
    for (const QString &name : allWidgets())
        widgets.insert(name, widget(*myWindow, name));
    input = field(*myWindow);
    roster = label(*myWindow, "textAllNames");
    playerName = label(*myWindow, "textName");
    prompt = label(*myWindow, "textQuestion");
}

void TestTorture::cleanupTestCase()
{
    myWindow.reset();
}

void TestTorture::randomSession()
{
    bool countGiven = false;
    const int actions = qEnvironmentVariableIntValue("TORTURE_ACTIONS", &countGiven);
    const int count = countGiven && actions > 0 ? actions : defaultActionCount;
    // The names are entered for the first 2 to 10 % of the session; after
    // that the game moves on to the turns for good.
    nameEntryActions = rng.bounded(count / 50, count / 10 + 1);
    qInfo("%d actions", count);

    QString problem = brokenInvariant();
    if (!problem.isEmpty())
        problem = QStringLiteral("at the start: ") + problem;
    for (step = 1; step <= count && problem.isEmpty(); ++step) {
        screenChanged = false;
        act();
        problem = brokenInvariant();
        if (problem.isEmpty() && step % actionsBetweenEventLoops == 0) {
            // Lets the window system catch up with every move and resize, and
            // paints what is on view.
            QCoreApplication::processEvents();
            note(QStringLiteral("(event loop)"));
            screenChanged = false;
            problem = brokenInvariant();
        }
        if (!problem.isEmpty())
            problem = QStringLiteral("step %1: %2").arg(step).arg(problem);
    }
    if (!problem.isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("TORTURE_SEED=%1 TORTURE_ACTIONS=%2, %3\nlast actions:\n%4")
                             .arg(seed).arg(count).arg(problem, history())));
    }
    qInfo("%d names entered (at most %d at once), %d half pairs dropped, %d screen changes, "
          "%d turns", namesAdded, longestRoster, halvesDropped, screenChanges, turns);
    // The session went through the whole game, not just its first screen.
    QVERIFY2(screen == Screen::Choice || screen == Screen::Prompt,
             qPrintable(QStringLiteral("TORTURE_SEED=%1 never reached the turns").arg(seed)));
}

void TestTorture::act()
{
    const int pick = rng.bounded(100);
    if (pick < 20)
        clickButton();
    else if (pick < 25)
        clickAnywhere();
    else if (pick < 50)
        typeText();
    else if (pick < 80)
        pressKey();
    else if (pick < 93)
        pasteText();
    else
        moveOrResize();
}

// A click at the centre of one of the buttons, on view or not: like a real
// mouse, it reaches whatever is shown there.
void TestTorture::clickButton()
{
    QString name = buttonNames.at(rng.bounded(buttonNames.size()));
    if (name == QLatin1String("buttonSubmitNames") && !mayLeaveNameEntry())
        name = QStringLiteral("buttonRemoveLastName");
    note(QStringLiteral("click centre of %1").arg(name));
    clickAt(widgets.value(name)->geometry().center());
}

void TestTorture::clickAnywhere()
{
    QPoint spot;
    for (int attempt = 0; attempt < 10; ++attempt) {
        spot = QPoint(rng.bounded(myWindow->width()), rng.bounded(myWindow->height()));
        if (myWindow->childAt(spot) != widgets.value("buttonSubmitNames") || mayLeaveNameEntry())
            break;
    }
    note(QStringLiteral("click at %1,%2").arg(spot.x()).arg(spot.y()));
    clickAt(spot);
}

void TestTorture::clickAt(const QPoint &spot)
{
    // Off the window the click lands on some other application.
    if (!myWindow->rect().contains(spot))
        return;
    QWidget *target = myWindow->childAt(spot);
    while (target && target->parentWidget() != myWindow.get())
        target = target->parentWidget();
    if (!target)
        target = myWindow.get();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(myWindow.get(), spot));

    if (target == input)
        fieldCursor = input->cursorPosition();
    else if (qobject_cast<QPushButton *>(target))
        expectClick(nameOf(target));
}

// Gives the keyboard focus to the field, a button or the window itself, among
// those on view, as a click or Tab would.
void TestTorture::focusSomething()
{
    QList<QWidget *> candidates{myWindow.get()};
    for (const QString &name : allWidgets()) {
        QWidget *w = widgets.value(name);
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(myWindow.get()))
            candidates.append(w);
    }
    QWidget *chosen = candidates.at(rng.bounded(candidates.size()));
    if (chosen == widgets.value("buttonSubmitNames") && !mayLeaveNameEntry())
        chosen = myWindow.get();
    chosen->setFocus();
}

// Where the keyboard sends a key: the focus widget, if it is on view.
QWidget *TestTorture::keyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->parentWidget() == myWindow.get() && focus->isVisibleTo(myWindow.get()))
        return focus;
    return myWindow.get();
}

void TestTorture::pressKey()
{
    focusSomething();
    QWidget *target = keyTarget();
    const int pick = rng.bounded(10);
    if (pick < 6) {
        note(QStringLiteral("Return on %1").arg(nameOf(target)));
        QTest::keyClick(target, Qt::Key_Return);
        // Neither field nor button takes Return; it reaches the window, which
        // presses the focused button, and otherwise adds the name while the
        // field is on view.
        if (qobject_cast<QPushButton *>(target)) {
            expectClick(nameOf(target));
        } else if (screen == Screen::NameEntry) {
            names.append(fieldText);
            rosterShown = true;
            ++namesAdded;
            longestRoster = qMax(longestRoster, names.size());
            fieldText.clear();
            fieldCursor = 0;
        }
    } else if (pick < 7) {
        note(QStringLiteral("keypad Enter on %1").arg(nameOf(target)));
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (pick < 9) {
        note(QStringLiteral("Backspace on %1").arg(nameOf(target)));
        QTest::keyClick(target, Qt::Key_Backspace);
        if (target == input && fieldCursor > 0) {
            // One character goes, both halves of a pair at once.
            int from = fieldCursor - 1;
            if (from > 0 && fieldText.at(from).isLowSurrogate()
                && fieldText.at(from - 1).isHighSurrogate())
                --from;
            fieldText.remove(from, fieldCursor - from);
            fieldCursor = from;
        }
    } else {
        const bool home = rng.bounded(2) == 0;
        note(QStringLiteral("%1 on %2").arg(home ? "Home" : "End", nameOf(target)));
        QTest::keyClick(target, home ? Qt::Key_Home : Qt::Key_End);
        if (target == input)
            fieldCursor = home ? 0 : fieldText.size();
    }
}

void TestTorture::typeText()
{
    focusSomething();
    const QString text = randomText(1 + rng.bounded(25), true);
    note(QStringLiteral("type %1 from %2").arg(describe(text), nameOf(keyTarget())));
    for (int i = 0; i < text.size(); ++i) {
        const int length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;

        // A space may press a button and change the screen, and the focus with
        // it, so every key goes where the focus is now.
        QWidget *target = keyTarget();
        const uint c = character.toUcs4().value(0);
        if (typedWithKeyClicks(c))
            QTest::keyClicks(target, character);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, character, Qt::NoModifier);

        if (target == input) {
            if (fieldTakesKeyText(character))
                expectInsert(character);
        } else if (qobject_cast<QPushButton *>(target) && character == QLatin1String(" ")) {
            expectClick(nameOf(target));
            // Checked at once, not after the text: where the space brought a
            // screen the game should not show, the next one would press what
            // is on it, where no player could be yet.
            if (!brokenInvariant().isEmpty())
                return;
        }
    }
}

void TestTorture::pasteText()
{
    const QString text = randomText(randomPasteLength(), false);
    if (rng.bounded(2) == 0 && input->isVisibleTo(myWindow.get())) {
        note(QStringLiteral("paste %1 into the field").arg(describe(text)));
        input->setFocus();
        input->insert(text);
        expectInsert(text);
        return;
    }
    focusSomething();
    QWidget *target = keyTarget();
    note(QStringLiteral("Ctrl+V of %1 on %2").arg(describe(text), nameOf(target)));
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    if (target == input)
        expectInsert(text);
}

void TestTorture::moveOrResize()
{
    const QPoint place(rng.bounded(-200, 1400), rng.bounded(-200, 900));
    const QSize size(rng.bounded(1, 800), rng.bounded(1, 600));
    switch (rng.bounded(3)) {
    case 0:
        note(QStringLiteral("move to %1,%2").arg(place.x()).arg(place.y()));
        myWindow->move(place);
        break;
    case 1:
        note(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()));
        myWindow->resize(size);
        break;
    default:
        note(QStringLiteral("set geometry %1,%2 %3x%4")
                 .arg(place.x()).arg(place.y()).arg(size.width()).arg(size.height()));
        myWindow->setGeometry(QRect(place, size));
        break;
    }
    atHome = false;
}

// "Submit all Names" is held back until the name entry has had its share of
// the session.
bool TestTorture::mayLeaveNameEntry()
{
    return screen != Screen::NameEntry || step > nameEntryActions;
}

QString TestTorture::randomCharacter(bool typed)
{
    struct Range { char32_t first; char32_t last; int weight; };
    static const Range ranges[] = {
        {U'a', U'z', 30},
        {U'A', U'Z', 10},
        {U' ', U'@', 8},           // space, digits, punctuation, & < >
        {U'[', U'~', 4},
        {0x00a0, 0x00ff, 8},       // Latin-1
        {0x05d0, 0x05ea, 5},       // Hebrew
        {0x0627, 0x064a, 5},       // Arabic
        {0x4e00, 0x9fff, 3},       // CJK
        {0x1f300, 0x1faff, 12},    // emoji
        {0x1d400, 0x1d7ff, 3},     // mathematical letters
        {0x0000, 0x001f, 4},       // NUL, tab, line feed, bell, escape, ...
        {0x0080, 0x009f, 1},
        {0x200b, 0x200f, 3},       // zero-width space and joiners, direction marks
        {0x202a, 0x202e, 2},       // direction embeddings and overrides
        {0x0300, 0x036f, 2},       // combining marks
        {0xe000, 0xf8ff, 1},       // private use
        {0xd800, 0xdfff, 1},       // half a pair, as broken clipboard text has
    };
    int totalWeight = 0;
    for (const Range &range : ranges)
        totalWeight += range.weight;
    for (;;) {
        int pick = rng.bounded(totalWeight);
        const Range *range = ranges;
        while (pick >= range->weight)
            pick -= (range++)->weight;
        const char32_t c = range->first + rng.bounded(uint(range->last - range->first + 1));
        if (QChar::isSurrogate(c)) {
            if (typed) // a keyboard only gives whole characters
                continue;
            return QString(QChar(ushort(c)));
        }
        return QString::fromUcs4(&c, 1);
    }
}

QString TestTorture::randomText(int length, bool typed)
{
    QString text;
    text.reserve(length * 2);
    for (int i = 0; i < length; ++i)
        text += randomCharacter(typed);
    return text;
}

int TestTorture::randomPasteLength()
{
    const int pick = rng.bounded(100);
    if (pick < 50)
        return rng.bounded(6);
    if (pick < 80)
        return rng.bounded(6, 31);
    if (pick < 95)
        return rng.bounded(31, 201);
    return rng.bounded(1000, 10001);
}

void TestTorture::expectClick(const QString &buttonName)
{
    if (buttonName == QLatin1String("buttonSubmitNames")) {
        if (!names.isEmpty())
            expectScreen(Screen::Difficulty);
    } else if (buttonName == QLatin1String("buttonRemoveLastName")) {
        if (!names.isEmpty()) {
            names.removeLast();
            rosterShown = true;
        }
    } else if (levels.contains(buttonName)) {
        level = &levels[buttonName];
        difficultyLeft = true;
        expectScreen(Screen::Choice);
    } else if (buttonName == QLatin1String("buttonTruth") || buttonName == QLatin1String("buttonDare")) {
        truthChosen = buttonName == QLatin1String("buttonTruth");
        ++turns;
        expectScreen(Screen::Prompt);
    } else if (buttonName == QLatin1String("buttonDone")) {
        expectScreen(Screen::Choice);
    }
}

// The field cuts what does not fit at maxLength, then drops a half pair.
void TestTorture::expectInsert(const QString &text)
{
    const QString fitting = text.left(fieldLimit - fieldText.size());
    fieldText.insert(fieldCursor, fitting);
    fieldCursor += fitting.size();
    const int before = fieldText.size();
    fieldText = wholeCharacters(fieldText, &fieldCursor);
    halvesDropped += before - fieldText.size();
}

void TestTorture::expectScreen(Screen next)
{
    screen = next;
    screenChanged = true;
    ++screenChanges;
    atHome = true;
    // Several keys of one action can go through turns; each draw is seen here.
    if (next == Screen::Choice) {
        choiceName = playerName->text();
        if (!names.contains(choiceName) && laterProblem.isEmpty())
            laterProblem = QStringLiteral("player %1 was never entered").arg(describe(choiceName));
    }
}

QString TestTorture::expectedRoster() const
{
    return rosterShown ? QStringLiteral("Names: ") + names.join(QLatin1String(", "))
                       : QStringLiteral("Names:");
}

QString TestTorture::brokenInvariant()
{
    if (!laterProblem.isEmpty())
        return laterProblem;

    const QStringList shown = sorted(visibleWidgets(*myWindow));
    if (difficultyLeft) {
        for (const QString &level : difficultyScreen) {
            if (shown.contains(level))
                return QStringLiteral("the levels came back: %1 on view").arg(level);
        }
    }
    int screensShown = 0;
    for (const QStringList *set : {&nameEntryScreen, &difficultyScreen, &choiceScreen, &promptScreen})
        screensShown += shown == sorted(*set) ? 1 : 0;
    if (screensShown != 1)
        return QStringLiteral("on view: %1").arg(shown.join(' '));
    if (shown != sorted(widgetsOf(screen)))
        return QStringLiteral("on view: %1, expected %2")
            .arg(shown.join(' '), sorted(widgetsOf(screen)).join(' '));

    // A hidden widget with the focus would take the next key.
    const QWidget *focus = myWindow->focusWidget();
    if (focus && focus != myWindow.get() && !focus->isVisibleTo(myWindow.get()))
        return QStringLiteral("the hidden %1 has the focus").arg(nameOf(focus));

    if ((screenChanged || atHome) && myWindow->geometry() != homeGeometry) {
        const QRect g = myWindow->geometry();
        return QStringLiteral("geometry %1,%2 %3x%4 instead of the home geometry")
            .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    }

    if (input->text() != fieldText)
        return QStringLiteral("field holds %1, expected %2").arg(describe(input->text()), describe(fieldText));
    if (input->cursorPosition() != fieldCursor)
        return QStringLiteral("cursor at %1, expected %2").arg(input->cursorPosition()).arg(fieldCursor);
    if (hasLoneSurrogate(input->text()))
        return QStringLiteral("half a character in the field");
    if (roster->textFormat() != Qt::PlainText || roster->text() != expectedRoster())
        return QStringLiteral("roster %1, expected %2").arg(describe(roster->text()), describe(expectedRoster()));

    if (screen == Screen::Choice || screen == Screen::Prompt) {
        const QString player = playerName->text();
        if (!names.contains(player))
            return QStringLiteral("player %1 was never entered").arg(describe(player));
        if (player != choiceName)
            return QStringLiteral("player %1 on view, %2 was drawn").arg(describe(player), describe(choiceName));
    }
    if (screen == Screen::Prompt) {
        const QSet<QString> &pool = truthChosen ? level->truths : level->dares;
        if (!pool.contains(prompt->text()))
            return QStringLiteral("prompt %1 is not a %2 of the level")
                .arg(describe(prompt->text()), truthChosen ? "truth" : "dare");
    }
    return QString();
}

void TestTorture::note(const QString &action)
{
    recentActions.append(action);
    if (recentActions.size() > 12)
        recentActions.removeFirst();
}

QString TestTorture::history() const
{
    return recentActions.join(QLatin1Char('\n'));
}

QTEST_MAIN(TestTorture)
#include "tst_torture.moc"
