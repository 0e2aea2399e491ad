#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <cmath>

namespace platform {

// Twips per pixel on both axes (96 dots per inch).
constexpr int kTwipsPerPixel = 15;

// A fraction made whole: to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

inline int twipsToPixels(double twips)
{
    return roundHalfEven(twips / kTwipsPerPixel);
}

inline int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A window's rectangle on the screen in whole pixels, as the pointer tests compare it: right and
// bottom are left + width and top + height, and count as inside.
struct Rect32
{
    qint32 Left = 0;
    qint32 Right = 0;
    qint32 Top = 0;
    qint32 Bottom = 0;
};

// Whether (x, y) lies in the rectangle from (left, top) to (right, bottom), edges included.
inline bool pointInRect(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The same for a window rectangle: its far edges (x + width, y + height) count as inside,
// as in the window-rectangle tests of the toolbar and menus.
inline bool pointInWindowRect(const QPoint& p, const QRect& r)
{
    return pointInRect(p.x(), p.y(), r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

} // namespace platform
