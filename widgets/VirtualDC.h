#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <optional>

class QPaintDevice;
class QWidget;

// A font description as it crosses the surface's interface: Size in points (four decimals),
// Weight 100..900 (400 normal, above 400 counts as bold).
struct StdFontDesc
{
    QString Name;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    qint16 Weight = 400;
    qint16 Charset = 0;
};

// An offscreen drawing surface: a picture of a given pixel size with its own background and
// text colours, background mode and font, built in several steps and then copied out in one
// block so that the viewer never sees a half-drawn picture.
//
// The surface's "device context" is its image (hdc()). Copy targets are paint devices: another
// image, or a window while it paints (inside its paintEvent, the only time a window can be
// drawn on). Copy sources are images. The parent given to Create lends its colours and font
// (a window: its palette and font; anything else: white background, black text, opaque, the
// application font) and is the target of Paint without one; it must outlive the surface, but a
// window parent that goes away is simply dropped.
//
// Colours are 0xBBGGRR; FillArea and the ForeColor and BackColor setters also resolve system
// colours (0x80000000 + n), the other drawing members use the low three bytes as they are.
// On a surface that is not created every member draws nothing and reads give 0 or no font.
class VirtualDC
{
public:
    VirtualDC() = default;
    ~VirtualDC() { Destroy(); }
    VirtualDC(const VirtualDC&) = delete;
    VirtualDC& operator=(const VirtualDC&) = delete;

    bool IsCreated() const { return m_created; }
    // Builds the surface, destroying an existing one first. Its pixels start black; a size of 0
    // gives a created surface without pixels.
    QImage* Create(QPaintDevice* hParentDC, qint32 PixelWidth, qint32 PixelHeight);
    // Releases the picture and the font; a second call does nothing. The remembered area stays.
    void Destroy();
    // The surface's image, nullptr while not created.
    QImage* hdc() { return IsCreated() ? &m_image : nullptr; }
    const QImage* hdc() const { return IsCreated() ? &m_image : nullptr; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }

    // Fills the whole surface with the background colour.
    void Cls();
    // Fills LeftX..rightX - 1, TopY..bottomY - 1.
    void FillArea(qint32 LeftX, qint32 TopY, qint32 rightX, qint32 bottomY, quint32 RGBColor);
    // Copies TargetWidth x TargetHeight pixels from (OffsetX, OffsetY) to (x, y) of TargetDC;
    // nullptr means the parent, a negative width or height the surface's.
    void Paint(QPaintDevice* TargetDC, qint32 x, qint32 y, qint32 TargetWidth = -1, qint32 TargetHeight = -1,
               qint32 OffsetX = 0, qint32 OffsetY = 0);
    // Draws Text into the rectangle with DrawText format flags: DT_CENTER 1, DT_RIGHT 2,
    // DT_VCENTER 4, DT_BOTTOM 8, DT_WORDBREAK 0x10, DT_SINGLELINE 0x20, DT_NOPREFIX 0x800
    // (without it "&x" underlines x and "&&" shows "&").
    void PrintText(const QString& Text, qint32 LeftX, qint32 TopY, qint32 rightX, qint32 bottomY,
                   qint32 dtFlags);
    // The cell height of the current font in pixels; 0 when not created.
    qint32 FontHeight() const;

    std::optional<StdFontDesc> Font() const;
    // Makes a font of the description: points rounded halves to even, then
    // cell height = points * 96 / 72 pixels (8.25 points -> 8 -> 11 pixels).
    void setFont(const StdFontDesc& NewFont);
    // The attribute members change the surface's font in place.
    void SetFontAttributes(bool Bold, bool Italic, bool Strikethru, bool Underline);
    bool FontBold() const;
    void setFontBold(bool NewValue);
    bool FontItalic() const;
    void setFontItalic(bool NewValue);
    bool FontUnderline() const;
    void setFontUnderline(bool NewValue);
    bool FontStrikethru() const;
    void setFontStrikethru(bool NewValue);

    quint32 ForeColor() const { return IsCreated() ? m_textColor : 0; }
    void setForeColor(quint32 NewValue);
    quint32 BackColor() const { return IsCreated() ? m_bkColor : 0; }
    void setBackColor(quint32 NewValue);
    // Written 0 transparent, 1 opaque; read as the raw mode, 1 transparent, 2 opaque.
    qint32 BackStyle() const { return IsCreated() ? m_bkMode : 0; }
    void setBackStyle(qint32 NewValue);

    // A 1-pixel line without its end pixel.
    void DRAWLine(qint32 X1, qint32 Y1, qint32 x2, qint32 Y2, quint32 rgbCol);
    // A filled rectangle X1..x2 - 1, Y1..Y2 - 1 (outline and fill in one colour).
    void DrawRect(qint32 X1, qint32 Y1, qint32 x2, qint32 Y2, quint32 rgbCol);
    void DrawPoint(qint32 x, qint32 y, quint32 rgbCol);

    // Copies the whole surface to (0, 0) of DestHDC and remembers the area.
    void CopyEntireAreaToHDC(QPaintDevice* DestHDC);
    // Copies a block of SourceHDC into the surface; not remembered.
    void CopyAreaFromHDC(const QImage* SourceHDC, qint32 SrcX, qint32 SrcY, qint32 DestX, qint32 DestY,
                         qint32 SrcWitdh, qint32 SrcHeight);
    // Copies a block of the surface to DestHDC and remembers the area.
    void CopyAreaToHDC(QPaintDevice* DestHDC, qint32 DestX, qint32 DestY, qint32 SrcX, qint32 SrcY,
                       qint32 SrcWitdh, qint32 SrcHeight);
    // The last remembered copy again, into DestHDC; nothing before the first.
    void CopyLastArea(QPaintDevice* DestHDC);
    // Copies a picture into the surface pixel by pixel from (0, 0), its alpha ignored; pixels
    // beyond the surface are dropped and the surface keeps its size.
    void LoadPicture(const QImage& picColor);

    // The DrawText flags PrintText understands.
    static constexpr qint32 DT_CENTER = 0x1;
    static constexpr qint32 DT_RIGHT = 0x2;
    static constexpr qint32 DT_VCENTER = 0x4;
    static constexpr qint32 DT_BOTTOM = 0x8;
    static constexpr qint32 DT_WORDBREAK = 0x10;
    static constexpr qint32 DT_SINGLELINE = 0x20;
    static constexpr qint32 DT_NOPREFIX = 0x800;

private:
    struct Area
    {
        qint32 SrcX, SrcY, DestX, DestY, Width, Height;
    };

    // Copies a block of the surface onto any paint device (clipped to the surface).
    void blitTo(QPaintDevice* dest, qint32 DestX, qint32 DestY, qint32 SrcX, qint32 SrcY, qint32 w,
                qint32 h) const;
    void setPixelChecked(qint32 x, qint32 y, QRgb rgb);
    // The description of the current font, without the created check.
    StdFontDesc describeFont() const;

    bool m_created = false;
    QImage m_image;
    qint32 m_width = 0;
    qint32 m_height = 0;
    QPaintDevice* m_parent = nullptr;
    QPointer<QWidget> m_parentWidget; // set when the parent is a window, to notice it going away
    bool m_parentIsWidget = false;
    quint32 m_bkColor = 0xFFFFFF;
    quint32 m_textColor = 0;
    qint32 m_bkMode = 2;
    // The current font, kept as a description so that no font engine outlives the application
    // when a surface is a global: a QFont is made from it whenever text is drawn or measured.
    QFont makeFont() const;
    QString m_fontFamily;
    qint32 m_fontPixelSize = 0; // 0: QFont's default size for the family
    qint32 m_fontWeight = 400;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    bool m_fontStrikeOut = false;
    qint32 m_cellHeight = 0; // the cell height the font was made for
    qint16 m_charset = 0;
    std::optional<Area> m_lastArea;
};
