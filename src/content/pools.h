// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef POOLS_H
#define POOLS_H

#include <QStringList>

// The six prompt pools. Each is a constant table of string literals; the list
// around it is built on first use and then shared, so a draw copies nothing.
const QStringList &easyTruthPool();
const QStringList &easyDarePool();
const QStringList &mediumTruthPool();
const QStringList &mediumDarePool();
const QStringList &extremeTruthPool();
const QStringList &extremeDarePool();

#endif
