#include "platform/gui/QtTray.h"

#include "platform/gui/Colors.h"
#include "platform/gui/StatusNotifierArea.h"
#include "platform/gui/XTraySelection.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace platform {

namespace {

// A grey toolbar with its yellow message area, for a program started without an icon.
QIcon drawnIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(0, 10, 32, 12, colorFromRef(0xE0E0E0));
    p.setPen(colorFromRef(0x808080));
    p.drawRect(0, 10, 31, 11);
    p.fillRect(13, 13, 16, 6, colorFromRef(0xC0FFFF));
    p.fillRect(3, 13, 8, 6, colorFromRef(0x800000));
    return QIcon(pm);
}

} // namespace

QtTray::QtTray() = default;

QtTray::~QtTray() = default;

void QtTray::settle()
{
    if (m_icon)
        return;
    // Qt 6.4 puts its icons in a StatusNotifier area when the watcher says a host is registered
    // as the first icon is made, else in an XEmbed area, for the rest of the process; the same
    // question, asked here just before, tells which of the two to watch. A loss is taken up from
    // the event loop, out of the bus's or the X server's event handling, even when the area is
    // back by then: an icon may not have come back with it.
    auto changed = [this] {
        if (!isAvailable())
            QTimer::singleShot(0, this, &QtTray::areaGone);
    };
    m_statusNotifier = std::make_unique<StatusNotifierArea>(changed);
    if (!m_statusNotifier->hostRegistered()) {
        m_statusNotifier.reset();
        m_xSelection = std::make_unique<XTraySelection>(changed);
    }
    m_icon = std::make_unique<QSystemTrayIcon>();
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &QtTray::activated);
}

bool QtTray::isAvailable() const
{
    // The first question makes the icon (the object itself is never const).
    const_cast<QtTray*>(this)->settle();
    return m_statusNotifier ? m_statusNotifier->hostRegistered() : m_xSelection->hasOwner();
}

void QtTray::show(const QString& tip, std::function<void(Event)> onEvent)
{
    m_onEvent = std::move(onEvent);
    if (!isAvailable())
        return;
    const QIcon appIcon = QGuiApplication::windowIcon();
    m_icon->setIcon(appIcon.isNull() ? drawnIcon() : appIcon);
    m_icon->setToolTip(tip);
    m_icon->show();
    m_shown = true;
}

void QtTray::hide()
{
    m_onEvent = nullptr;
    m_shown = false;
    if (m_icon)
        m_icon->hide();
}

void QtTray::activated(QSystemTrayIcon::ActivationReason reason)
{
    Event event;
    if (reason == QSystemTrayIcon::Trigger)
        event = Event::Click;
    else if (reason == QSystemTrayIcon::Context)
        event = Event::MenuRequest;
    else
        return;
    if (!m_shown || !m_onEvent)
        return;
    // The handler may remove the icon or open a menu: run it after the tray's own signal has
    // returned, with a copy that outlives a hide() inside it.
    QTimer::singleShot(0, this, [handler = m_onEvent, event] { handler(event); });
}

void QtTray::areaGone()
{
    if (!m_shown)
        return;
    // Gone with the area: the icon is hidden and the handler told once.
    std::function<void(Event)> handler = std::move(m_onEvent);
    hide();
    if (handler)
        handler(Event::AreaGone);
}

} // namespace platform
