#pragma once

#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>
#include <memory>

namespace platform {

class StatusNotifierWatcherSignals;

// Whether a StatusNotifier notification area runs on the session bus: the bus name
// org.kde.StatusNotifierWatcher has an owner and that watcher says a host (the panel that shows
// the icons) is registered, which is what Qt 6.4 asks before it puts a tray icon there. Kept up
// to date from the bus's events on the program's one session-bus connection (the watcher's name
// changing owner, its host signals); only the first answer, at construction, waits for the bus.
class StatusNotifierArea : public QObject
{
public:
    // `changed` runs from the event loop after the area came or went.
    explicit StatusNotifierArea(std::function<void()> changed);
    ~StatusNotifierArea() override;

    bool hostRegistered() const { return m_host; }

private:
    // Asks the watcher whether a host is registered, without waiting for its answer.
    void askHost();
    void setHost(bool host);

    std::function<void()> m_changed;
    QDBusServiceWatcher m_name;
    std::unique_ptr<StatusNotifierWatcherSignals> m_signals;
    bool m_host = false;
    quint64 m_asked = 0; // answers to an earlier question than the last are dropped
};

} // namespace platform
