// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QFont>
#include <QHash>
#include <QPair>
#include <QRect>
#include <QString>

class QWidget;

// Sets a widget's text in the largest size, down in half points from its
// parent's font to a smallest readable one, at which the text stays whole in
// the widget's box. Sizes are kept per widget and text for one font and
// screen, so that a text shown again costs a look-up.
class TextFitter
{
public:
    // Only this part of the widget, in its own coordinates, is on view (where
    // another widget or the window's edge covers the rest); its text has to
    // fit there.
    void setVisiblePart(const QWidget *widget, const QRect &part);

    // Fits the widget's current text. A text that is not remembered (one
    // players type, say) is measured each time.
    void fit(QWidget *widget, bool remember = true);

private:
    qreal fittingPointSize(const QWidget *widget, const QString &text, const QFont &regular) const;
    QRect textRoom(const QWidget *widget) const;

    QHash<const QWidget *, QRect> visibleParts;
    QHash<QPair<const QWidget *, QString>, qreal> pointSizes;
    // What the sizes above were measured for.
    QFont measuredFont;
    int measuredDpi = 0;
    qreal measuredPixelRatio = 0;
};

#endif
