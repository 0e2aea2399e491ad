#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;
class QWidget;

// Small pieces that the program's windows share.
namespace widgets {

// A transparent picture of w by h pixels painted by `draw` (the windows' own button pictures
// and icons).
QPixmap drawnPicture(int w, int h, const std::function<void(QPainter&)>& draw);

// Places a window of the given client size in the centre of the primary screen, kept where the
// screen shows it (keepOnScreen).
void centreOnScreen(QWidget* window, const QSize& clientSize);

// Shows a modeless window on top of the others, active, with the keyboard in it, whether it was
// open already or not: the one road of every window that a button or a menu entry shows. A window
// the user minimised comes back as it was; a window of one size keeps it whatever the window
// manager or another program asks (platform::refuseImposedGeometry).
void showOnTop(QWidget* window);

// Shows a window that the program shows by itself on top of the others without taking the
// keyboard from where the user types (the window asks for that with
// platform::showWithoutTakingFocus), whether it was open already or not. A window the user
// minimised comes back as it was; one of one size keeps it, as with showOnTop.
void showAboveWithoutFocus(QWidget* window);

// Gives a control the colours of the application's own palette, whatever the panel it stands on:
// a scroll bar on a white list keeps the plain style's outlined handle on its grey track.
void keepPlainColours(QWidget* control);

// The width and height that a window's frame adds to its client area; nothing until the window
// manager has framed it.
QSize frameExtra(const QWidget* window);
// The same from a window's outer rectangle and its client area: nothing while the outer one does
// not surround the client. While the window manager reparents a window, Qt may for a moment
// measure it against a frame window not yet given its size (a pixel square at the client's
// corner), which is no frame.
QSize frameExtra(const QRect& outer, const QRect& client);

// Places a window whose place is worked out from its outer size: `place` runs at once and runs
// again when the window manager frames the window with a frame other than the one it was placed
// with (a window placed before its first show only learns its frame a moment after it).
class PlaceWhenFramed : public QObject
{
public:
    PlaceWhenFramed(QWidget* window, std::function<void()> place);

    // Places the window now and again once it is framed.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeIfFramed();

    QPointer<QWidget> m_window;
    std::function<void()> m_place;
    QSize m_placedFrame;
    bool m_waiting = false;
    bool m_checkQueued = false;
};

} // namespace widgets
