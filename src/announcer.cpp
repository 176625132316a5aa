// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include "rosteraccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <mutex>

namespace {

// The roster labels of the windows that are open (the tests open many).
QSet<const QObject *> &rosters()
{
    static QSet<const QObject *> labels;
    return labels;
}

// Installed with QAccessible::installFactory; answers for the roster labels
// alone. Qt asks with each class of an object in turn, and a label that is
// being destroyed is a QLabel no more: only a whole one is a roster.
QAccessibleInterface *rosterInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLabel") && rosters().contains(object))
        return new RosterAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

} // namespace

void Announcer::setRoster(QLabel *roster)
{
    // Once per program.
    static std::once_flag factory;
    std::call_once(factory, [] { QAccessible::installFactory(&rosterInterface); });
    rosters().insert(roster);
    QObject::connect(roster, &QObject::destroyed,
                     [](QObject *label) { rosters().remove(label); });
}

QString Announcer::rosterText(const QLabel *roster)
{
    // The text as shown, less the blank after "Names:" while nobody is in.
    return roster->text().trimmed();
}

void Announcer::announceRoster(QLabel *roster)
{
    // Told that it shows (it never stopped): the label stays as it is on
    // screen.
    QAccessibleEvent event(roster, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void Announcer::describeRoster(const QLabel *roster, bool noNames, QLineEdit *field,
                               QPushButton *removeLastName)
{
    const QString text = rosterText(roster);
    describeFocusable(field, noNames ? tr("Type a name and press Return. "
                                          "Tab to Submit all Names when everyone is in.")
                                     : text);
    describeFocusable(removeLastName, text);
}

void Announcer::describeFullField(QLineEdit *field)
{
    // The limit is the field's own, set where the window makes it.
    describeFocusable(field, tr("At most %1 characters.").arg(field->maxLength()));
}

void Announcer::describeLevels(QPushButton *easy, QPushButton *medium, QPushButton *extreme)
{
    for (QPushButton *level : {easy, medium, extreme})
        level->setAccessibleDescription(tr("Choose a level, one of three."));
}

void Announcer::describeTurn(const QString &player, QPushButton *dare, QPushButton *truth)
{
    const QString turn = player.isEmpty() ? tr("Truth or Dare?")
                                          : tr("%1's turn. Truth or Dare?").arg(player);
    dare->setAccessibleDescription(turn);
    truth->setAccessibleDescription(turn);
}

void Announcer::describePrompt(const QString &player, const QString &prompt, QPushButton *done)
{
    // Player and prompt in one utterance; the colon makes speech pause.
    done->setAccessibleDescription(player.isEmpty() ? prompt
                                                    : player + QLatin1String(": ") + prompt);
}

// For a control that may have the focus as its description changes. Qt's UI
// Automation bridge raises nothing for a changed description, so a Windows
// screen reader would not hear it on the control that has the focus; a value
// given as text reaches it as a notification. (Qt's AT-SPI bridge drops such
// an event for a control without a value, with a warning.)
void Announcer::describeFocusable(QWidget *widget, const QString &text)
{
    widget->setAccessibleDescription(text);
#ifdef Q_OS_WIN
    if (widget->hasFocus()) {
        QAccessibleValueChangeEvent event(widget, text);
        QAccessible::updateAccessibility(&event);
    }
#endif
}
