// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pixelgridstyle.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// Whether the screen pixel that a text's left edge falls in belongs to the
// widget's parent: Qt's clip of a widget rounds its scaled edges half up
// (QRectF::toRect()), and a glyph is set down in the pixel its origin falls
// in.
bool edgePixelClipped(qreal edge)
{
    return std::floor(edge + 0.5) > std::floor(edge);
}

} // namespace

void PixelGridStyle::drawItemText(QPainter *painter, const QRect &rect, int flags,
                                  const QPalette &palette, bool enabled, const QString &text,
                                  QPalette::ColorRole textRole) const
{
    const QTransform toDevice = painter->deviceTransform();
    // Only a text that begins at its box's left edge can reach into that
    // pixel (a centred caption stays clear of it), and only where the widget
    // is scaled and moved, as a widget is painted.
    const bool fromLeftEdge = !(flags & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignTrailing));
    if (!fromLeftEdge || toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0
        || !edgePixelClipped(toDevice.map(QPointF(rect.topLeft())).x())) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // One whole screen pixel to the right: every glyph lands as it would
    // have, a pixel further on, where the first is no longer cut off. Less
    // than a pixel would move the glyphs against each other, each set down in
    // the pixel its own origin falls in.
    painter->save();
    painter->translate(1.0 / toDevice.m11(), 0);
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    painter->restore();
}
