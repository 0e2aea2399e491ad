#include "widgets/WindowHelpers.h"

#include "platform/Services.h"
#include "platform/gui/WindowSystem.h"
#include "widgets/ScreenKeeping.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace widgets {

QPixmap drawnPicture(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    draw(p);
    return pm;
}

void centreOnScreen(QWidget* window, const QSize& clientSize)
{
    const QRect screen = platform::services().screens->primaryGeometry();
    window->move(screen.x() + (screen.width() - clientSize.width()) / 2,
                 screen.y() + (screen.height() - clientSize.height()) / 2);
    // A window taller than the screen keeps its title bar on it.
    keepOnScreen(window);
}

namespace {

// Shows the window, brought back from minimised: without a taskbar it has no other way back. A
// window of one size keeps it from its first show on.
void showUnminimised(QWidget* window)
{
    platform::refuseImposedGeometry(window);
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
}

} // namespace

void showAboveWithoutFocus(QWidget* window)
{
    showUnminimised(window);
    platform::raiseWithoutFocus(window);
}

void showOnTop(QWidget* window)
{
    showUnminimised(window);
    platform::makeOrdinaryWindow(window);
    window->raise();
    // Raised only, a window already open behind another would leave the keyboard where it was.
    window->activateWindow();
}

void keepPlainColours(QWidget* control)
{
    // Every role set on the control itself, so that none is inherited from the panel.
    const QPalette plain = QApplication::palette(control);
    QPalette own = control->palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (role != QPalette::NoRole)
                own.setBrush(group, role, plain.brush(group, role));
        }
    }
    control->setPalette(own);
}

QSize frameExtra(const QWidget* window)
{
    return frameExtra(window->frameGeometry(), window->geometry());
}

QSize frameExtra(const QRect& outer, const QRect& client)
{
    if (!outer.contains(client))
        return QSize(0, 0);
    return outer.size() - client.size();
}

PlaceWhenFramed::PlaceWhenFramed(QWidget* window, std::function<void()> place)
    : QObject(window), m_window(window), m_place(std::move(place))
{
    window->installEventFilter(this);
}

void PlaceWhenFramed::place()
{
    if (!m_window)
        return;
    m_placedFrame = frameExtra(m_window);
    // A window already framed keeps its frame; one not yet framed learns it from the window
    // manager once it is mapped.
    m_waiting = m_placedFrame.isNull();
    m_place();
}

bool PlaceWhenFramed::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_waiting || watched != m_window)
        return QObject::eventFilter(watched, event);
    // The frame is known when the window manager moves or sizes the window, or else by the time
    // the window is first painted or activated; from those two the window is placed again from
    // the event loop, outside the event.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        placeIfFramed();
        break;
    case QEvent::Paint:
    case QEvent::WindowActivate:
        if (!m_checkQueued) {
            m_checkQueued = true;
            QMetaObject::invokeMethod(this, &PlaceWhenFramed::placeIfFramed, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PlaceWhenFramed::placeIfFramed()
{
    m_checkQueued = false;
    if (!m_waiting || !m_window || !m_window->isVisible())
        return;
    const QSize frame = frameExtra(m_window);
    if (frame.isNull())
        return;
    m_waiting = false;
    if (frame != m_placedFrame) {
        m_placedFrame = frame;
        m_place();
    }
}

} // namespace widgets
