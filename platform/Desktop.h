#pragma once

#include <QString>

namespace platform {

// The desktop around the program's own windows.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // Asks the window manager to minimise every other program's window; the program's own
    // windows stay as they are. Does nothing where the window manager offers no such request.
    virtual void minimizeAll() = 0;
    // The title of the window that has the focus ("" when none of ours, or unknown).
    virtual QString foregroundWindowTitle() const = 0;
};

} // namespace platform
