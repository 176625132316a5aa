// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "highdpi.h"

#include <QApplication>

// Qt 5 scales only when asked to.
void enableHighDpiScaling()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}
