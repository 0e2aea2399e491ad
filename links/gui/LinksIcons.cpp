/*
 * Paints the links editor's small pictures in code with QPainter, on transparent pixmaps. Row
 * icons are drawn on first request and then handed out by reference from a cache, while button
 * pictures are painted afresh on each call. Shapes mostly sit on half-pixel coordinates, so that a
 * pen one pixel wide covers whole pixels instead of blurring over two.
 */
#include "links/gui/LinksIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <optional>

namespace LinksIcons {

namespace {

QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    // A new QPixmap has undefined content, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    return pm;
}

void arrow(QPainter& p, qreal angle)
{
    p.save();
    // Moves the origin to the middle of the 15-pixel button picture before rotating, so the arrow
    // turns about its own centre. Angle 0 points up and angles run clockwise: at 90 the tip (0,
    // -6) lands on (6, 0), to the right.
    p.translate(7.5, 7.5);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x60, 0xB0));
    p.drawPolygon(QPolygonF({QPointF(0, -6), QPointF(6, 0), QPointF(2, 0), QPointF(2, 6), QPointF(-2, 6),
                             QPointF(-2, 0), QPointF(-6, 0)}));
    p.restore();
}

QPixmap drawOutlineIcon(LinksOutline::Icon icon)
{
    QPixmap pm = blank(LinksOutline::IconSize, LinksOutline::IconSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (icon) {
    case LinksOutline::Icon::Web:
        p.setPen(QPen(QColor(0x20, 0x60, 0xA0), 1.0));
        p.setBrush(QColor(0xB0, 0xD8, 0xF8));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        break;
    case LinksOutline::Icon::Program:
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        // Starts at the inner edge of the frame, whose lines cover x 1 to 2 and y 2 to 3, so the
        // bar does not paint over it.
        p.fillRect(QRectF(2, 3, 12, 3), QColor(0x20, 0x40, 0x90));
        break;
    case LinksOutline::Icon::Document: {
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(13.5, 5);
        page.lineTo(13.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.setBrush(Qt::white);
        p.drawPath(page);
        // Four lines of text, at y 6.5, 8.5, 10.5 and 12.5.
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
        break;
    }
    case LinksOutline::Icon::Folder:
        p.setPen(QColor(0xA0, 0x80, 0x20));
        p.setBrush(QColor(0xF8, 0xD8, 0x70));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        // The tab ends at y 4.5, exactly where the folder's body begins.
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    }
    return pm;
}

} // namespace

const QPixmap& outlineIcon(LinksOutline::Icon icon)
{
    // Drawn once each, the first time a row needs it, and kept past the application's end.
    static auto* made = new std::array<std::optional<QPixmap>, 4>();
    // The icon's value is the index, unchecked: a new icon needs a larger array as well as a case
    // in drawOutlineIcon.
    std::optional<QPixmap>& slot = (*made)[static_cast<size_t>(icon)];
    if (!slot)
        slot = drawOutlineIcon(icon);
    return *slot;
}

QPixmap buttonPicture(Button button)
{
    QPixmap pm = blank(15, 15);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen plusPen(QColor(0x20, 0x80, 0x20), 2.5);
    switch (button) {
    case Button::AddLink:
    case Button::addCategory:
        p.setPen(plusPen);
        p.drawLine(QPointF(7.5, 2), QPointF(7.5, 13));
        p.drawLine(QPointF(2, 7.5), QPointF(13, 7.5));
        break;
    case Button::Undo: {
        QPainterPath path;
        path.moveTo(4, 6);
        path.cubicTo(8, 2, 14, 4, 12, 11);
        p.setPen(QPen(QColor(0x30, 0x60, 0xB0), 2.0));
        // Drawn before a brush is set, because drawPath would otherwise fill the open curve as
        // well.
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x60, 0xB0));
        // The arrowhead covers the start of the curve at (4, 6), with its tip to the left.
        p.drawPolygon(QPolygonF({QPointF(1, 7), QPointF(6, 2), QPointF(7, 9)}));
        break;
    }
    case Button::Save:
        p.setPen(QColor(0x20, 0x20, 0x60));
        p.setBrush(QColor(0x50, 0x70, 0xC0));
        p.drawRect(QRectF(1.5, 1.5, 12, 12));
        p.fillRect(QRectF(4, 2, 7, 4), Qt::white);
        break;
    // Gives a fully transparent 15 by 15 picture, not a null one.
    case Button::Browse:
        break;
    case Button::Up:
        arrow(p, 0);
        break;
    case Button::Down:
        arrow(p, 180);
        break;
    case Button::Left:
        arrow(p, 270);
        break;
    case Button::Right:
        arrow(p, 90);
        break;
    case Button::Delete:
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
        p.drawLine(QPointF(3, 3), QPointF(12, 12));
        p.drawLine(QPointF(12, 3), QPointF(3, 12));
        break;
    }
    return pm;
}

} // namespace LinksIcons
