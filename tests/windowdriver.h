// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WINDOWDRIVER_H
#define WINDOWDRIVER_H

// Small helpers that drive MyWindow the way a player does and read back what
// the window shows; what it should show is in layout.txt (expectedlayout.h).

#include "content/pools.h"
#include "expectedlayout.h"
#include "mywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace driver {

// All thirteen widgets, in the order the window creates them.
inline const QStringList &allWidgets()
{
    static const QStringList names = [] {
        QStringList list;
        for (const layout::Widget &w : layout::widgets)
            list.append(QString::fromLatin1(w.name));
        return list;
    }();
    return names;
}

using layout::choiceScreen;
using layout::difficultyScreen;
using layout::homeGeometry;
using layout::nameEntryScreen;
using layout::promptScreen;

// The six prompt pools: easy, medium and extreme, each truth then dare.
using Pool = const QStringList &(*)();
inline const Pool pools[] = {easyTruthPool, easyDarePool, mediumTruthPool,
                             mediumDarePool, extremeTruthPool, extremeDarePool};

template <typename T = QWidget>
T *widget(const QWidget &window, const QString &name)
{
    return window.findChild<T *>(name, Qt::FindDirectChildrenOnly);
}

inline QPushButton *button(const QWidget &window, const QString &name)
{
    return widget<QPushButton>(window, name);
}

inline QLabel *label(const QWidget &window, const QString &name)
{
    return widget<QLabel>(window, name);
}

inline QLineEdit *field(const QWidget &window)
{
    return widget<QLineEdit>(window, "textInputName");
}

// The widgets the window would show, in creation order.
inline QStringList visibleWidgets(const QWidget &window)
{
    QStringList visible;
    for (const QString &name : allWidgets()) {
        if (widget(window, name)->isVisibleTo(&window))
            visible.append(name);
    }
    return visible;
}

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

inline bool showsScreen(const QWidget &window, const QStringList &screen)
{
    return sorted(visibleWidgets(window)) == sorted(screen);
}

// What the window shows, for a failure's message.
inline QString onView(const QWidget &window)
{
    return visibleWidgets(window).join(QLatin1Char(' '));
}

inline QString nameOf(const QWidget &window, const QWidget *w)
{
    return w == &window ? QStringLiteral("the window") : w->objectName();
}

// A test that stands for a player presses only what the player could: the
// window or one of its widgets on view on the current screen, enabled. Where
// the target is anything else, the test fails here with its name and the
// screen, before anything is pressed: a click on a hidden button would run
// what no player can reach (a turn with nobody in the roster, say) and end
// in a crash or a spin instead of a failure. The helpers below return false
// then, for the caller to return at once: QVERIFY(click(...)).
[[nodiscard]] inline bool reachable(const QWidget &window, const QWidget *target,
                                    const QString &name)
{
    const char *why = nullptr;
    if (!target || (target != &window && !window.isAncestorOf(target)))
        why = "it is not in the window";
    else if (!window.isVisible())
        why = "the window is not shown";
    else if (target != &window && !target->isVisibleTo(&window))
        why = "it is not on view";
    else if (!target->isEnabled())
        why = "it is disabled";
    if (!why)
        return true;
    QTest::qFail(qPrintable(QStringLiteral("%1 is out of a player's reach: %2; the screen shows: %3")
                                .arg(name, QLatin1String(why), onView(window))),
                 __FILE__, __LINE__);
    return false;
}

[[nodiscard]] inline bool click(const QWidget &window, const QString &buttonName)
{
    QPushButton *target = button(window, buttonName);
    if (!reachable(window, target, buttonName))
        return false;
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

// Where a key of the player's goes: to the widget with the keyboard focus,
// while the window has the keyboard. Every screen gives the focus to one of
// its controls. Null, with the test failed, where no widget has it or one
// that a player could not reach.
[[nodiscard]] inline QWidget *keyboardTarget(const QWidget &window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!window.isActiveWindow() || !focus) {
        QTest::qFail(qPrintable(QStringLiteral("a player's keys reach %1; the screen shows: %2")
                                    .arg(window.isActiveWindow() ? "no widget of the window"
                                                                 : "another window",
                                         onView(window))),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return reachable(window, focus, nameOf(window, focus)) ? focus : nullptr;
}

[[nodiscard]] inline bool pressKey(const QWidget &window, Qt::Key key,
                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = keyboardTarget(window);
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    return true;
}

// Types the text key by key, each where the focus is at that moment: a space
// may press a button and move the focus with it. QTest's key table has no
// key for control characters nor for the lower-case Latin-1 letters, and
// keyClicks aborts on those: they go as key events that carry the character.
[[nodiscard]] inline bool typeText(const QWidget &window, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QWidget *target = keyboardTarget(window);
        if (!target)
            return false;
        const uint c = character.toUcs4().value(0);
        if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xdf))
            QTest::keyClicks(target, character);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, character, Qt::NoModifier);
    }
    return true;
}

// Gives the keyboard to a widget on view, as a click into it or Tab would.
[[nodiscard]] inline bool focusOn(const QWidget &window, const QString &name)
{
    QWidget *target = widget(window, name);
    if (!reachable(window, target, name))
        return false;
    target->setFocus();
    return true;
}

// Pastes the text with Ctrl+V where the keyboard is.
[[nodiscard]] inline bool paste(const QWidget &window, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    return pressKey(window, Qt::Key_V, Qt::ControlModifier);
}

// Types a name into the field and confirms it with Return, as a player does.
[[nodiscard]] inline bool enterName(const QWidget &window, const QString &name)
{
    return focusOn(window, QStringLiteral("textInputName")) && typeText(window, name)
           && pressKey(window, Qt::Key_Return);
}

// True where the text holds half of a surrogate pair without its partner;
// Qt's own test, not the game's clean-up.
inline bool hasLoneSurrogate(const QString &text)
{
    return !text.isValidUtf16();
}

[[nodiscard]] inline bool enterNames(const QWidget &window, const QStringList &names)
{
    for (const QString &name : names) {
        if (!enterName(window, name))
            return false;
    }
    return true;
}

// The desktop font the suites start from. The offscreen platform's own
// default differs between the Qts (DejaVu Sans at 12 pt under Qt 5, a 9 pt
// sans under Qt 6); set explicitly, it gives both the same cases.
inline QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    return font;
}

// A new desktop font, as the desktop hands it to the application. Qt 6
// passes it on to open windows only on the next pass of the event loop.
inline void changeApplicationFont(const QFont &font)
{
    QApplication::setFont(font);
    QCoreApplication::processEvents();
}

} // namespace driver

#endif
