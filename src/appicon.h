// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef APPICON_H
#define APPICON_H

#include <QIcon>

// The window icon in the sizes title bars and task bars show, from pixels
// compiled into the program: nothing is read or decoded for it.
QIcon appIcon();

#endif
