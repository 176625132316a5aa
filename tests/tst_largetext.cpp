// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text on view stays whole at large desktop fonts. Each text is drawn
// by a copy of its widget twice, in its own box and in a roomy one; the ink
// of the first, counted only where the box is on view, must be all of the
// ink of the second.

#include "windowdriver.h"

#include <QTest>

#include <QStyle>
#include <QStyleOption>

#include <memory>

using namespace driver;

namespace {

// Twenty characters each, as many as the field takes.
const QString player = QString::fromUtf8("Wilhelmina Henriëtte");
const QString typed = QStringLiteral("Maximiliaan-Wolfgang");

enum class Screen { NameEntry, Difficulty, Choice, Prompt };

std::unique_ptr<QWidget> copyOf(const QWidget *original, const QString &text)
{
    std::unique_ptr<QWidget> copy;
    if (const auto *label = qobject_cast<const QLabel *>(original)) {
        auto *l = new QLabel;
        l->setTextFormat(label->textFormat());
        l->setWordWrap(label->wordWrap());
        l->setAlignment(label->alignment());
        l->setText(text);
        copy.reset(l);
    } else if (qobject_cast<const QPushButton *>(original)) {
        copy.reset(new QPushButton(text));
    } else {
        copy.reset(new QLineEdit(text));
    }
    copy->setFont(original->font());
    return copy;
}

QImage drawn(QWidget *w, const QSize &size)
{
    w->resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

// Pixels that the text changes, inside the area. Drawing the widget once
// without its text leaves frames and backgrounds out of the count.
int ink(const QWidget *original, const QSize &size, const QRegion &area)
{
    const QString text = original->property("text").toString();
    const std::unique_ptr<QWidget> withText = copyOf(original, text);
    const std::unique_ptr<QWidget> without = copyOf(original, QString());
    const QImage a = drawn(withText.get(), size);
    const QImage b = drawn(without.get(), size);
    int count = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64 && area.contains(QPoint(x, y)))
                ++count;
        }
    }
    return count;
}

// Whether the text of a button or label, set in the font, fits where the
// widget draws it: inside a button's bevel, and in the part of a label that
// is on view.
bool fitsAt(const QWidget *w, const QFont &font, const QRegion &onView)
{
    QRect room;
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else {
        const auto *label = qobject_cast<const QLabel *>(w);
        room = label->contentsRect() & onView.boundingRect();
        flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    }
    const QRect needed = QFontMetrics(font, w).boundingRect(
        QRect(0, 0, room.width(), 1 << 20), flags, w->property("text").toString());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace

class TestLargeText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void textsFit_data();
    void textsFit();

private:
    void setDesktopFont(qreal points);
    void checkTexts(bool regularFont);

    QFont defaultFont;
    std::unique_ptr<MyWindow> myWindow;
};

void TestLargeText::initTestCase()
{
    defaultFont = testFont();
    changeApplicationFont(defaultFont);
    qInfo("default font: %s", qPrintable(QApplication::font().toString()));
}

void TestLargeText::cleanup()
{
    myWindow.reset();
    changeApplicationFont(defaultFont);
}

void TestLargeText::setDesktopFont(qreal points)
{
    QFont font = defaultFont;
    if (points > 0)
        font.setPointSizeF(points);
    changeApplicationFont(font);
}

void TestLargeText::textsFit_data()
{
    // The desktop font when the game starts and when it is looked at; 0 is
    // the platform's default.
    QTest::addColumn<qreal>("startSize");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("screen");

    // 9 pt is the usual desktop's default (Linux desktops, Windows); the
    // suite's default is 12 pt (testFont()).
    const std::pair<qreal, qreal> fonts[] = {{9, 9}, {0, 0}, {12, 12}, {14, 14}, {16, 16},
                                             {9, 16}, {16, 9}};
    const std::pair<Screen, const char *> screens[] = {
        {Screen::NameEntry, "names"}, {Screen::Difficulty, "levels"},
        {Screen::Choice, "choice"}, {Screen::Prompt, "prompts"}};
    auto fontName = [](qreal points) {
        return points > 0 ? QStringLiteral("%1 pt").arg(points) : QStringLiteral("default");
    };
    for (const auto &[startSize, size] : fonts) {
        const QString font = startSize == size ? fontName(size)
                                               : fontName(startSize) + " then " + fontName(size);
        for (const auto &[screen, screenName] : screens) {
            QTest::newRow(qPrintable(font + ", " + screenName)) << startSize << size << int(screen);
        }
    }
}

void TestLargeText::textsFit()
{
    QFETCH(qreal, startSize);
    QFETCH(qreal, size);
    QFETCH(int, screen);

    setDesktopFont(startSize);
    myWindow = std::make_unique<MyWindow>();
    myWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(myWindow.get()));

    // QTest has no key for ë: the name goes in as pasted, where the keyboard
    // is when the game starts.
    QVERIFY(paste(*myWindow, player));
    QVERIFY(pressKey(*myWindow, Qt::Key_Return));
    QVERIFY(typeText(*myWindow, typed));
    const QStringList clicks[] = {{}, {"buttonSubmitNames"}, {"buttonSubmitNames", "buttonExtreme"},
                                  {"buttonSubmitNames", "buttonExtreme", "buttonDare"}};
    for (const QString &step : clicks[screen])
        QVERIFY(click(*myWindow, step));
    if (startSize != size) {
        setDesktopFont(size);
        // Or the rows below would look at the first font once more.
        QCOMPARE(myWindow->font(), QApplication::font());
    }

    if (screen != int(Screen::Prompt)) {
        checkTexts(size == 9);
        return;
    }
    // Prompts of both kinds, of the level with the longest ones.
    for (int draw = 0; draw < 20 && !QTest::currentTestFailed(); ++draw) {
        checkTexts(size == 9);
        QVERIFY(click(*myWindow, "buttonDone"));
        QVERIFY(click(*myWindow, draw % 2 ? "buttonDare" : "buttonTruth"));
    }
}

void TestLargeText::checkTexts(bool regularFont)
{
    const QRect client(QPoint(0, 0), homeGeometry.size());
    const QStringList shown = visibleWidgets(*myWindow);
    for (int i = 0; i < shown.size(); ++i) {
        QWidget *w = widget(*myWindow, shown.at(i));
        const QString text = w->property("text").toString();
        QVERIFY(!text.isEmpty());
        QVERIFY2(w->font().pointSizeF() >= 7.0, qPrintable(shown.at(i)));
        // At the usual default every caption fits as it is.
        if (regularFont && qobject_cast<QPushButton *>(w))
            QCOMPARE(w->font(), myWindow->font());

        // On view: inside the window, and not under a widget made later.
        QRegion onView = QRegion(w->geometry()) & client;
        for (int later = i + 1; later < shown.size(); ++later)
            onView -= widget(*myWindow, shown.at(later))->geometry();
        onView.translate(-w->pos());

        const int inBox = ink(w, w->size(), onView);
        const QSize roomy(w->width() * 3 + 300, w->height() * 10);
        const int whole = ink(w, roomy, QRect(QPoint(0, 0), roomy));
        QVERIFY2(whole > 0, qPrintable(shown.at(i)));
        // Glyphs fall on other fractions of a pixel in the roomy box.
        QVERIFY2(inBox >= whole * 0.95 - 4,
                 qPrintable(QStringLiteral("%1: %2 of %3 ink pixels on view at %4 pt, \"%5\"")
                                .arg(shown.at(i)).arg(inBox).arg(whole)
                                .arg(w->font().pointSizeF()).arg(text)));

        // Captions and names as prompts: not smaller than needed, for half a
        // point more would not fit. (What is typed into the field is left to
        // the ink count above.)
        const qreal points = w->font().pointSizeF();
        if (qobject_cast<QLineEdit *>(w) || points >= myWindow->font().pointSizeF())
            continue;
        QFont larger = w->font();
        larger.setPointSizeF(points + 0.5);
        QVERIFY2(!fitsAt(w, larger, onView),
                 qPrintable(QStringLiteral("%1: \"%2\" would fit at %3 pt, not only at %4 pt")
                                .arg(shown.at(i), text).arg(points + 0.5).arg(points)));
    }
}

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
