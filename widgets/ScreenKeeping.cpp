#include "widgets/ScreenKeeping.h"

#include "platform/ScreenPlace.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace widgets {

namespace {

constexpr char kKeepingProperty[] = "tolvaneScreenKeeping";

// The height a title bar is taken to have until the window manager has framed the window.
constexpr int kUnframedTitleHeight = 20;

ScreenKeeping keepingOf(const QWidget* window)
{
    const QVariant v = window->property(kKeepingProperty);
    return v.isValid() ? static_cast<ScreenKeeping>(v.toInt()) : ScreenKeeping::Reachable;
}

// Windows that place themselves for a moment (menus, tips) are not kept.
bool isKept(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return keepingOf(window) != ScreenKeeping::OwnPlace;
    default:
        return false;
    }
}

bool isFramed(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return !flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::X11BypassWindowManagerHint);
}

// The height of the part of the window that must show: a framed window's title bar (the frame
// above its client area), or 0 for all of a frameless one.
int gripHeight(const QWidget* window)
{
    if (!isFramed(window))
        return 0;
    if (frameExtra(window).isNull())
        return kUnframedTitleHeight;
    return std::max(0, window->geometry().y() - window->frameGeometry().y());
}

} // namespace

void setScreenKeeping(QWidget* window, ScreenKeeping keeping)
{
    window->setProperty(kKeepingProperty, static_cast<int>(keeping));
}

void keepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || !isKept(window) || window->isMinimized())
        return;
    // pos() and move() are the outer corner of a top-level window.
    const QRect outer = window->frameGeometry();
    QRect place;
    if (keepingOf(window) == ScreenKeeping::WhollyInside)
        place = platform::insideScreens(outer);
    else
        place = platform::reachableOnScreens(outer, gripHeight(window));
    if (place.topLeft() != outer.topLeft())
        window->move(place.topLeft());
}

void keepWindowsOnScreens()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            keepOnScreen(window);
    }
}

} // namespace widgets
