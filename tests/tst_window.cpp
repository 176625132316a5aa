// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program's own start-up, window(), and tests what it sets up for
// the desktop once its event loop runs: the application's name, its icon.

#include "mywindow.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QTest>

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void names_data();
    void names();
    void icon_data();
    void icon();

private:
    QWidget *myWindow = nullptr;
};

void TestWindow::initTestCase()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(windows.size(), 1);
    myWindow = windows.first();
    QVERIFY(QTest::qWaitForWindowExposed(myWindow));
}

void TestWindow::names_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("name");

    // A screen reader names the application as the title bar names the window.
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(myWindow);
    QTest::newRow("accessible application")
        << (application ? application->text(QAccessible::Name) : QStringLiteral("(none)"))
        << QStringLiteral("Truth or Dare");
    QTest::newRow("accessible window")
        << (window ? window->text(QAccessible::Name) : QStringLiteral("(none)"))
        << QStringLiteral("Truth or Dare");
    QTest::newRow("window title") << myWindow->windowTitle() << QStringLiteral("Truth or Dare");
    QTest::newRow("display name") << QGuiApplication::applicationDisplayName()
                                  << QStringLiteral("Truth or Dare");
    QTest::newRow("desktop file") << QGuiApplication::desktopFileName()
                                  << QStringLiteral("nl.truthordare.TruthOrDare");
}

void TestWindow::names()
{
    QFETCH(QString, what);
    QFETCH(QString, name);
    QCOMPARE(what, name);
}

void TestWindow::icon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48})
        QTest::addRow("%dx%d", size, size) << size;
}

// Each size is compiled in, drawn for that size: a bubble that fills about
// half of the square, transparent in the corners, pixel for pixel the icon's
// PNG of that size.
void TestWindow::icon()
{
    QFETCH(int, size);
    const QIcon icon = myWindow->windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));

    // The folder comes from CTest, so that no path of the build is compiled in.
    const QString icons = qEnvironmentVariable("TRUTHORDARE_ICONS_DIR");
    QVERIFY2(!icons.isEmpty(), "TRUTHORDARE_ICONS_DIR names no folder of the icon's PNGs");
    const QString png = QStringLiteral("%1/%2x%2/nl.truthordare.TruthOrDare.png")
                            .arg(icons, QString::number(size));
    const QImage drawn(png);
    QVERIFY2(!drawn.isNull(), qPrintable(png));
    // Premultiplied, as both are kept, so that no rounding stands between them.
    QCOMPARE(icon.pixmap(QSize(size, size)).toImage()
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    const QImage image = icon.pixmap(QSize(size, size)).toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    }
    QVERIFY2(opaque > size * size / 3, qPrintable(QStringLiteral("%1 opaque pixels").arg(opaque)));
}

namespace {

// Runs once window() has made the application: the tests start from its
// event loop and end it with their result.
void scheduleTests()
{
    QTimer::singleShot(0, [] {
        TestWindow test;
        QCoreApplication::exit(QTest::qExec(&test, QCoreApplication::arguments()));
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleTests)

int main(int argc, char *argv[])
{
    return window(argc, argv);
}

#include "tst_window.moc"
