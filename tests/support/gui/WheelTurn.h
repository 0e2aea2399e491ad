#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

// A wheel turn of `delta` (eighths of a degree, 120 a notch) at `pos` of `w`, as the window
// system delivers it: to `w`, and from there to its parents while none takes it.
inline void turnWheel(QWidget* w, const QPoint& pos, int delta,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

} // namespace testsupport
