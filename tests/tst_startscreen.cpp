// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QTest>

using namespace driver;

// Checks the window as it stands right after the start: its title and place, its widgets against
// the driver's layout table, their order, and how the labels and the entry field treat text. One
// window, built in initTestCase, serves all the tests. Qt Test runs the slots in the order
// declared, so a test that changes the window has to put it back for those after it.
class TestStartScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void window();
    void widgets_data();
    void widgets();
    void creationAndFocusOrder();
    void labelsShowPlainText_data();
    void labelsShowPlainText();
    void fieldTakesTwentyCharacters();

private:
    MyWindow *myWindow = nullptr;
};

void TestStartScreen::initTestCase()
{
    myWindow = new MyWindow;
    myWindow->show();
    // Keyboard focus needs an active window. If this fails, Qt Test skips the test functions.
    QVERIFY(QTest::qWaitForWindowActive(myWindow));
}

void TestStartScreen::cleanupTestCase()
{
    delete myWindow;
}

void TestStartScreen::window()
{
    QCOMPARE(myWindow->windowTitle(), QStringLiteral("Truth or Dare"));
    QCOMPARE(myWindow->geometry(), homeGeometry);
    QVERIFY(!myWindow->parentWidget());
    QVERIFY(showsScreen(*myWindow, nameEntryScreen));
}

void TestStartScreen::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");

    // The widget's name is also the row's tag, so a failure says which widget is wrong.
    for (const layout::Widget &w : layout::widgets) {
        QTest::newRow(w.name) << QString::fromLatin1(w.name) << QString::fromLatin1(w.className)
                              << QString::fromUtf8(w.caption) << w.geometry << w.onNameEntry;
    }
}

void TestStartScreen::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);

    QWidget *w = widget(*myWindow, name);
    // A failed check returns from the test, so the lines below never use a null pointer.
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // Read as a property, the text needs no cast to the widget's own class.
    QCOMPARE(w->property("text").toString(), text);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->isVisibleTo(myWindow), visible);
}

void TestStartScreen::creationAndFocusOrder()
{
    // Stacking follows the order of the window's children.
    QStringList stacking;
    // Other children are passed over; comparing whole lists catches a missing or doubled widget as
    // well as a wrong order.
    for (QObject *child : myWindow->children()) {
        if (allWidgets().contains(child->objectName()))
            stacking.append(child->objectName());
    }
    QCOMPARE(stacking, allWidgets());

    QStringList focusChain;
    // The chain is a ring that also holds widgets that take no focus, such as labels; it ends on
    // coming back to the window.
    for (QWidget *w = myWindow->nextInFocusChain(); w != myWindow; w = w->nextInFocusChain()) {
        if (allWidgets().contains(w->objectName()))
            focusChain.append(w->objectName());
    }
    QCOMPARE(focusChain, allWidgets());

    // Where they overlap, the entry field lies above its caption.
    QCOMPARE(myWindow->childAt(85, 35), widget(*myWindow, "textInputName"));
}

void TestStartScreen::labelsShowPlainText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wrapsTopLeft");

    QTest::newRow("textAllNames") << "textAllNames" << true;
    QTest::newRow("textQuestion") << "textQuestion" << true;
    QTest::newRow("textName") << "textName" << false;
}

void TestStartScreen::labelsShowPlainText()
{
    QFETCH(QString, name);
    QFETCH(bool, wrapsTopLeft);

    QLabel *l = label(*myWindow, name);
    QCOMPARE(l->textFormat(), Qt::PlainText);
    QCOMPARE(l->wordWrap(), wrapsTopLeft);
    // The row with false must not wrap, and its alignment is left unchecked.
    if (wrapsTopLeft)
        QCOMPARE(l->alignment(), Qt::AlignTop | Qt::AlignLeft);
}

void TestStartScreen::fieldTakesTwentyCharacters()
{
    QLineEdit *input = field(*myWindow);
    QCOMPARE(input->maxLength(), 20);
    QVERIFY(focusOn(*myWindow, "textInputName"));
    // Of the 26 letters typed, the first 20, a to t, stay.
    QVERIFY(typeText(*myWindow, QStringLiteral("abcdefghijklmnopqrstuvwxyz")));
    QCOMPARE(input->text(), QStringLiteral("abcdefghijklmnopqrst"));
    input->clear();
}

QTEST_MAIN(TestStartScreen)
#include "tst_startscreen.moc"
