// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PIXELGRIDSTYLE_H
#define PIXELGRIDSTYLE_H

#include <QProxyStyle>

// The desktop's own style, but no text that begins at its widget's left edge
// loses its first pixel column. At a fractional scale a widget may begin
// halfway into a screen pixel (x = 50 at 125 % is 62.5): Qt's clip gives
// that pixel to the widget's parent (it rounds 62.5 up to 63), while the
// text's first glyph is set down in it (glyphs go to the pixel their origin
// falls in), so the stem of a B or the left leg of an A is never drawn.
class PixelGridStyle : public QProxyStyle
{
    Q_OBJECT

public:
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

#endif
