/*
 * Answers as the tray watcher over a named bus connection that start() opens and goAway() looks up
 * again; host flag, items and counts outlast a restart.
 */
#include "StatusNotifierStandIn.h"

namespace desktoptest {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

bool StatusNotifierWatcherStandIn::start(const QString& connectionName)
{
    m_connectionName = connectionName;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    // The object goes on the bus before the name, so a client that sees the name appear can
    // already call it.
    return bus.isConnected() &&
           bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                  QDBusConnection::ExportAllProperties) &&
           bus.registerService(kWatcherService);
}

void StatusNotifierWatcherStandIn::goAway()
{
    QDBusConnection bus(m_connectionName);
    bus.unregisterService(kWatcherService);
    bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void StatusNotifierWatcherStandIn::setHostRegistered(bool registered)
{
    // Set before the signal, so a listener that reads the property in answer gets the new state.
    m_host = registered;
    if (registered)
        emit StatusNotifierHostRegistered();
    else
        emit StatusNotifierHostUnregistered();
}

bool StatusNotifierWatcherStandIn::isStatusNotifierHostRegistered() const
{
    ++hostQuestions;
    return m_host;
}

void StatusNotifierWatcherStandIn::RegisterStatusNotifierItem(const QString& service)
{
    // A repeated service is listed and counted again.
    m_items.append(service);
    ++itemsRegistered;
    emit StatusNotifierItemRegistered(service);
}

void StatusNotifierWatcherStandIn::RegisterStatusNotifierHost(const QString&)
{
    setHostRegistered(true);
}

int sessionBusConnectionsSoFar()
{
    const QString name = QStringLiteral("connections-so-far");
    int count = -1;
    {
        // The block drops this handle first, so that disconnectFromBus() below really closes the
        // connection.
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        const QString unique = bus.baseService(); // ":1.N"
        bool ok = false;
        // ":1.42" gives 42, so the count is 43; without a bus name the parse fails and -1 is
        // returned.
        const int n = unique.mid(unique.indexOf(QLatin1Char('.')) + 1).toInt(&ok);
        if (bus.isConnected() && ok)
            count = n + 1;
    }
    QDBusConnection::disconnectFromBus(name);
    return count;
}

} // namespace desktoptest
