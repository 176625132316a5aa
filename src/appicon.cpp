// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appicon.h"

#include "appiconpixels.h"

#include <QImage>
#include <QPixmap>

QIcon appIcon()
{
    QIcon icon;
    for (const AppIconImage &image : appIconImages) {
        // Premultiplied, as a pixmap keeps them: the pixmap shares the
        // compiled-in pixels instead of converting a copy.
        const QImage pixels(reinterpret_cast<const uchar *>(image.pixels), image.size, image.size,
                            QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}
