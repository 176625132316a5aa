// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef GAMESESSION_H
#define GAMESESSION_H

#include <QString>

#include <memory>

class MyWindow;
class QAbstractButton;

// A freshly shown game window with a few players entered and submitted, so
// it stands on the difficulty screen; it times the clicks a player makes.
class GameSession
{
public:
    GameSession();
    ~GameSession();

    // Microseconds spent in one click on a level button.
    double chooseLevel(const QString &buttonName);
    // Microseconds of one turn: the Truth click and then the continue click.
    // Pending events (painting) are handled between and after, untimed.
    double playTurn();
    // Plays turns untimed, handling pending events after every hundredth.
    void playTurns(long count);

private:
    QAbstractButton *button(const QString &name) const;
    static double timedClick(QAbstractButton *button);

    std::unique_ptr<MyWindow> window;
};

#endif
