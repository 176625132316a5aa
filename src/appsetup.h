// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef APPSETUP_H
#define APPSETUP_H

// Sets the toolkit up as the game runs it: called before the application
// object is made, by the game and by the benchmark's empty window alike, so
// that the two always start the same way.
void setUpApplication();

#endif
