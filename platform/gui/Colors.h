#pragma once

#include <QColor>
#include <QtGlobal>

namespace platform {

// A colour reference 0xBBGGRR (red in the low byte). A value with the top bit set,
// 0x80000000 + n, names system colour n and is taken from the application palette.
QColor colorFromRef(quint32 ref);

// The reverse for plain colours: 0xBBGGRR of `c`.
quint32 refFromColor(const QColor& c);

} // namespace platform
