#include "widgets/WheelArrows.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

WheelArrows::WheelArrows(QWidget* list, QScrollBar* bar) : QObject(list), m_bar(bar)
{
    list->installEventFilter(this);
}

bool WheelArrows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !m_bar || m_bar->isHidden())
        return QObject::eventFilter(watched, event);
    // A wheel the bar itself left (at its end) arrives here too; sent again it moves nothing.
    // The bar's own handling keeps what a turn leaves short of a step for the next one, and an
    // event sent from here goes no further up.
    if (m_bar->isEnabled())
        QCoreApplication::sendEvent(m_bar, event);
    event->accept();
    return true;
}
