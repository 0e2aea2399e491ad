#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// A timer for the windows' periodic work: it fires every `Interval` ms while `Enabled`; an
// interval of 0 never fires; enabling a running timer keeps its schedule; changing the interval
// restarts the count. Tests call fire() to run the handler as a tick would.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    Timer(int intervalMs, bool enabled, QObject* parent = nullptr);

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // True while the timer is really counting (enabled with an interval above 0, not held).
    bool isRunning() const { return m_timer.isActive(); }
    // Stops the count but stays enabled, for a watch that is woken by other means meanwhile;
    // resume(), a new interval or enabling again after a disable start the count afresh.
    void hold();
    void resume();
    bool isHeld() const { return m_held; }

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    // Runs the handler once, as one tick of the timer.
    void fire();

private:
    void update(bool restart);

    QTimer m_timer;
    std::function<void()> m_handler;
    int m_interval = 0;
    bool m_enabled = false;
    bool m_held = false;
};

} // namespace platform
