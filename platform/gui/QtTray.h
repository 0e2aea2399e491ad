#pragma once

#include "platform/Tray.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

namespace platform {

// The notification-area icon over QSystemTrayIcon (a StatusNotifierItem or an XEmbed tray icon).
// The icon is the application's window icon, or a small drawn toolbar when it has none.
class QtTray : public QObject, public Tray
{
    Q_OBJECT
public:
    QtTray();
    ~QtTray() override;

    bool isAvailable() const override;
    void show(const QString& tip, std::function<void(Event)> onEvent) override;
    void hide() override;
    bool isShown() const override { return m_shown; }

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    // While the icon is shown: tells the handler once the notification area has gone.
    void checkArea();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::function<void(Event)> m_onEvent;
    // Qt tells no one when the notification area goes away; a look each second while the icon
    // is shown costs next to nothing (on X11 the tray's window is known without a request).
    QTimer m_areaCheck;
    bool m_shown = false;
};

} // namespace platform
