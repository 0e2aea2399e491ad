#include "platform/gui/QtPointer.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The pointer as Qt knows it. While it is over one of our windows (or one of them holds it, as
// during a press), every move reaches that window as an event, so the position is taken from
// those events; elsewhere it is asked of the window system (QCursor::pos, a round trip).
class QtPointer : public QObject, public Pointer
{
public:
    QtPointer()
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

    std::optional<QPoint> position() const override
    {
        if (m_window)
            return m_position;
        if (!QGuiApplication::primaryScreen())
            return std::nullopt;
        return QCursor::pos();
    }

    bool followed() const override { return !m_window.isNull(); }
    PointerEvents* events() override { return &m_events; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Enter:
            // Widgets see the same events after their window; the window's copy is enough.
            if (watched->isWindowType())
                follow(watched, *static_cast<QSinglePointEvent*>(event));
            else if (watched->isWidgetType())
                firstEventCountsAsMove(static_cast<QWidget*>(watched), event);
            break;
        case QEvent::Leave:
            if (watched == m_window)
                stopFollowing();
            break;
        case QEvent::Hide:
            // A window that hides takes the pointer's events with it; the widget hears of it.
            if (m_window && watched->isWidgetType() &&
                static_cast<QObject*>(static_cast<QWidget*>(watched)->windowHandle()) == m_window.data())
                stopFollowing();
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            // A drag (files from another program: no window of ours starts one) holds the
            // pointer without mouse events; it reaches the windows that take drops.
            if (m_window)
                stopFollowing();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QObject* window, const QSinglePointEvent& event)
    {
        m_window = window;
        m_position = event.globalPosition().toPoint();
        m_windowOrigin = event.globalPosition() - event.position();
        emit m_events.moved();
    }

    // Where a point of the screen lies in one of the widgets of the window followed, from the
    // place the window system's own events give the window. Qt's idea of that place can lag the
    // window manager's for a while after the window was shown again, and mapFromGlobal would
    // then miss the widget.
    QPointF localPosition(QWidget* widget, const QPointF& global) const
    {
        QWidget* top = widget->window();
        if (m_window && static_cast<QObject*>(top->windowHandle()) == m_window.data())
            return widget->mapFrom(top, global - m_windowOrigin);
        return widget->mapFromGlobal(global);
    }

    void stopFollowing()
    {
        m_window = nullptr;
        emit m_events.moved();
    }

    // The drawn controls take their hover look from pointer moves. The pointer can reach a
    // widget without one: a jump or a tap gives the window system's enter and then at once the
    // press, and a window that opens or closes moves what is under a resting pointer. So the first
    // event that finds the pointer somewhere new in a widget that follows moves (its entering, or a
    // press where it has not moved) reaches it as a move first.
    void firstEventCountsAsMove(QWidget* widget, QEvent* event)
    {
        auto* e = static_cast<QSinglePointEvent*>(event);
        const QPoint global = e->globalPosition().toPoint();
        if (event->type() == QEvent::MouseMove) {
            m_moveTarget = widget;
            m_movePosition = global;
            return;
        }
        const bool pressed =
            event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        // Qt hands a window's enter on to the widget under the pointer as an event of its own.
        if (!widget->hasMouseTracking() || (!pressed && event->type() != QEvent::Enter))
            return;
        if (pressed && m_moveTarget == widget && m_movePosition == global)
            return;
        // An enter reaches every widget from the window down to the one under the pointer; only
        // that one would have had the move.
        const QPointF local = localPosition(widget, e->globalPosition());
        if (!pressed && widget->childAt(local.toPoint()))
            return;
        Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (pressed)
            held &= ~static_cast<QMouseEvent*>(event)->button();
        QMouseEvent move(QEvent::MouseMove, local, e->globalPosition(), Qt::NoButton, held,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(widget, &move);
    }

    PointerEvents m_events;
    QPointer<QObject> m_window;
    QPoint m_position;
    // The followed window's top left corner on the screen, as its last event gave it.
    QPointF m_windowOrigin;
    // The widget that last had a move, and where.
    QPointer<QWidget> m_moveTarget;
    QPoint m_movePosition;
};

} // namespace

std::unique_ptr<Pointer> makeQtPointer()
{
    return std::make_unique<QtPointer>();
}

} // namespace platform
