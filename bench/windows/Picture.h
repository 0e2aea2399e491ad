#pragma once

// Timing from an input event to the picture on the X server.
//
// A figure runs from just before the input is handed to Qt until (1) a widget of the measured
// window has had its paint event, (2) the event loop has nothing left to do (so every paint of
// that response, and the backing store's flush that follows it in the same pass, are done), and
// (3) a round trip to the X server has returned after that flush, so the server holds the
// picture. Work the window defers to a zero timer is part of its response; work on a timer with
// an interval is not.

#include <QObject>
#include <QPoint>

#include <chrono>
#include <functional>
#include <set>
#include <vector>

class QWidget;
class QWindow;

namespace winbench {

class PictureWatch : public QObject
{
public:
    PictureWatch();
    ~PictureWatch() override;

    // Milliseconds from `input` to the picture of `window` on the server; -1 when no paint
    // came within five seconds.
    double time(QWidget* window, const std::function<void()>& input);
    // The same for a window that `input` opens: any top-level window that was not open before.
    double timeOpening(const std::function<void()>& input);
    // Runs the event loop until `window` has been painted and everything has settled (untimed).
    void waitForPicture(QWidget* window);
    // For the last timed input: milliseconds to the first picture, when the pass of the event
    // loop that painted first had flushed and the server had it (later passes may paint more).
    double firstPicture() const { return m_first; }
    // How often the loop had not settled five seconds after an input.
    int timeouts() const { return m_timeouts; }
    // Runs the event loop for `ms` milliseconds.
    static void runFor(int ms);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double measure(const std::function<void()>& input);
    void settle();
    double sinceStart() const;

    std::function<bool(QWidget*)> m_takes;
    int m_paints = 0;
    int m_timeouts = 0;
    bool m_measuring = false;
    double m_first = -1;
    std::chrono::steady_clock::time_point m_t0;
};

// One round trip to the X server: every request sent before it has been carried out.
void serverSync();

// The pointer as the user moves it: the X server warps it and sends the motion events.
void warpPointer(const QPoint& global);
// A click, press or move of the left button at `pos` in `window`'s coordinates, delivered through
// its platform window as the window system delivers input (to the child under the point).
void click(QWidget* window, const QPoint& pos);
void press(QWidget* window, const QPoint& pos);
void moveWithButton(QWidget* window, const QPoint& pos);
void release(QWidget* window, const QPoint& pos);
// `w`'s point `p` in the coordinates of its top-level window.
QPoint inWindow(const QWidget* w, const QPoint& p);

// The median of `values` (0 for none).
double median(std::vector<double> values);
// Resident memory of this process in kB (/proc/self/statm).
long residentKb();

} // namespace winbench
