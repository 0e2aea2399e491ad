#pragma once

#include <QString>

// The desktop's choice of program for a kind of file, read from the desktop's own lists
// (mimeapps.list, defaults.list and mimeinfo.cache under the XDG folders) and the program's
// desktop entry. Reads files only; starts nothing.
namespace DesktopApps {

// The command line of the program the desktop opens files of `mimeType` ("text/plain") with,
// without a file: its desktop entry's Exec key with the file and address codes taken out,
// quoted so that ShellOpen::splitCommandLine gives back its words. The first choice of the
// user's and then the system's lists whose entry exists and whose program is installed; "" when
// none is.
QString defaultCommandFor(const QString& mimeType);

} // namespace DesktopApps
