/*
 * Times how long a window takes to answer an input. While a PictureWatch lives, its filter on the
 * application counts the paint events that the current m_takes predicate accepts. Both timing
 * calls first settle, then set that predicate and hand over to measure(), which runs the input and
 * turns the event loop until settle() finds a counted paint and nothing left to do, or gives up.
 * The free functions send input, sync with the server and reduce the figures.
 */
#include "Picture.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <unistd.h>

namespace winbench {

PictureWatch::PictureWatch()
{
    qApp->installEventFilter(this);
}

PictureWatch::~PictureWatch()
{
    qApp->removeEventFilter(this);
}

// The count rises before the widget has drawn, since a filter runs ahead of the receiver;
// returning false lets the paint go on.
bool PictureWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_takes && watched->isWidgetType() &&
        m_takes(static_cast<QWidget*>(watched)))
        ++m_paints;
    return false;
}

double PictureWatch::time(QWidget* window, const std::function<void()>& input)
{
    settle(); // nothing left over from before
    m_takes = [window](QWidget* w) { return w->window() == window; };
    return measure(input);
}

double PictureWatch::timeOpening(const std::function<void()>& input)
{
    settle();
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    // The predicate holds its own copy of the set; a window that existed but was hidden counts as
    // new.
    m_takes = [before](QWidget* w) { return !before.contains(w->window()); };
    return measure(input);
}

void PictureWatch::waitForPicture(QWidget* window)
{
    m_takes = [window](QWidget* w) { return w->window() == window; };
    // An exposed window may owe no further paint, so it starts with one counted; otherwise
    // settle() could wait out its five seconds.
    m_paints = window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() ? 1 : 0;
    settle();
    m_takes = nullptr;
}

double PictureWatch::measure(const std::function<void()>& input)
{
    m_paints = 0;
    m_first = -1;
    m_t0 = std::chrono::steady_clock::now();
    m_measuring = true;
    input();
    settle();
    m_measuring = false;
    const bool painted = m_paints > 0;
    m_takes = nullptr;
    // A window that painted but did not run dry in time gives a figure above 5,000, not -1.
    return painted ? sinceStart() : -1.0;
}

double PictureWatch::sinceStart() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_t0).count();
}

// Processes events until a watched paint has come and the loop runs dry, then syncs with the
// server, and goes on while the sync brought more to do.
void PictureWatch::settle()
{
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    QElapsedTimer guard;
    guard.start();
    for (;;) {
        if (guard.elapsed() > 5000) {
            ++m_timeouts;
            return;
        }
        const bool did = loop->processEvents(QEventLoop::AllEvents);
        if (m_measuring && m_first < 0 && m_paints > 0) {
            // The pass that painted has flushed the backing store too.
            serverSync();
            m_first = sinceStart();
        }
        if (did)
            continue;
        // A dry loop with a predicate set and no paint yet means the answer is still awaited, so
        // polling goes on.
        if (m_paints > 0 || !m_takes) {
            serverSync();
            if (!loop->processEvents(QEventLoop::AllEvents))
                return;
            continue;
        }
    }
}

void PictureWatch::runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(std::max<qint64>(1, ms - t.elapsed())));
}

void serverSync()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* c = x11->connection();
    // The server handles a connection's requests in order, so this reply shows that the earlier
    // ones are done.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void warpPointer(const QPoint& global)
{
    QCursor::setPos(global);
}

void click(QWidget* window, const QPoint& pos)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

void press(QWidget* window, const QPoint& pos)
{
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

void moveWithButton(QWidget* window, const QPoint& pos)
{
    QTest::mouseMove(window->windowHandle(), pos);
}

void release(QWidget* window, const QPoint& pos)
{
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

QPoint inWindow(const QWidget* w, const QPoint& p)
{
    return w->mapTo(w->window(), p);
}

double median(std::vector<double> values)
{
    // Drops the -1 of inputs that brought no paint: {3, -1, 1, 2} gives 2, and a list of nothing
    // else gives -1.
    std::erase_if(values, [](double v) { return v < 0; });
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    if (parts.size() < 2)
        return -1;
    // The second field counts resident pages: with 4,096-byte pages, 2,500 of them are 10,000 kB.
    return parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace winbench
