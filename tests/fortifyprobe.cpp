// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Compiled with the game's flags, never linked: a copy into a buffer of known
// size whose length is known only at run time, which _FORTIFY_SOURCE turns
// into a call of the checked copy. The game itself has no such copy, so its
// program cannot show whether it was built so.

#include <cstddef>
#include <cstring>

std::size_t fortifyProbe(const char *source, std::size_t length);

std::size_t fortifyProbe(const char *source, std::size_t length)
{
    char buffer[16] = {};
    std::memcpy(buffer, source, length);
    return std::strlen(buffer);
}
