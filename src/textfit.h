// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>

class QWidget;

// Sets a widget's text in the largest size, down in half points from its
// parent's font to a smallest readable one, at which the text stays whole in
// the widget's box. Sizes are kept per widget and text for one font and
// screen, so that a text shown again costs a look-up.
class TextFitter : public QObject
{
    Q_OBJECT

public:
    // Only this part of the widget, in its own coordinates, is on view (where
    // another widget or the window's edge covers the rest); its text has to
    // fit there.
    void setVisiblePart(const QWidget *widget, const QRect &part);

    // Fits the widget's current text. A text that is not remembered (one
    // players type, say) is measured each time.
    void fit(QWidget *widget, bool remember = true);

    // The same for a widget on view; one that is hidden is fitted when it is
    // next shown, so that start-up measures only the texts on the first
    // screen.
    void fitWhenShown(QWidget *widget, bool remember = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qreal fittingPointSize(const QWidget *widget, const QString &text, const QFont &regular) const;
    QRect textRoom(const QWidget *widget) const;

    QHash<const QWidget *, QRect> visibleParts;
    QHash<QPair<const QWidget *, QString>, qreal> pointSizes;
    // Hidden widgets to fit once shown, and whether to remember their texts.
    QHash<QWidget *, bool> fitOnShow;
    // What the sizes above were measured for.
    QFont measuredFont;
    int measuredDpi = 0;
    qreal measuredPixelRatio = 0;
};

#endif
