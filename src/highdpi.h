// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef HIGHDPI_H
#define HIGHDPI_H

// Lays the fixed pixel layout out in device-independent pixels, so that a
// scaled desktop (125 %, 150 %, ...) gets the same window, only larger.
// Called before the application object is made.
void enableHighDpiScaling();

#endif
