#include "widgets/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

void AfterFirstPaint::schedule(QWidget* window, std::function<void()> work, int fallbackMs)
{
    auto* watcher = new AfterFirstPaint(window, std::move(work));
    window->installEventFilter(watcher);
    QTimer::singleShot(fallbackMs, watcher, &AfterFirstPaint::run);
}

AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> work)
    : QObject(window), m_window(window), m_work(std::move(work))
{}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the paint before the window handles it: the work waits for the next turn,
    // after the picture has been drawn and handed to the display.
    if (watched == m_window && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, this, &AfterFirstPaint::run);
    }
    return false;
}

void AfterFirstPaint::run()
{
    if (m_ran)
        return;
    m_ran = true;
    if (m_window)
        m_window->removeEventFilter(this);
    std::function<void()> work = std::move(m_work);
    deleteLater();
    work();
}
