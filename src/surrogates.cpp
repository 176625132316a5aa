// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "surrogates.h"

namespace {

// Drops unpaired UTF-16 surrogates by checking each unit against its neighbours in the unmodified
// input, and recounts the position as the units kept before it.
bool isLoneSurrogate(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

} // namespace

QString withoutLoneSurrogates(const QString &text, int *position)
{
    QString whole;
    whole.reserve(text.size());
    int wholePosition = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (isLoneSurrogate(text, i))
            continue;
        whole.append(text.at(i));
        // With "a", a lone half, "b" and position 2, only "a" counts, giving 1.
        if (i < *position)
            ++wholePosition;
    }
    *position = wholePosition;
    return whole;
}
