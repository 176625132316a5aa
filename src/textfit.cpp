// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textfit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace {

// The smallest size a text is shrunk to before it would become unreadable.
constexpr qreal minimumPointSize = 7.0;

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    return QString();
}

// Whether the text, set in the font, stays inside the room the widget gives
// it: whole lines, descenders and accents included, since a name may hold
// any character.
bool textFits(const QWidget *widget, const QString &text, const QFont &font, const QRect &room)
{
    const QFontMetrics metrics(font, widget);
    if (qobject_cast<const QLineEdit *>(widget)) {
        // Past this width the field scrolls its text (one pixel for the
        // cursor, and the bearings the font may reach out by).
        const int width = metrics.horizontalAdvance(text) + 1 + qMax(0, -metrics.minLeftBearing())
                          + qMax(0, -metrics.minRightBearing());
        return width <= room.width() && metrics.height() <= room.height();
    }
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        flags = int(label->alignment());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
    }
    // Unbounded below, so that the height says how much the text needs.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    return bounds.width() <= room.width() && bounds.height() <= room.height();
}

} // namespace

void TextFitter::setVisiblePart(const QWidget *widget, const QRect &part)
{
    visibleParts.insert(widget, part);
}

// Every box has a fixed size; a text that would be cut off at the regular
// font (a long prompt, a long name, any caption at a large desktop font) is
// set in a smaller font instead.
void TextFitter::fitWhenShown(QWidget *widget, bool remember)
{
    if (!widget->isHidden()) {
        fit(widget, remember);
        return;
    }
    fitOnShow.insert(widget, remember);
    widget->installEventFilter(this);
}

bool TextFitter::eventFilter(QObject *watched, QEvent *event)
{
    // Show comes before the widget's first paint on view.
    if (event->type() == QEvent::Show) {
        auto *widget = static_cast<QWidget *>(watched);
        const auto pending = fitOnShow.constFind(widget);
        if (pending != fitOnShow.constEnd())
            fit(widget, *pending);
    }
    return QObject::eventFilter(watched, event);
}

void TextFitter::fit(QWidget *widget, bool remember)
{
    if (fitOnShow.remove(widget))
        widget->removeEventFilter(this);

    // The regular font is the one the widget inherits.
    const QWidget *parent = widget->parentWidget();
    const QFont regular = parent ? parent->font() : QApplication::font(widget);
    if (regular.pointSizeF() <= 0)
        return;

    // Laying a text out is most of a turn's work, and prompts and captions are
    // few and fixed: each is measured once for a font and screen. The boxes
    // never change size. What players type is measured each time instead.
    const int dpi = widget->logicalDpiY();
    const qreal pixelRatio = widget->devicePixelRatioF();
    if (regular != measuredFont || dpi != measuredDpi || pixelRatio != measuredPixelRatio) {
        pointSizes.clear();
        measuredFont = regular;
        measuredDpi = dpi;
        measuredPixelRatio = pixelRatio;
    }

    const QPair<const QWidget *, QString> key(widget, textOf(widget));
    qreal size;
    const auto known = pointSizes.constFind(key);
    if (known != pointSizes.constEnd()) {
        size = *known;
    } else {
        size = fittingPointSize(widget, key.second, regular);
        if (remember)
            pointSizes.insert(key, size);
    }

    if (size == regular.pointSizeF()) {
        // An empty font resolves to the parent's.
        if (widget->testAttribute(Qt::WA_SetFont))
            widget->setFont(QFont());
    } else {
        QFont smaller = regular;
        smaller.setPointSizeF(size);
        widget->setFont(smaller);
    }
}

// The largest size, in half points down from the regular one, at which the
// text fits its widget's room; the smallest size where none does.
qreal TextFitter::fittingPointSize(const QWidget *widget, const QString &text,
                                   const QFont &regular) const
{
    const QRect room = textRoom(widget);
    qreal size = regular.pointSizeF();
    if (size <= minimumPointSize || textFits(widget, text, regular, room))
        return size;
    QFont smaller = regular;
    smaller.setPointSizeF(minimumPointSize);
    // A long roster may not fit even at the smallest size; then it is cut off
    // at the window's edge, and there is no need to try every size between.
    if (!textFits(widget, text, smaller, room))
        return minimumPointSize;
    do {
        size = qMax(minimumPointSize, size - 0.5);
        smaller.setPointSizeF(size);
    } while (size > minimumPointSize && !textFits(widget, text, smaller, room));
    return size;
}

// Where a widget draws its text, in its own coordinates, as far as that is on
// view: inside a button's bevel, a field's frame and margins, and the visible
// part of a label.
QRect TextFitter::textRoom(const QWidget *widget) const
{
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame()
            ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QRect contents =
            field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                .marginsRemoved(field->textMargins());
        // QLineEdit keeps two pixels beside its text and one above and below.
        return contents.adjusted(2, 1, -2, -1);
    }
    QRect room = widget->contentsRect();
    const auto visible = visibleParts.constFind(widget);
    if (visible != visibleParts.constEnd())
        room &= *visible;
    return room;
}
