// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text fitting on its own: a label whose screen resolution can change
// while the program runs, as when its window is moved to another monitor.

#include "textfit.h"

#include <QTest>

#include <QLabel>

namespace {

class ResolutionLabel : public QLabel
{
public:
    using QLabel::QLabel;
    int dpi = 96;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (metric == PdmDpiX || metric == PdmDpiY)
            return dpi;
        return QLabel::metric(metric);
    }
};

// Whether the label's text, set in the font at the label's resolution, fits
// its box.
bool fits(const QLabel *label, const QFont &font)
{
    const QRect needed = QFontMetrics(font, label).boundingRect(
        QRect(0, 0, label->width(), 1 << 20), int(label->alignment()) | Qt::TextWordWrap,
        label->text());
    return needed.width() <= label->width() && needed.height() <= label->height();
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void resolutionChangeMeasuresAnew_data();
    void resolutionChangeMeasuresAnew();
};

void TestTextFit::resolutionChangeMeasuresAnew_data()
{
    QTest::addColumn<int>("startDpi");
    QTest::addColumn<int>("dpi");

    QTest::newRow("96 to 144 dpi") << 96 << 144;
    QTest::newRow("144 to 96 dpi") << 144 << 96;
}

void TestTextFit::resolutionChangeMeasuresAnew()
{
    QFETCH(int, startDpi);
    QFETCH(int, dpi);

    QWidget window;
    QFont regular = window.font();
    regular.setPointSizeF(12);
    window.setFont(regular);
    auto *label = new ResolutionLabel(
        QStringLiteral("Vertel wie van de spelers je het liefst als buurman zou hebben."),
        &window);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setGeometry(0, 0, 250, 50);

    TextFitter fitter;
    label->dpi = startDpi;
    fitter.fit(label);
    QVERIFY(fits(label, label->font()));
    const qreal startSize = label->font().pointSizeF();

    label->dpi = dpi;
    fitter.fit(label);
    const QFont shown = label->font();
    QVERIFY2(fits(label, shown), qPrintable(QStringLiteral("%1 pt").arg(shown.pointSizeF())));
    if (fits(label, regular)) {
        QCOMPARE(shown.pointSizeF(), regular.pointSizeF());
    } else {
        // Not smaller than needed: half a point more would not fit.
        QFont larger = shown;
        larger.setPointSizeF(shown.pointSizeF() + 0.5);
        QVERIFY2(!fits(label, larger), qPrintable(QStringLiteral("%1 pt").arg(shown.pointSizeF())));
    }
    // The text needs another size at each resolution, or this would prove
    // nothing.
    QVERIFY(shown.pointSizeF() != startSize);
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
