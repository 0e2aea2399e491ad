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
                follow(watched, static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint());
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
    void follow(QObject* window, const QPoint& at)
    {
        m_window = window;
        m_position = at;
        emit m_events.moved();
    }

    void stopFollowing()
    {
        m_window = nullptr;
        emit m_events.moved();
    }

    PointerEvents m_events;
    QPointer<QObject> m_window;
    QPoint m_position;
};

} // namespace

std::unique_ptr<Pointer> makeQtPointer()
{
    return std::make_unique<QtPointer>();
}

} // namespace platform
