/*
 * Filters one container's events and turns each press and release that reaches it into a call on
 * the check group, which ignores buttons other than the left.
 */
#include "widgets/ContainerMouse.h"

#include "widgets/DrawnCheckBox.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

ContainerMouse::ContainerMouse(QWidget* container, DrawnCheckGroup* group)
    : QObject(container), m_container(container), m_group(group)
{
    container->installEventFilter(this);
}

bool ContainerMouse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_container)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress)
        m_group->mouseDown(e->button(), p);
    else
        m_group->mouseUp(e->button(), p);
    e->accept();
    // Returning true stops delivery here, so the container's own mouse handlers do not run for it.
    return true;
}
