#pragma once

#include <QString>
#include <QStringList>

// The desktop's choice of program for a kind of file, read from the desktop's own lists
// (mimeapps.list, defaults.list and mimeinfo.cache under the XDG folders) and the program's
// desktop entry, and what the desktop entries say about a program. Reads files only; starts
// nothing.
namespace DesktopApps {

// The command line of the program the desktop opens files of `mimeType` ("text/plain") with,
// without a file: its desktop entry's Exec key with the file and address codes taken out,
// quoted so that CommandLine::split gives back its words. The first choice of the
// user's and then the system's lists whose entry exists and whose program is installed, and
// that has a window to open: an entry that runs in a terminal (Terminal=true) counts only while
// there is a terminal emulator to run it in. "" when none is.
QString defaultCommandFor(const QString& mimeType);

// The desktop's terminal emulator, by its path: the program $TERMINAL names (a bare name found
// in the search path, or a path) when it is installed, otherwise x-terminal-emulator from the
// search path; "" when there is neither. It runs the program that follows its "-e" with the
// arguments after it.
QString terminalEmulator();

// Whether `program` (a path) with exactly `arguments` is the command of a desktop entry that
// runs in a terminal (Terminal=true): its Exec key names the same program file (as a path, or a
// bare name found in the search path) with the same other words once the file and address codes
// are taken out. Such a program opens no window of its own. A hidden entry counts for nothing,
// and an entry in an earlier data folder hides one of the same name in a later one.
bool runsInTerminal(const QString& program, const QStringList& arguments);

} // namespace DesktopApps
