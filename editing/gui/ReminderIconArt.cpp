/*
 * Paints small pictures with QPainter on transparent images and hands them out as pixmaps. The
 * reminder icons go through render, which picks one drawing function by index; colourIcon keeps
 * each result, and greyIcon derives its picture from colourIcon by way of the icon's name and
 * toGrey, keeping it in a second cache. Both caches fill on demand and without a lock, so calls
 * belong on the GUI thread, where QPixmap is meant to be used. The tick and button pictures are
 * separate 16 by 16 drawings made afresh on each call.
 */
#include "editing/gui/ReminderIconArt.h"

#include "editing/ReminderIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace ReminderIconArt {

namespace {

using Painter = QPainter;

// Changes the pen only. The brush stays as the previous shape left it, so a drawing sets its own
// fill before a closed shape.
void pen(Painter& p, QColor c, qreal w = 2)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

const QColor kInk(40, 40, 60);

// Like the other icons, this one uses fixed coordinates in a 48 by 48 square, so kIconSize cannot
// change without scaling the painter. Later shapes cover earlier ones: body, then screen, then
// button.
void drawMobile(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(70, 90, 140));
    p.drawRoundedRect(QRectF(15, 5, 18, 38), 3, 3);
    p.setBrush(QColor(170, 220, 250));
    p.drawRect(QRectF(18, 10, 12, 18));
    p.setBrush(QColor(220, 220, 230));
    p.drawEllipse(QPointF(24, 36), 2.5, 2.5);
}

void drawLaptop(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(90, 90, 110));
    p.drawRect(QRectF(10, 10, 28, 20));
    p.setBrush(QColor(150, 210, 240));
    p.drawRect(QRectF(13, 13, 22, 14));
    p.setBrush(QColor(180, 180, 190));
    // The base is wider in front than behind: x 8 to 40 along its top edge, 3 to 45 along its
    // bottom edge.
    QPolygonF base({QPointF(8, 32), QPointF(40, 32), QPointF(45, 39), QPointF(3, 39)});
    p.drawPolygon(base);
}

void drawCup(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(200, 160, 110));
    p.drawEllipse(QRectF(4, 34, 40, 9));
    p.setBrush(QColor(250, 250, 245));
    QPainterPath cup;
    cup.moveTo(11, 16);
    cup.lineTo(33, 16);
    // Two curves meet at the middle of the bottom, (22, 37). Their control points are the lower
    // corners, so each side leaves the rim straight down and reaches the bottom level, without a
    // kink where they join.
    cup.quadTo(33, 37, 22, 37);
    cup.quadTo(11, 37, 11, 16);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. From
    // -90 through 180 degrees gives the right half of the circle: x 34 to 39, the handle.
    p.drawArc(QRectF(29, 19, 10, 10), -90 * 16, 180 * 16);
    pen(p, QColor(150, 150, 150), 1.5);
    p.drawLine(QPointF(17, 12), QPointF(18, 6));
    p.drawLine(QPointF(24, 12), QPointF(25, 5));
}

void drawGift(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(220, 60, 70));
    p.drawRect(QRectF(8, 18, 32, 24));
    p.setBrush(QColor(240, 90, 100));
    p.drawRect(QRectF(6, 12, 36, 8));
    p.setBrush(QColor(250, 210, 60));
    // The ribbon comes after box and lid so that it crosses both, from y 12 to 42, centred on x 24
    // where the two loops of the bow meet.
    p.drawRect(QRectF(21, 12, 6, 30));
    p.drawEllipse(QRectF(14, 4, 10, 8));
    p.drawEllipse(QRectF(24, 4, 10, 8));
}

void drawSofa(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(120, 80, 160));
    p.drawRoundedRect(QRectF(10, 12, 28, 16), 3, 3);
    p.setBrush(QColor(150, 110, 190));
    p.drawRoundedRect(QRectF(4, 20, 8, 18), 3, 3);
    p.drawRoundedRect(QRectF(36, 20, 8, 18), 3, 3);
    // The seat fits exactly between the arms, which end at x 12 and begin at x 36, and covers the
    // lower edge of the back.
    p.drawRect(QRectF(12, 26, 24, 10));
    pen(p, kInk, 2.5);
    p.drawLine(QPointF(8, 38), QPointF(8, 43));
    p.drawLine(QPointF(40, 38), QPointF(40, 43));
}

void drawCart(Painter& p)
{
    pen(p, kInk);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(10, 8), QPointF(15, 32), QPointF(38, 32)}));
    p.setBrush(QColor(90, 170, 90));
    p.drawPolygon(QPolygonF({QPointF(11, 13), QPointF(43, 13), QPointF(39, 27), QPointF(14, 27)}));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QPointF(18, 39), 3.5, 3.5);
    p.drawEllipse(QPointF(34, 39), 3.5, 3.5);
}

void drawMusic(Painter& p)
{
    pen(p, kInk, 2.5);
    p.setBrush(QColor(60, 60, 160));
    p.drawLine(QPointF(18, 34), QPointF(18, 8));
    p.drawLine(QPointF(36, 30), QPointF(36, 5));
    p.drawLine(QPointF(18, 8), QPointF(36, 5));
    p.drawLine(QPointF(18, 13), QPointF(36, 10));
    // The heads come last to cover the feet of the stems: the left stem ends at (18, 34), inside
    // the head that spans x 9 to 19 and y 31 to 39.
    p.drawEllipse(QRectF(9, 31, 10, 8));
    p.drawEllipse(QRectF(27, 27, 10, 8));
}

void drawWrite(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(8, 6, 26, 36));
    pen(p, QColor(150, 150, 170), 1);
    // Five text lines, at y 14, 19, 24, 29 and 34, within a sheet that ends at y 42.
    for (int y = 14; y <= 34; y += 5)
        p.drawLine(QPointF(12, y), QPointF(30, y));
    pen(p, kInk, 1.5);
    p.setBrush(QColor(240, 190, 40));
    p.drawPolygon(
        QPolygonF({QPointF(40, 8), QPointF(45, 13), QPointF(26, 36), QPointF(20, 38), QPointF(21, 31)}));
}

void drawAffiliate(Painter& p)
{
    pen(p, kInk, 2);
    // The links are drawn first and end inside the discs, which then hide the line ends.
    p.drawLine(QPointF(24, 14), QPointF(12, 34));
    p.drawLine(QPointF(24, 14), QPointF(36, 34));
    p.drawLine(QPointF(12, 34), QPointF(36, 34));
    p.setBrush(QColor(230, 120, 40));
    p.drawEllipse(QPointF(24, 12), 7, 7);
    p.setBrush(QColor(60, 140, 210));
    p.drawEllipse(QPointF(11, 35), 7, 7);
    p.setBrush(QColor(90, 180, 90));
    p.drawEllipse(QPointF(37, 35), 7, 7);
}

void drawHome(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(240, 230, 200));
    p.drawRect(QRectF(11, 22, 26, 20));
    p.setBrush(QColor(200, 60, 50));
    p.drawPolygon(QPolygonF({QPointF(6, 24), QPointF(24, 7), QPointF(42, 24)}));
    p.setBrush(QColor(130, 80, 40));
    p.drawRect(QRectF(20, 30, 8, 12));
}

// Serves two icons, which differ in shirt colour, body shape and hair. The hair is drawn after the
// head so that it covers the crown.
void drawPerson(Painter& p, QColor shirt, bool girl)
{
    pen(p, kInk);
    p.setBrush(QColor(250, 210, 170));
    p.drawEllipse(QPointF(24, 13), 8, 8);
    p.setBrush(shirt);
    if (girl) {
        p.drawPolygon(QPolygonF({QPointF(24, 22), QPointF(36, 42), QPointF(12, 42)}));
        p.setBrush(QColor(150, 90, 40));
        // A chord from 0 through 180 degrees is the upper half of the ellipse, closed by a
        // straight line: here y 3 to 10 of a box that reaches down to 17.
        p.drawChord(QRectF(15, 3, 18, 14), 0, 180 * 16);
    } else {
        p.drawRoundedRect(QRectF(14, 22, 20, 20), 4, 4);
        p.setBrush(QColor(90, 60, 30));
        p.drawChord(QRectF(16, 4, 16, 10), 0, 180 * 16);
    }
}

void drawWalk(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(80, 80, 90));
    p.drawRoundedRect(QRectF(4, 34, 40, 7), 3, 3);
    pen(p, kInk, 3);
    p.drawLine(QPointF(36, 34), QPointF(38, 10));
    p.drawLine(QPointF(32, 12), QPointF(42, 12));
    p.setBrush(QColor(250, 210, 170));
    pen(p, kInk, 1.5);
    p.drawEllipse(QPointF(20, 9), 4, 4);
    // Trunk, legs and arm are plain strokes, so the pen's width and colour make the body; the
    // brush plays no part in them.
    pen(p, QColor(50, 100, 200), 3);
    p.drawLine(QPointF(20, 13), QPointF(20, 24));
    p.drawLine(QPointF(20, 24), QPointF(15, 33));
    p.drawLine(QPointF(20, 24), QPointF(26, 33));
    p.drawLine(QPointF(20, 16), QPointF(30, 15));
}

void drawPlanner(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(7, 9, 34, 32));
    p.setBrush(QColor(200, 50, 50));
    p.drawRect(QRectF(7, 9, 34, 8));
    pen(p, QColor(120, 120, 140), 1);
    // Column lines fall at x 14, 21, 28 and 35; 42 would lie outside the sheet, so the last column
    // is 6 wide instead of 7. The rows divide evenly: lines at y 25 and 33 leave three rows of 8
    // below the red band.
    for (int x = 14; x < 41; x += 7)
        p.drawLine(QPointF(x, 17), QPointF(x, 41));
    for (int y = 25; y < 41; y += 8)
        p.drawLine(QPointF(7, y), QPointF(41, y));
    pen(p, kInk, 2.5);
    p.drawLine(QPointF(15, 5), QPointF(15, 12));
    p.drawLine(QPointF(33, 5), QPointF(33, 12));
}

void drawCard(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(60, 120, 200));
    p.drawRoundedRect(QRectF(4, 11, 40, 26), 3, 3);
    p.setBrush(QColor(30, 30, 40));
    p.drawRect(QRectF(4, 16, 40, 5));
    p.setBrush(QColor(240, 200, 70));
    p.drawRect(QRectF(9, 25, 8, 6));
}

void drawTv(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(5, 12, 38, 27), 3, 3);
    p.setBrush(QColor(130, 200, 230));
    p.drawRect(QRectF(9, 16, 30, 19));
    p.drawLine(QPointF(18, 4), QPointF(24, 12));
    p.drawLine(QPointF(30, 4), QPointF(24, 12));
    p.drawLine(QPointF(14, 43), QPointF(34, 43));
}

void drawPills(Painter& p)
{
    pen(p, kInk);
    p.save();
    // The capsule is laid out flat around its own middle, x -16 to 16, and the moved and turned
    // painter tilts it 35 degrees counter-clockwise. Each end is a half circle of radius 6 meeting
    // a 10 wide half at x -10 and 10.
    p.translate(20, 24);
    p.rotate(-35);
    p.setBrush(QColor(230, 70, 70));
    p.drawChord(QRectF(-16, -6, 12, 12), 90 * 16, 180 * 16);
    p.drawRect(QRectF(-10, -6, 10, 12));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(0, -6, 10, 12));
    p.drawChord(QRectF(4, -6, 12, 12), -90 * 16, 180 * 16);
    // The round pill is placed in icon coordinates again, so the move and turn must be undone
    // first.
    p.restore();
    p.setBrush(QColor(90, 160, 230));
    p.drawEllipse(QPointF(35, 35), 7, 7);
}

void drawFlowerPot(Painter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(190, 100, 50));
    p.drawPolygon(QPolygonF({QPointF(13, 30), QPointF(35, 30), QPointF(31, 44), QPointF(17, 44)}));
    pen(p, QColor(40, 130, 40), 2.5);
    p.drawLine(QPointF(24, 30), QPointF(24, 16));
    pen(p, kInk, 1);
    p.setBrush(QColor(240, 120, 170));
    // Five petals, 72 degrees apart, make the full circle. The save and restore in each pass keep
    // the turns from adding up: the third petal stands at 144 degrees, not at 0 + 72 + 144.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(24, 12);
        p.rotate(72 * i);
        p.drawEllipse(QRectF(-3, -10, 6, 9));
        p.restore();
    }
    // The centre is drawn last, hiding the inner ends of the petals, which stop 1 pixel short of
    // the middle.
    p.setBrush(QColor(250, 220, 60));
    p.drawEllipse(QPointF(24, 12), 3.5, 3.5);
}

// The case numbers are the picker order. greyIcon looks a name up with pickerIndex and draws by
// that number, so reordering the cases means reordering the picker names too. An unknown index
// gives a fully transparent picture, not a null one.
QPixmap render(int index)
{
    QImage img(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    Painter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        drawMobile(p);
        break;
    case 1:
        drawLaptop(p);
        break;
    case 2:
        drawCup(p);
        break;
    case 3:
        drawGift(p);
        break;
    case 4:
        drawSofa(p);
        break;
    case 5:
        drawCart(p);
        break;
    case 6:
        drawMusic(p);
        break;
    case 7:
        drawWrite(p);
        break;
    case 8:
        drawAffiliate(p);
        break;
    case 9:
        drawHome(p);
        break;
    case 10:
        drawPerson(p, QColor(60, 120, 220), false);
        break;
    case 11:
        drawWalk(p);
        break;
    case 12:
        drawPlanner(p);
        break;
    case 13:
        drawCard(p);
        break;
    case 14:
        drawTv(p);
        break;
    case 15:
        drawPerson(p, QColor(230, 90, 160), true);
        break;
    case 16:
        drawPills(p);
        break;
    case 17:
        drawFlowerPot(p);
        break;
    default:
        break;
    }
    // The painter has to let go of the image before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(img);
}

QPixmap toGrey(const QPixmap& colour)
{
    // Plain ARGB32 keeps colour apart from alpha. In the premultiplied format no channel may
    // exceed its alpha, which the added 96 would break on clear and half-clear edge pixels.
    QImage img = colour.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Black to white, 0 to 255, is squeezed into 96 to 223. The outline ink (40, 40, 60)
            // has a grey value of 43 and becomes 43 / 2 + 96 = 117. Alpha is kept, so the smooth
            // edges stay.
            const int g = qGray(c) / 2 + 96; // lighter, so a switched-off card looks faded
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

QPixmap colourIcon(int index)
{
    static std::array<QPixmap, ReminderIcons::kCount> cache;
    if (index < 0 || index >= ReminderIcons::kCount)
        return QPixmap();
    QPixmap& pm = cache[static_cast<size_t>(index)];
    // A null pixmap means "not drawn yet". A drawn one is never null, so each icon is painted once
    // and callers get copies that share its pixels.
    if (pm.isNull())
        pm = render(index);
    return pm;
}

QPixmap greyIcon(int index)
{
    static std::array<QPixmap, ReminderIcons::kCount> cache;
    if (index < 0 || index >= ReminderIcons::kCount)
        return QPixmap();
    QPixmap& pm = cache[static_cast<size_t>(index)];
    if (pm.isNull()) {
        // The grey twin of the picker icon of the same name.
        const int picker =
            ReminderIcons::pickerIndex(QLatin1String(ReminderIcons::greyNames()[static_cast<size_t>(index)]));
        // If the name led to an index outside the picker's range, colourIcon would return a null
        // pixmap and so would toGrey; nothing is then kept and the next call looks the name up
        // again.
        pm = toGrey(colourIcon(picker));
    }
    return pm;
}

QPixmap tickPicture()
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    // The adjusted frame runs from 2.5 to 13.5 across and 4.5 to 15.5 down. A 1 wide pen centred
    // on half pixels fills whole ones, columns 2 to 13 and rows 4 to 15, so the frame stays sharp
    // under antialiasing.
    p.drawRect(QRectF(2.5, 4.5, 12, 12).adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(20, 110, 30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick's long stroke ends at the frame's top right corner, poking out to the right, never
    // above the frame: the row over the box belongs to the text above it.
    p.drawPolyline(QPolygonF({QPointF(4.5, 9.5), QPointF(7.5, 12.5), QPointF(14.8, 5.3)}));
    p.end();
    return QPixmap::fromImage(img);
}

// The switch has no default, so a new Button value without a case here yields an empty,
// transparent picture.
QPixmap buttonPicture(Button which)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case Button::New:
        p.setPen(QPen(QColor(30, 130, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Button::Delete:
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Button::Copy:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 8, 10));
        // The second sheet, 4 right and 3 down from the first, is filled white and so hides the
        // overlapped part of it.
        p.drawRect(QRectF(6.5, 5.5, 8, 10));
        break;
    case Button::Paste:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 150, 80));
        // Back to front: board, paper, then the clip, which overlaps the board's top edge at y
        // 3.5.
        p.drawRect(QRectF(2.5, 3.5, 11, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 6.5, 7, 7));
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        break;
    case Button::Help:
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.setBrush(QColor(160, 200, 240));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // The question mark is text in the default font, so its exact shape follows the
        // application's font.
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case Button::Run:
        p.setPen(QPen(QColor(20, 100, 20), 1));
        p.setBrush(QColor(60, 170, 60));
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)}));
        break;
    }
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace ReminderIconArt
