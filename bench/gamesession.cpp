// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamesession.h"

#include "mywindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <chrono>

GameSession::GameSession()
    : window(std::make_unique<MyWindow>())
{
    window->show();
    QCoreApplication::processEvents();

    auto *field = window->findChild<QLineEdit *>(QStringLiteral("textInputName"));
    for (const char *name : {"Anna", "Bo", "Cas", "Dewi"}) {
        field->setText(QLatin1String(name));
        // The field leaves Return to the window, as with a real key press.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
    }
    button(QStringLiteral("buttonSubmitNames"))->click();
    QCoreApplication::processEvents();
}

GameSession::~GameSession() = default;

double GameSession::chooseLevel(const QString &buttonName)
{
    const double microseconds = timedClick(button(buttonName));
    QCoreApplication::processEvents();
    return microseconds;
}

double GameSession::playTurn()
{
    double microseconds = timedClick(button(QStringLiteral("buttonTruth")));
    QCoreApplication::processEvents();
    microseconds += timedClick(button(QStringLiteral("buttonDone")));
    QCoreApplication::processEvents();
    return microseconds;
}

void GameSession::playTurns(long count)
{
    QAbstractButton *truth = button(QStringLiteral("buttonTruth"));
    QAbstractButton *done = button(QStringLiteral("buttonDone"));
    for (long turn = 1; turn <= count; ++turn) {
        truth->click();
        done->click();
        // Painting every turn, as at a player's pace, would make a million
        // turns take minutes; every hundredth still runs it through all prompts.
        if (turn % 100 == 0 || turn == count)
            QCoreApplication::processEvents();
    }
}

QAbstractButton *GameSession::button(const QString &name) const
{
    return window->findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
}

double GameSession::timedClick(QAbstractButton *button)
{
    const auto start = std::chrono::steady_clock::now();
    button->click();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}
