#pragma once

#include <QRect>
#include <QString>

class LinksMenuProtocol;

// What a link menu's rules ask of its window. The window (links/gui/LinksMenuV2) draws the
// layout and the highlight bar and turns pointer moves and clicks into calls on the protocol;
// tests use a window-less double.
class LinksMenuView
{
public:
    virtual ~LinksMenuView() = default;

    // The width of a row caption in the row font.
    virtual int captionWidth(const QString& text) const = 0;
    // Sizes the window after a layout, in pixels.
    virtual void resizeWindow(int width, int height) = 0;
    virtual void moveWindow(int left, int top) = 0;
    // The window's place and size on the screen, in pixels.
    virtual QRect windowGeometry() const = 0;
    // Shows the window without taking the focus; hides it.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // Visible, also while it is still fading out.
    virtual bool isWindowVisible() const = 0;
    // Keeps the window above all others.
    virtual void raiseWindow() = 0;
    // The highlight bar moved or was shown or hidden.
    virtual void highlightChanged() = 0;

    // A fade-in: the window is visible at once, nearly transparent, and becomes opaque.
    virtual void fadeIn() = 0;
    // A fade-out: when it ends, the fade service calls the protocol's HideForm.
    virtual void fadeOut() = 0;
    // Ends a fade at once: the window stays as visible as it is and becomes fully opaque.
    virtual void endFade() = 0;

    // A new hidden menu window, to show one category of this one; owned with this window.
    virtual LinksMenuProtocol* createChildMenu() = 0;
    // Unloads the window: hidden now, destroyed when the event loop next runs.
    virtual void unloadWindow() = 0;
};
