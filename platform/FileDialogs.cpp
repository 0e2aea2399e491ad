/*
 * Centres in floating point and rounds once per axis: width 100 over 101 gives 0.5, so 0.
 */
#include "platform/FileDialogs.h"

#include "platform/Geometry.h"

namespace platform {

QPoint centredTopLeft(const QRect& over, const QSize& size)
{
    return QPoint(roundHalfEven(over.width() / 2.0 + over.left() - size.width() / 2.0),
                  roundHalfEven(over.height() / 2.0 + over.top() - size.height() / 2.0));
}

} // namespace platform
