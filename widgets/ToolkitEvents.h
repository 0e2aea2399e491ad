#pragma once

#include <Qt>
#include <QtGlobal>

// Mouse buttons and modifier keys in the numbers the windows' mouse handlers take:
// buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
namespace ToolkitEvents {

qint16 vbButton(Qt::MouseButton b);
qint16 vbButtons(Qt::MouseButtons bs);
qint16 vbShift(Qt::KeyboardModifiers m);

} // namespace ToolkitEvents
