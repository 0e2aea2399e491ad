#pragma once

#include <QPointer>

// One shared, modeless instance of a window class: made on first use, shown again on later
// uses, and unloaded (destroyed later, never inside its own handlers) when it closes. The object
// that holds it is usually a function-local static or a namespace variable of the window's file.
template <typename Window>
class SharedWindow
{
public:
    // The loaded window, or null.
    Window* loaded() const { return m_window.data(); }
    // The loaded window, made with `make()` when there is none; `made` says whether it was new.
    template <typename Make>
    Window* get(Make&& make, bool* made = nullptr)
    {
        const bool fresh = m_window.isNull();
        if (fresh)
            m_window = make();
        if (made)
            *made = fresh;
        return m_window.data();
    }
    // Unloads the window: hidden at once, destroyed when the event loop next runs.
    void unload()
    {
        if (Window* w = m_window.data()) {
            m_window.clear();
            w->hide();
            w->deleteLater();
        }
    }
    // Unloads the window at once; only from outside the window's own handlers (tests, exit).
    void destroyNow() { delete m_window.data(); }
    // Forgets the window without unloading it, for a window that is closing and deletes itself:
    // the next get() makes a new one.
    void forget() { m_window.clear(); }

private:
    QPointer<Window> m_window;
};
