// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appsetup.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

#include <cstring>

// The floors the game's start-up and memory are measured against: the same
// toolkit set-up and a window of the same size, place and title. Alone it
// is empty. With --field it holds one line edit, whose construction is the
// first text layout and so loads the fonts, as the game's entry field does;
// but an empty field shapes no text. With --field-text the field holds the
// window's name, shaped before the window maps as the game's captions must
// be: the floor the game is held to.
int main(int argc, char *argv[])
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--field-text") == 0;
    const bool withField = withText || (argc > 1 && std::strcmp(argv[1], "--field") == 0);
    setUpApplication();

    QApplication app(argc, argv);
    QMainWindow window;
    window.setGeometry(10, 50, 300, 200);
    window.setWindowTitle(QStringLiteral("Truth or Dare"));
    if (withField) {
        auto *field = new QLineEdit(&window);
        if (withText)
            field->setText(QStringLiteral("Truth or Dare"));
    }
    window.show();
    return app.exec();
}
