#pragma once

#include "platform/Tray.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

namespace platform {

class StatusNotifierArea;
class XTraySelection;

// The notification-area icon over QSystemTrayIcon (a StatusNotifierItem or an XEmbed tray icon).
// The icon is the application's window icon, or a small drawn toolbar when it has none.
//
// Qt tells no one when the notification area goes away, and asking it (isSystemTrayAvailable)
// makes a tray icon and a new session-bus connection each time on a StatusNotifier desktop: 2 to
// 5 ms of the GUI thread, so that a look once a second kept 0.26 to 0.32 % of a core busy. The
// icon's area is watched through the desktop's own events instead (the StatusNotifierWatcher's
// bus name and host signals, or the owner of the X tray selection), and nothing is asked while
// the icon is shown: the toolbar hidden there with 10000 reminders costs 0.034 to 0.038 %.
class QtTray : public QObject, public Tray
{
public:
    QtTray();
    ~QtTray() override;

    bool isAvailable() const override;
    void show(const QString& tip, std::function<void(Event)> onEvent) override;
    void hide() override;
    bool isShown() const override { return m_shown; }

private:
    // Makes the icon and the watch of its area, the first time either is needed.
    void settle();
    void activated(QSystemTrayIcon::ActivationReason reason);
    // From the event loop, after the watched area went: while the icon is shown, tells the
    // handler once.
    void areaGone();

    // Made by the first question: Qt chooses the icon's kind once, when the first icon is made,
    // and one of the two watches follows the kind it chose.
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<StatusNotifierArea> m_statusNotifier;
    std::unique_ptr<XTraySelection> m_xSelection;
    std::function<void(Event)> m_onEvent;
    bool m_shown = false;
};

} // namespace platform
