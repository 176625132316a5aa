// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "highdpi.h"

// Qt 6 always scales; the attribute Qt 5 needs for it is deprecated there
// and does nothing.
void enableHighDpiScaling()
{
}
