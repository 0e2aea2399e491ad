#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

namespace desktoptest {

// A StatusNotifier notification area of the tests' own: as much of org.kde.StatusNotifierWatcher
// as Qt's tray icon and the program use (IsStatusNotifierHostRegistered, RegisterStatusNotifierItem
// and the host signals), on a session-bus connection of its own. It counts what it is asked, so
// that a test or a bench can tell an area that is watched from one that is polled. Used from the
// thread it lives in; the counts can be read from any thread.
class StatusNotifierWatcherStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
public:
    // Connects to the session bus as `connectionName` and takes the watcher's name; false when
    // either fails.
    bool start(const QString& connectionName);
    // Gives the watcher's name up and leaves the bus, as the area's program does when it ends.
    void goAway();
    // The host (the panel showing the icons) comes or goes, with the watcher's signal for it.
    void setHostRegistered(bool registered);

    bool isStatusNotifierHostRegistered() const;
    int protocolVersion() const { return 0; }
    QStringList registeredStatusNotifierItems() const { return m_items; }

    mutable std::atomic<int> hostQuestions{0}; // reads of IsStatusNotifierHostRegistered
    std::atomic<int> itemsRegistered{0};

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    QString m_connectionName;
    QStringList m_items;
    std::atomic<bool> m_host{true};
};

// How many connections the session bus has taken so far, this question's own included: the bus
// names each connection ":1.N", with N counting up from 0.
int sessionBusConnectionsSoFar();

} // namespace desktoptest
