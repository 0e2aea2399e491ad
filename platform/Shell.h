#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
    // What the desktop's opener said once it ended, called once on the GUI thread: false when it
    // reported that it could not open the target (a status other than 0, a crash, or it could
    // not start) within a few seconds of its start. The opener may run for seconds, or as long as
    // the program it opened; a status that comes after the opened program has taken over is that
    // program's, and counts as opened.
    using OpenEnded = std::function<void(bool opened)>;

    // Opens `target` with the desktop's handler, without waiting for it: a web address with a
    // scheme, or a local file or folder (an absolute path or a file:// address). False when
    // nothing could open it; `ended` (may be empty) then is never called.
    virtual bool open(const QString& target, OpenEnded ended = {}) = 0;
    // Starts the program at `program` with exactly these arguments. False when it could not start.
    virtual bool startProgram(const QString& program, const QStringList& arguments = {},
                              WindowMode mode = WindowMode::Normal) = 0;
};

} // namespace platform
