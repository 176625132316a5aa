// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SURROGATES_H
#define SURROGATES_H

#include <QString>

// The text with every half of a surrogate pair that lacks its partner left
// out; the position into the text (a cursor, say) is moved along with it.
QString withoutLoneSurrogates(const QString &text, int *position);

#endif
