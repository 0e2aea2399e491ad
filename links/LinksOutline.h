#pragma once

#include "links/LinkRecord.h"

#include <QPoint>
#include <QtGlobal>

#include <vector>

// Where the links editor draws its outline and how it lays out its window, without widgets.
// All places are pixels inside the list picture or the window's client area.
namespace LinksOutline {

enum class Icon { Web, Program, Document, Folder };

// The picture of a link: web addresses, programs, everything else a document.
Icon GetLinkIcon(const LinkRecord& entry, bool StripPrefix);

constexpr quint32 LinkCaptionColor = 0x000000;
constexpr quint32 CategoryColorA = 0xC00000;
constexpr quint32 CategoryColorB = 0x707000;
constexpr quint32 RuleColor = 0xDCC7B4;
constexpr quint32 BarBorderColor = 0xAF927C;
constexpr quint32 BarFillColor = 0xEAE3E3;
constexpr quint32 SelectedCaptionBack = 0xECE9E1;
constexpr quint32 HoverFill = 0xE0FAFA;
constexpr quint32 HoverBorder = 0xE0E0E0;
constexpr quint32 PressedFill = 0xDFD2D0;
constexpr int IconSize = 16;
constexpr int HoverBarHeight = 21;
constexpr int BarHeight = 17;

struct Row
{
    int index = 0; // entry of the list
    bool category = false;
    Icon icon = Icon::Document;
    QPoint iconPos;
    QPoint captionPos;
    quint32 captionColor = LinkCaptionColor;
    // Link rows: the rule from (ruleLeft, ruleY) to the list's width + 10. Category rows: the bar
    // at barLeft, 17 high at iconPos.y(), as wide as the list less barLeft and 4.
    int ruleLeft = 0;
    int ruleY = 0;
    int barLeft = 0;
};

// The rows of the list up to its end marker.
std::vector<Row> rows(const LinkArray& list);
// The list picture's height: the last icon's bottom + 5; `emptyHeight` for an empty list.
int listHeight(const std::vector<Row>& rows, int emptyHeight);
// The row a pointer at `p` hovers: the last whose caption holds p.y() strictly inside
// (captionPos.y(), captionPos.y() + captionHeight) and whose icon lies strictly left of p.x();
// -1 when none.
int hoverRow(const std::vector<Row>& rows, const QPoint& p, int captionHeight);

// The scroll bar for a frame of `frameHeight` over a list of `listHeight`: disabled (and the
// list back at the top) when the frame is taller, else enabled up to listHeight - frameHeight + 4.
struct ScrollRange
{
    bool enabled = false;
    int maximum = 0;
};
ScrollRange scrollRange(int frameHeight, int listHeight);

// The header band's gradient: n + 1 greys from 240 towards 255, single precision, halves to even.
std::vector<int> headerGradient(int n);

// The window's layout for a client area of W x H; `valid` is false below 450 x 100.
struct Layout
{
    bool valid = false;
    int headerWidth = 0;  // Shape1
    int saveLeft = 0;     // wbButton10
    int panelWidth = 260; // Picture3
    int panelLeft = 0;
    int listFrameWidth = 0; // Picture1
    int listFrameHeight = 0;
};
Layout layoutFor(int W, int H);

// The resize grips: 0 none, 1 bottom edge, 2 right edge, 3 the corner.
int gripAt(const QPoint& p, int W, int H);

} // namespace LinksOutline
