#pragma once

#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Mouse presses and releases at a window's pixels, delivered as the window system would: the
// press to the topmost visible child under the point that does not let mouse events through
// (the window itself when there is none), from where an ignored event goes on to the parents;
// the release to the widget that took the press, wherever the pointer is by then.
class WindowMouse
{
public:
    explicit WindowMouse(QWidget* window) : m_window(window) {}

    void press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* target = m_window->childAt(p);
        m_grabber = target ? target : m_window.data();
        QTest::mousePress(m_grabber, button, Qt::NoModifier, m_grabber->mapFrom(m_window, p));
    }
    void release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* target = m_grabber ? m_grabber.data() : m_window.data();
        m_grabber = nullptr;
        QTest::mouseRelease(target, button, Qt::NoModifier, target->mapFrom(m_window, p));
    }
    void click(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        press(p, button);
        release(p, button);
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_grabber;
};

} // namespace testsupport
