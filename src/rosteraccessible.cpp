// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rosteraccessible.h"

#include <QLabel>

namespace {

const char rosterName[] = "textAllNames";

} // namespace

RosterAccessible::RosterAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::Notification)
{
}

QLabel *RosterAccessible::label() const
{
    return static_cast<QLabel *>(widget());
}

QString RosterAccessible::text(QAccessible::Text t) const
{
    // The text as shown, less the blank after "Names:" while nobody is in.
    if (t == QAccessible::Name)
        return label()->text().trimmed();
    return QAccessibleWidget::text(t);
}

QAccessibleInterface *RosterAccessible::create(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLabel") && object
        && object->objectName() == QLatin1String(rosterName))
        return new RosterAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

void RosterAccessible::announce(QLabel *label)
{
    // Told that it shows (it never stopped): the label stays as it is on
    // screen.
    QAccessibleEvent event(label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
