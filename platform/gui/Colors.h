#pragma once

#include <QColor>
#include <QtGlobal>

class QWidget;

namespace platform {

// A colour reference 0xBBGGRR (red in the low byte). A value with the top bit set,
// 0x80000000 + n, names system colour n and is taken from the application palette.
QColor colorFromRef(quint32 ref);

// The reverse for plain colours: 0xBBGGRR of `c`.
quint32 refFromColor(const QColor& c);

// Gives the window `w` the back colour `c`, filled behind its children.
void fillBackground(QWidget* w, const QColor& c);

} // namespace platform
