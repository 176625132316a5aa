// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef ROSTERACCESSIBLE_H
#define ROSTERACCESSIBLE_H

#include <QAccessibleWidget>

class QLabel;

// The roster label as a screen reader meets it: a notification, which a
// screen reader reads out each time it is told that the notification shows.
// That is how an added or removed name is confirmed while the focus stays in
// the field or on "Remove last Name": Qt 6.4 sends a changed name or
// description without its text, and Orca then says nothing. Announcer gives
// the roster label this interface and says when it is read.
class RosterAccessible : public QAccessibleWidget
{
public:
    explicit RosterAccessible(QLabel *label);

    QString text(QAccessible::Text t) const override;

private:
    QLabel *label() const;
};

#endif
