#pragma once

#include "platform/Shell.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Opening the pages, files and programs that reminders' action buttons and links name, through
// the Shell service. Nothing here goes through a command shell: a path stays one argument,
// whatever characters it holds.
namespace ShellOpen {

// Opens `path` as the desktop would open it on a double click; a leading "~/" stands for the
// home folder:
// - an address with a scheme (hasScheme: "https://…", "mailto:…", "file:///…") as it stands;
// - a line that names an existing file or folder as a whole (spaces included): a program file (a
//   regular file that may be executed) is started with no arguments, in the state of
//   `windowMode` (windowModeOf; a wish the desktop may ignore), and opened as a document when it
//   cannot be started; anything else is opened as a document by its file:// address;
// - otherwise a command line, split with CommandLine::split, whose first word is an existing
//   program file or a bare name found in the search path: that program is started with the
//   other words as its arguments ("/home/me/bin/backup --now", "tool", "tool -x");
// - otherwise a single word that reads as a host with a dot in it ("www.example.com") as a web
//   page, "http://" put in front.
// A program that runs in a terminal (DesktopApps::runsInTerminal: a desktop entry with
// Terminal=true starts it so) is started in the terminal emulator as "TERMINAL -e PROGRAM
// ARGUMENTS...", and opens nothing when there is no terminal emulator.
// Anything else (a missing file or program, a name that reads as an option, an unclosed quote)
// opens nothing. A relative path counts from the current folder. Returns false when nothing
// could open it; "" opens nothing. What is handed to the desktop's opener tells `ended` (may be
// empty) how the opener ended (Shell::OpenEnded); a program started is not followed.
bool openPath(const QString& path, quint8 windowMode = 0, platform::Shell::OpenEnded ended = {});

// openPath, and when it fails a message box that names the command (critical icon, OK), as the
// desktop would say it: at once, or once the desktop's opener has reported that it could not
// open it. Returns what openPath returned. "" opens nothing and says nothing.
bool openPathOrSay(const QString& path, quint8 windowMode = 0);

// The message of openPathOrSay for `path`.
QString cannotOpenMessage(const QString& path);

// The window state of a stored mode: 0 normal, 1 minimised, 2 maximised, any other value hidden.
platform::WindowMode windowModeOf(quint8 windowMode);

// Whether `target` starts with a URL scheme: a letter and at least one more letter, digit, "+",
// "-" or "." before a ":", so neither "C:" nor "e://x" is one. The one rule for what goes to the
// desktop as an address, here and in the Shell service.
bool hasScheme(const QString& target);

} // namespace ShellOpen
