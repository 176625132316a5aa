// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mywindow.h"

int main(int argc, char *argv[])
{
    return window(argc, argv);
}
