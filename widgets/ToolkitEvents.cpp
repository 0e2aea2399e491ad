/*
 * Maps Qt's buttons and modifier keys to small bit values; the functions that take a set combine
 * one bit for each recognised member, and others add nothing.
 */
#include "widgets/ToolkitEvents.h"

namespace ToolkitEvents {

qint16 vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

qint16 vbButtons(Qt::MouseButtons bs)
{
    // Left and middle held together give 1 | 4 = 5.
    qint16 r = 0;
    if (bs & Qt::LeftButton)
        r |= 1;
    if (bs & Qt::RightButton)
        r |= 2;
    if (bs & Qt::MiddleButton)
        r |= 4;
    return r;
}

qint16 vbShift(Qt::KeyboardModifiers m)
{
    qint16 r = 0;
    if (m & Qt::ShiftModifier)
        r |= 1;
    if (m & Qt::ControlModifier)
        r |= 2;
    if (m & Qt::AltModifier)
        r |= 4;
    return r;
}

} // namespace ToolkitEvents
