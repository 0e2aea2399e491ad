#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// How a started program's window should first appear (a wish the desktop may ignore; Linux
// desktops take none of them from the starter).
enum class WindowMode { Normal = 0, Minimized = 1, Maximized = 2, Hidden = 3 };

// Opens pages and documents, and starts programs. Never goes through a command shell: a path
// is one argument, whatever characters it holds.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens `target` with the desktop's handler: a web address with a scheme, or a local file or
    // folder (an absolute path or a file:// address). False when nothing could open it.
    virtual bool open(const QString& target) = 0;
    // Starts the program at `program` with exactly these arguments. False when it could not start.
    virtual bool startProgram(const QString& program, const QStringList& arguments = {},
                              WindowMode mode = WindowMode::Normal) = 0;
};

} // namespace platform
