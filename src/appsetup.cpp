// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appsetup.h"

#include "highdpi.h"

#include <QGuiApplication>

void setUpApplication()
{
    enableHighDpiScaling();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Every widget here paints in software. Qt's X11 OpenGL set-up would load
    // the system's GL driver anyway, which is two thirds of start-up and of
    // memory. A user's own choice of it still stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}
