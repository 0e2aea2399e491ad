/*
 * Draws into an image held in memory and copies blocks of it to other paint devices. Create comes
 * first: it sets the size, takes colours and font from the parent and turns on the created flag
 * the drawing members test. Fills, text and block copies use a short-lived QPainter, while lines
 * and points write pixels directly. Font changes end in setFont, which stores plain fields that
 * makeFont turns into a QFont for each text draw. Copies out share blitTo, and two of them
 * remember their area for CopyLastArea.
 */
#include "widgets/VirtualDC.h"

#include "platform/Geometry.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using platform::roundHalfEven;

// Dots per inch of every surface: the pixel size of a point never depends on the screen.
constexpr int kLogPixelsY = 96;

// The mask drops the top byte, so a system colour must go through translated() first or its index
// would be taken for a colour.
QColor toColor(quint32 ref)
{
    return platform::colorFromRef(ref & 0xFFFFFFu);
}

// Yields a plain colour value, so what is stored or passed on no longer depends on the system
// colour table.
quint32 translated(quint32 ref)
{
    return platform::refFromColor(platform::colorFromRef(ref));
}

// QColor::rgb() sets alpha to 255.
QRgb toRgb(quint32 ref)
{
    return toColor(ref).rgb();
}

// a * b / c rounded to the nearest whole number, halves away from zero.
qint32 mulDiv(qint32 a, qint32 b, qint32 c)
{
    // In double, since the product could overflow 32 bits. 8 * 96 / 72 = 10.67 gives 11.
    const double v = double(a) * b / c;
    return qint32(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Intersects a block of w x h at (sx, sy) of a source of the given size with the source, moving
// the destination point along. False when nothing is left.
bool clipSource(const QSize& source, qint32& sx, qint32& sy, qint32& dx, qint32& dy, qint32& w, qint32& h)
{
    // With sx = -3, dx = 10, w = 20 the block becomes sx = 0, dx = 13, w = 17: the three columns
    // left of the source are skipped and the rest lands where it would have anyway.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, source.width() - sx);
    h = std::min(h, source.height() - sy);
    return w > 0 && h > 0;
}

// Where flags compete, DT_CENTER wins over DT_RIGHT and DT_VCENTER over DT_BOTTOM; with none set
// the text goes left and top.
int qtTextFlags(qint32 dt)
{
    int flags = 0;
    if (dt & VirtualDC::DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (dt & VirtualDC::DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (dt & VirtualDC::DT_VCENTER)
        flags |= Qt::AlignVCenter;
    else if (dt & VirtualDC::DT_BOTTOM)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (dt & VirtualDC::DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (dt & VirtualDC::DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    // The sense is inverted: Qt has to be asked for the prefix handling that DrawText does unless
    // told not to.
    if (!(dt & VirtualDC::DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

} // namespace

// The returned pointer is to the member image, so it keeps its address when the surface is created
// again, but the size and pixels behind it change.
QImage* VirtualDC::Create(QPaintDevice* hParentDC, qint32 PixelWidth, qint32 PixelHeight)
{
    if (IsCreated())
        Destroy();
    m_parent = hParentDC;
    m_parentWidget = nullptr;
    m_parentIsWidget = false;
    m_width = PixelWidth;
    m_height = PixelHeight;
    // A zero or negative size gives a null image while the surface still counts as created, so
    // members that open a painter on it test isNull() as well.
    m_image = QImage(std::max(PixelWidth, 0), std::max(PixelHeight, 0), QImage::Format_RGB32);
    if (!m_image.isNull())
        m_image.fill(Qt::black);
    // Has to be set before setFont below, which does nothing on a surface that is not created.
    m_created = true;
    // 256-colour palettes have no counterpart: every surface is true colour.

    m_bkColor = 0xFFFFFF;
    m_textColor = 0;
    m_bkMode = 2;
    QFont parentFont = QGuiApplication::font();
    if (QWidget* w = dynamic_cast<QWidget*>(hParentDC)) {
        m_parentWidget = w;
        m_parentIsWidget = true;
        m_bkColor = platform::refFromColor(w->palette().color(w->backgroundRole()));
        m_textColor = platform::refFromColor(w->palette().color(w->foregroundRole()));
        parentFont = w->font();
    }
    // The parent's font goes through the font setter, as a copy of its description.
    StdFontDesc d;
    d.Name = parentFont.family();
    // Pixels to points: a height of 15 gives 11.25, which setFont rounds to 11 points and turns
    // back into 15 pixels.
    d.Size = std::round(double(QFontMetrics(parentFont).height()) / kLogPixelsY * 72 * 10000) / 10000;
    d.Weight = qint16(parentFont.weight());
    d.Bold = d.Weight > 400;
    d.Italic = parentFont.italic();
    d.Underline = parentFont.underline();
    d.Strikethrough = parentFont.strikeOut();
    m_fontFamily = d.Name;
    m_fontPixelSize = 0;
    m_cellHeight = 0;
    m_charset = 0;
    setFont(d);
    return &m_image;
}

// Size, colours and font fields keep their old values. The colour and font readers hide them
// behind the created check, Width() and Height() do not.
void VirtualDC::Destroy()
{
    if (!IsCreated())
        return;
    m_image = QImage();
    m_created = false;
    m_parent = nullptr;
    m_parentWidget = nullptr;
    m_parentIsWidget = false;
}

void VirtualDC::Cls()
{
    FillArea(0, 0, m_width, m_height, m_bkColor);
}

// Unlike DrawRect, corners in the wrong order are not swapped; such a rectangle draws nothing.
void VirtualDC::FillArea(qint32 LeftX, qint32 TopY, qint32 rightX, qint32 bottomY, quint32 RGBColor)
{
    if (!IsCreated() || m_image.isNull() || rightX <= LeftX || bottomY <= TopY)
        return;
    QPainter p(&m_image);
    p.fillRect(QRect(LeftX, TopY, rightX - LeftX, bottomY - TopY), toColor(translated(RGBColor)));
}

void VirtualDC::Paint(QPaintDevice* TargetDC, qint32 x, qint32 y, qint32 TargetWidth, qint32 TargetHeight,
                      qint32 OffsetX, qint32 OffsetY)
{
    if (!IsCreated())
        return;
    // m_parent is a raw pointer and would dangle after its window is destroyed; the QPointer
    // beside it tells.
    if (!TargetDC) {
        // A window parent that has gone away takes its place as a target with it.
        if (m_parentIsWidget && !m_parentWidget)
            return;
        TargetDC = m_parent;
    }
    // The full size is passed even with an offset. On a surface 100 wide, OffsetX = 10 asks for
    // 100 columns and blitTo cuts them to 90.
    blitTo(TargetDC, x, y, OffsetX, OffsetY, TargetWidth < 0 ? m_width : TargetWidth,
           TargetHeight < 0 ? m_height : TargetHeight);
}

void VirtualDC::PrintText(const QString& Text, qint32 LeftX, qint32 TopY, qint32 rightX, qint32 bottomY,
                          qint32 dtFlags)
{
    if (!IsCreated() || m_image.isNull())
        return;
    QPainter p(&m_image);
    p.setFont(makeFont());
    p.setPen(toColor(m_textColor));
    // Mode 2 fills behind the text with the background colour; otherwise the painter's default
    // leaves the picture visible between the letters.
    if (m_bkMode == 2) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(toColor(m_bkColor));
    }
    p.drawText(QRect(LeftX, TopY, rightX - LeftX, bottomY - TopY), qtTextFlags(dtFlags), Text);
}

// The height asked for in setFont, not one measured from the face.
qint32 VirtualDC::FontHeight() const
{
    if (!IsCreated())
        return 0;
    return m_cellHeight;
}

QFont VirtualDC::makeFont() const
{
    QFont f(m_fontFamily);
    if (m_fontPixelSize > 0)
        f.setPixelSize(m_fontPixelSize);
    f.setWeight(QFont::Weight(m_fontWeight));
    f.setItalic(m_fontItalic);
    f.setUnderline(m_fontUnderline);
    f.setStrikeOut(m_fontStrikeOut);
    return f;
}

// Size is worked back from the cell height, so a font set at 8 points reads 8.25 (11 pixels).
// Passing that to setFont rounds to 8 and gives 11 pixels again, so repeated attribute changes do
// not drift.
StdFontDesc VirtualDC::describeFont() const
{
    StdFontDesc d;
    d.Name = m_fontFamily;
    d.Size = std::round(double(m_cellHeight) / kLogPixelsY * 72 * 10000) / 10000;
    d.Weight = qint16(m_fontWeight);
    d.Bold = m_fontWeight > 400;
    d.Italic = m_fontItalic;
    d.Underline = m_fontUnderline;
    d.Strikethrough = m_fontStrikeOut;
    d.Charset = m_charset;
    return d;
}

std::optional<StdFontDesc> VirtualDC::Font() const
{
    if (!IsCreated())
        return std::nullopt;
    return describeFont();
}

void VirtualDC::setFont(const StdFontDesc& NewFont)
{
    if (!IsCreated())
        return;
    const qint32 cell = mulDiv(roundHalfEven(NewFont.Size), kLogPixelsY, 72);
    const QString family = widgets::mappedFace(NewFont.Name.left(31));
    // A positive Weight wins over Bold, which counts only when Weight is 0 or less. A description
    // with Bold set and the default Weight of 400 therefore comes out normal.
    const int weight =
        std::clamp(int(NewFont.Weight > 0 ? NewFont.Weight : (NewFont.Bold ? 700 : 400)), 1, 1000);
    int pixelSize = 0;
    if (cell > 0) {
        // The size asked for is the whole cell height; Qt sizes a font by its em, so scale by
        // the face's own ratio of the two.
        QFont probe(family);
        probe.setWeight(QFont::Weight(weight));
        probe.setPixelSize(100);
        const int probeHeight = QFontMetrics(probe).height();
        // If the probe is 120 high at 100 pixels, a cell of 18 needs a pixel size of 18 * 100 /
        // 120 = 15.
        pixelSize = std::max(1, probeHeight > 0 ? roundHalfEven(cell * 100.0 / probeHeight) : cell);
    }
    m_fontFamily = family;
    m_fontPixelSize = pixelSize;
    m_fontWeight = weight;
    m_fontItalic = NewFont.Italic;
    m_fontUnderline = NewFont.Underline;
    m_fontStrikeOut = NewFont.Strikethrough;
    m_cellHeight = std::max(cell, 0);
    m_charset = NewFont.Charset;
}

void VirtualDC::SetFontAttributes(bool Bold, bool Italic, bool Strikethru, bool Underline)
{
    if (!IsCreated())
        return;
    StdFontDesc d = describeFont();
    d.Bold = Bold;
    // Weight must change along with Bold, because setFont looks at Weight first.
    d.Weight = qint16(Bold ? 700 : 400);
    d.Italic = Italic;
    d.Strikethrough = Strikethru;
    d.Underline = Underline;
    setFont(d);
}

bool VirtualDC::FontBold() const
{
    return IsCreated() && describeFont().Bold;
}

void VirtualDC::setFontBold(bool NewValue)
{
    if (!IsCreated())
        return;
    const StdFontDesc d = describeFont();
    SetFontAttributes(NewValue, d.Italic, d.Strikethrough, d.Underline);
}

bool VirtualDC::FontItalic() const
{
    return IsCreated() && m_fontItalic;
}

// Goes through SetFontAttributes, which knows just two weights: a font of weight 600 becomes 700
// and one of 300 becomes 400, as with the underline and strikethrough setters.
void VirtualDC::setFontItalic(bool NewValue)
{
    if (!IsCreated())
        return;
    const StdFontDesc d = describeFont();
    SetFontAttributes(d.Bold, NewValue, d.Strikethrough, d.Underline);
}

bool VirtualDC::FontUnderline() const
{
    return IsCreated() && m_fontUnderline;
}

void VirtualDC::setFontUnderline(bool NewValue)
{
    if (!IsCreated())
        return;
    const StdFontDesc d = describeFont();
    SetFontAttributes(d.Bold, d.Italic, d.Strikethrough, NewValue);
}

bool VirtualDC::FontStrikethru() const
{
    return IsCreated() && m_fontStrikeOut;
}

void VirtualDC::setFontStrikethru(bool NewValue)
{
    if (!IsCreated())
        return;
    const StdFontDesc d = describeFont();
    SetFontAttributes(d.Bold, d.Italic, NewValue, d.Underline);
}

// A system colour is resolved now, once; a later change of the system colours does not reach the
// stored value.
void VirtualDC::setForeColor(quint32 NewValue)
{
    if (IsCreated())
        m_textColor = translated(NewValue);
}

void VirtualDC::setBackColor(quint32 NewValue)
{
    if (IsCreated())
        m_bkColor = translated(NewValue);
}

void VirtualDC::setBackStyle(qint32 NewValue)
{
    // Only the two modes the platform knows are taken.
    if (IsCreated() && (NewValue == 0 || NewValue == 1))
        m_bkMode = NewValue + 1;
}

// A null image has no valid position, so callers need not test for one.
void VirtualDC::setPixelChecked(qint32 x, qint32 y, QRgb rgb)
{
    if (m_image.valid(x, y))
        m_image.setPixel(x, y, rgb);
}

void VirtualDC::DRAWLine(qint32 X1, qint32 Y1, qint32 x2, qint32 Y2, quint32 rgbCol)
{
    if (!IsCreated())
        return;
    const QRgb rgb = toRgb(rgbCol);
    // Bresenham from the first point towards the second, which is left out.
    const qint32 dx = std::abs(x2 - X1), dy = -std::abs(Y2 - Y1);
    const qint32 sx = X1 < x2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
    qint32 err = dx + dy, x = X1, y = Y1;
    // From (0, 0) to (3, 1) this sets (0, 0), (1, 0) and (2, 1). Equal end points draw nothing.
    while (x != x2 || y != Y2) {
        setPixelChecked(x, y, rgb);
        // Taken once before both tests, since the first may change err; when both hold, the step
        // is diagonal.
        const qint32 e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void VirtualDC::DrawRect(qint32 X1, qint32 Y1, qint32 x2, qint32 Y2, quint32 rgbCol)
{
    if (!IsCreated() || m_image.isNull())
        return;
    // The corners may come in any order. QRect includes its bottom right corner, hence the -1: (2,
    // 2) to (5, 4) fills columns 2 to 4 and rows 2 to 3.
    const QRect r =
        QRect(QPoint(std::min(X1, x2), std::min(Y1, Y2)), QPoint(std::max(X1, x2), std::max(Y1, Y2)))
            .adjusted(0, 0, -1, -1);
    if (r.isEmpty())
        return;
    QPainter p(&m_image);
    p.fillRect(r, toColor(rgbCol));
}

void VirtualDC::DrawPoint(qint32 x, qint32 y, quint32 rgbCol)
{
    if (IsCreated())
        setPixelChecked(x, y, toRgb(rgbCol));
}

void VirtualDC::blitTo(QPaintDevice* dest, qint32 DestX, qint32 DestY, qint32 SrcX, qint32 SrcY, qint32 w,
                       qint32 h) const
{
    if (!dest || m_image.isNull() || !clipSource(m_image.size(), SrcX, SrcY, DestX, DestY, w, h))
        return;
    // A copy within the surface reads from a snapshot, so that overlapping blocks come out whole.
    const QImage source = dest == &m_image ? m_image.copy() : m_image;
    QPainter p(dest);
    // Painting may fail to start, for instance on a window outside its paintEvent; the copy is
    // then dropped.
    if (!p.isActive())
        return;
    // Replaces the target's pixels instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(DestX, DestY), source, QRect(SrcX, SrcY, w, h));
}

void VirtualDC::CopyEntireAreaToHDC(QPaintDevice* DestHDC)
{
    if (!IsCreated())
        return;
    m_lastArea = Area{0, 0, 0, 0, m_width, m_height};
    blitTo(DestHDC, 0, 0, 0, 0, m_width, m_height);
}

void VirtualDC::CopyAreaFromHDC(const QImage* SourceHDC, qint32 SrcX, qint32 SrcY, qint32 DestX, qint32 DestY,
                                qint32 SrcWitdh, qint32 SrcHeight)
{
    if (!IsCreated() || !SourceHDC || SourceHDC->isNull() || m_image.isNull() ||
        !clipSource(SourceHDC->size(), SrcX, SrcY, DestX, DestY, SrcWitdh, SrcHeight))
        return;
    const QImage source = SourceHDC == &m_image ? m_image.copy() : *SourceHDC;
    QPainter p(&m_image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(DestX, DestY), source, QRect(SrcX, SrcY, SrcWitdh, SrcHeight));
}

void VirtualDC::CopyAreaToHDC(QPaintDevice* DestHDC, qint32 DestX, qint32 DestY, qint32 SrcX, qint32 SrcY,
                              qint32 SrcWitdh, qint32 SrcHeight)
{
    if (!IsCreated())
        return;
    // Stored as asked, before clipping and even if the copy then fails, so CopyLastArea clips it
    // afresh against the surface's size at that time.
    m_lastArea = Area{SrcX, SrcY, DestX, DestY, SrcWitdh, SrcHeight};
    blitTo(DestHDC, DestX, DestY, SrcX, SrcY, SrcWitdh, SrcHeight);
}

void VirtualDC::CopyLastArea(QPaintDevice* DestHDC)
{
    if (!IsCreated() || !m_lastArea)
        return;
    const Area& a = *m_lastArea;
    blitTo(DestHDC, a.DestX, a.DestY, a.SrcX, a.SrcY, a.Width, a.Height);
}

void VirtualDC::LoadPicture(const QImage& picColor)
{
    if (!IsCreated() || picColor.isNull())
        return;
    // A surface without pixels gives 0 here and the loops do not run.
    const int w = std::min(picColor.width(), m_image.width());
    const int h = std::min(picColor.height(), m_image.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m_image.setPixel(x, y, 0xFF000000u | (picColor.pixel(x, y) & 0x00FFFFFFu));
}
