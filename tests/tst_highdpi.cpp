// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program's own start-up, window(), on a desktop scaled to 125 %
// (120 dpi), as a player's Windows or X desktop may be: the whole window
// comes out a quarter larger, its layout the same. Qt 5 scales only when the
// program asks it to, and both Qts round a factor such as 1.25 to a whole
// one unless told otherwise; at 100 % or 200 % neither shows.

#include "windowdriver.h"

#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace driver;

namespace {

constexpr int desktopDpi = 120;
constexpr qreal scale = desktopDpi / 96.0;

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void scaledAsTheDesktop();
    void layoutStaysTheSame();

private:
    QWidget *myWindow = nullptr;
};

void TestHighDpi::initTestCase()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(windows.size(), 1);
    myWindow = windows.first();
    QVERIFY(QTest::qWaitForWindowExposed(myWindow));
}

void TestHighDpi::scaledAsTheDesktop()
{
    QCOMPARE(myWindow->screen()->devicePixelRatio(), scale);
    QCOMPARE(myWindow->windowHandle()->devicePixelRatio(), scale);
    // What the window fills on the screen, in the screen's own pixels.
    const QSize onScreen = myWindow->grab().size();
    QCOMPARE(onScreen, QSize(qRound(homeGeometry.width() * scale),
                             qRound(homeGeometry.height() * scale)));
}

void TestHighDpi::layoutStaysTheSame()
{
    QCOMPARE(myWindow->geometry(), homeGeometry);
    for (const layout::Widget &w : layout::widgets)
        QCOMPARE(widget(*myWindow, QString::fromLatin1(w.name))->geometry(), w.geometry);
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
}

namespace {

// Runs once window() has made the application: the tests start from its
// event loop and end it with their result.
void scheduleTests()
{
    QTimer::singleShot(0, [] {
        TestHighDpi test;
        QCoreApplication::exit(QTest::qExec(&test, QCoreApplication::arguments()));
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleTests)

int main(int argc, char *argv[])
{
    // The desktop's resolution, which Qt reads once, as it starts.
    qputenv("QT_FONT_DPI", QByteArray::number(desktopDpi));
    return window(argc, argv);
}

#include "tst_highdpi.moc"
