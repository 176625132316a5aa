// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WHOLECHARACTERS_H
#define WHOLECHARACTERS_H

// What the name field should keep of a text: its whole characters, as Qt's
// own UTF-16 decoder reads them, not as the game pairs the units itself.

#include <QList>
#include <QString>
#include <QVector>

#include <algorithm>

// The text without the units the decoder cannot read as a character (half a
// pair, which it decodes as U+FFFD where the text holds no U+FFFD of its
// own); the cursor keeps the units of the characters in front of it.
inline QString wholeCharacters(const QString &text, int *cursor)
{
    QString whole;
    int start = 0;
    int unitsBeforeCursor = 0;
    for (const uint character : text.toUcs4()) {
        const int length = QChar::requiresSurrogates(character) ? 2 : 1;
        const bool unread = character == QChar::ReplacementCharacter
                            && text.at(start) != QChar(QChar::ReplacementCharacter);
        if (!unread) {
            whole += text.mid(start, length);
            unitsBeforeCursor += std::clamp(*cursor - start, 0, length);
        }
        start += length;
    }
    *cursor = unitsBeforeCursor;
    return whole;
}

#endif
