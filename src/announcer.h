// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef ANNOUNCER_H
#define ANNOUNCER_H

#include <QCoreApplication>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What a screen reader hears of the game beyond the captions on screen: the
// descriptions that come with the focused control, and the roster, which is
// read out as a notification. Every such text and event is set here; the
// window calls in as its screens change.
class Announcer
{
    Q_DECLARE_TR_FUNCTIONS(Announcer)

public:
    // Makes the label a notification (RosterAccessible). Qt makes a label's
    // accessible interface with its first text, so this comes before it.
    static void setRoster(QLabel *roster);
    // The roster as a screen reader hears it.
    static QString rosterText(const QLabel *roster);
    // Has a screen reader read the roster out now.
    static void announceRoster(QLabel *roster);

    // Besides the roster's notification, the field and "Remove last Name"
    // carry the roster as their descriptions: a screen reader reads it with
    // them when the focus comes to them (before the first name, the field
    // tells what to do).
    static void describeRoster(const QLabel *roster, bool noNames, QLineEdit *field,
                               QPushButton *removeLastName);
    // The field refuses keys past its length without a sound or a sign,
    // while a screen reader echoes each of them; its description says so
    // until the next name is added.
    static void describeFullField(QLineEdit *field);
    // The level screen has no caption of its own; a screen reader is told
    // with the focus on "Easy" what the three buttons are for.
    static void describeLevels(QPushButton *easy, QPushButton *medium, QPushButton *extreme);
    // A screen reader reads the focused button, not the label above it. Set
    // before the focus moves, so that the focus brings it.
    static void describeTurn(const QString &player, QPushButton *dare, QPushButton *truth);
    static void describePrompt(const QString &player, const QString &prompt, QPushButton *done);

private:
    static void describeFocusable(QWidget *widget, const QString &text);
};

#endif
