#pragma once

#include <QString>

#include <memory>

class QBackingStore;
class QWindow;

namespace platform {

// A window that says something while the program's thread runs no events (its exit's writes):
// each show draws it straight to the display, so it needs no event loop. It has no frame and
// nothing to press, takes neither the keyboard nor the pointer, and stands above the other
// windows in the middle of the primary screen, titled "Tolvane".
class WaitNotice
{
public:
    WaitNotice();
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

    // Shows `text` (plain), drawn now. Drawn again at each call: the window manager may have put
    // the window on the screen only since the last one, and nothing else draws it.
    void show(const QString& text);

private:
    std::unique_ptr<QWindow> m_window;
    std::unique_ptr<QBackingStore> m_store;
};

} // namespace platform
