// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rosteraccessible.h"

#include "announcer.h"

#include <QLabel>

// Answers a request for the label's name with text Announcer supplies at that moment, and leaves
// other kinds of text to QAccessibleWidget.
RosterAccessible::RosterAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::Notification)
{
}

QLabel *RosterAccessible::label() const
{
    // The cast holds because the constructor takes only a QLabel.
    return static_cast<QLabel *>(widget());
}

QString RosterAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return Announcer::rosterText(label());
    return QAccessibleWidget::text(t);
}
