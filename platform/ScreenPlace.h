#pragma once

#include <QList>
#include <QRect>

namespace platform {

// How much of a window's width a screen must show for the window to count as reachable there.
constexpr int kReachableWidth = 40;

// Where a window at `place` can be reached: `place` itself while one of `screens` shows its whole
// height and at least kReachableWidth pixels of its width (all of it when it is narrower);
// otherwise the nearest place wholly inside the nearest screen (its left and top edge kept inside
// when the window is larger than the screen). No screens leave the place as it is.
QRect reachablePlace(const QRect& place, const QList<QRect>& screens);

} // namespace platform
