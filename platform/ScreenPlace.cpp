/*
 * Moves a window that can't be reached back onto a screen, keeping its size. The grip is tested
 * first, and one screen that shows enough of it leaves the place untouched; otherwise the nearest
 * screen is picked and the window shifted into it. The last two functions pass in the installed
 * Screens service's free areas, so that service must be installed before they are called.
 */
#include "platform/ScreenPlace.h"

#include "platform/Services.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The distance between two rectangles along one axis; 0 where they overlap.
qint64 gap(int aStart, int aLength, int bStart, int bLength)
{
    // Widened before adding, as a start near the int limit would overflow.
    const qint64 aEnd = qint64(aStart) + aLength;
    const qint64 bEnd = qint64(bStart) + bLength;
    if (aEnd <= bStart)
        return bStart - aEnd;
    if (bEnd <= aStart)
        return aStart - bEnd;
    return 0;
}

bool shows(const QRect& screen, const QRect& grip)
{
    const QRect seen = screen.intersected(grip);
    // Screens are judged singly: a wide grip showing 30 pixels on each of two fails on both.
    return !seen.isEmpty() && seen.height() == grip.height() &&
           seen.width() >= std::min(kReachableWidth, grip.width());
}

int clampInto(int start, int length, int areaStart, int areaLength)
{
    // The outer max lets the start edge win when the window is too long: length 1200 in an area 0
    // to 1000 gives min(start, -200), then 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QRect reachablePlace(const QRect& place, const QList<QRect>& screens, int gripHeight)
{
    QRect grip = place;
    if (gripHeight > 0 && gripHeight < place.height())
        grip.setHeight(gripHeight);
    for (const QRect& screen : screens) {
        if (!screen.isEmpty() && shows(screen, grip))
            return place;
    }
    return insidePlace(place, screens);
}

QRect insidePlace(const QRect& place, const QList<QRect>& screens)
{
    const QRect* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    qint64 bestOverlap = -1;
    for (const QRect& screen : screens) {
        if (screen.isEmpty())
            continue;
        const qint64 dx = gap(place.x(), place.width(), screen.x(), screen.width());
        const qint64 dy = gap(place.y(), place.height(), screen.y(), screen.height());
        const qint64 distance = dx * dx + dy * dy;
        // Of two screens the window touches, the one that shows more of it.
        const QRect seen = screen.intersected(place);
        const qint64 overlap = seen.isEmpty() ? 0 : qint64(seen.width()) * seen.height();
        // On a full tie the earlier screen in the list stays.
        if (distance < best || (distance == best && overlap > bestOverlap)) {
            best = distance;
            bestOverlap = overlap;
            nearest = &screen;
        }
    }
    if (!nearest)
        return place;
    return QRect(clampInto(place.x(), place.width(), nearest->x(), nearest->width()),
                 clampInto(place.y(), place.height(), nearest->y(), nearest->height()), place.width(),
                 place.height());
}

QRect reachableOnScreens(const QRect& place, int gripHeight)
{
    return reachablePlace(place, services().screens->availableGeometries(), gripHeight);
}

QRect insideScreens(const QRect& place)
{
    return insidePlace(place, services().screens->availableGeometries());
}

} // namespace platform
