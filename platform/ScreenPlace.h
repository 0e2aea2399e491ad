#pragma once

#include <QList>
#include <QRect>

namespace platform {

// How much of a window's width a screen must show for the window to count as reachable there.
constexpr int kReachableWidth = 40;

// Where a window whose outer rectangle is `place` can be reached: `place` itself while one of
// `screens` shows its grip whole in height and at least kReachableWidth pixels of its width (all
// of it when it is narrower); otherwise insidePlace(place, screens). The grip is the window's top
// `gripHeight` pixels (a framed window's title bar), or all of it when gripHeight is 0 (a
// frameless window). No screens leave the place as it is.
QRect reachablePlace(const QRect& place, const QList<QRect>& screens, int gripHeight = 0);

// The nearest place wholly inside the screen nearest to `place`, the one that shows most of it
// among those it touches (its left and top edge kept inside when the window is larger than the
// screen). A window already wholly inside a screen stays; no screens leave it as it is.
QRect insidePlace(const QRect& place, const QList<QRect>& screens);

// The two rules above over the part of each screen that its panels leave (the installed
// Screens service's availableGeometries): where every window of ours is kept, at start-up and
// whenever the screens or their panels change. A panel is taken to stand above our windows.
QRect reachableOnScreens(const QRect& place, int gripHeight = 0);
QRect insideScreens(const QRect& place);

} // namespace platform
