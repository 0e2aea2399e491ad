#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Runs a piece of work once, on the event loop's first turn after a window has painted for the
// first time, so the work does not hold back the window's first picture. A window that is not
// painted within `fallbackMs` (hidden again, placed off every screen) gets the work then.
class AfterFirstPaint : public QObject
{
    Q_OBJECT
public:
    // Watches `window` (which owns the watcher); `work` runs once and the watcher then deletes
    // itself.
    static void schedule(QWidget* window, std::function<void()> work, int fallbackMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget* window, std::function<void()> work);
    void run();

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
    bool m_ran = false;
};
