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

inline void click(const QWidget &window, const QString &buttonName)
{
    QTest::mouseClick(button(window, buttonName), Qt::LeftButton);
}

// Types a name into the field and confirms it with Return, as a player does.
inline void enterName(const QWidget &window, const QString &name)
{
    QLineEdit *input = field(window);
    input->setFocus();
    QTest::keyClicks(input, name);
    QTest::keyClick(input, Qt::Key_Return);
}

// True where the text holds half of a surrogate pair without its partner;
// Qt's own test, not the game's clean-up.
inline bool hasLoneSurrogate(const QString &text)
{
    return !text.isValidUtf16();
}

inline void enterNames(const QWidget &window, const QStringList &names)
{
    for (const QString &name : names)
        enterName(window, name);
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
