#pragma once

#include "platform/Shell.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Opening the pages, files and programs that reminders' action buttons and links name, through
// the Shell service. Nothing here goes through a command shell: a path stays one argument,
// whatever characters it holds.
namespace ShellOpen {

// Opens `path` as the desktop would open it on a double click:
// - an address with a scheme ("https://…", "mailto:…", "file:///…") as it stands;
// - an existing program file (a regular file that may be executed) by starting it with no
//   arguments, in the state of `windowMode` (windowModeOf; a wish the desktop may ignore);
//   when it cannot be started it is opened as a document;
// - any other existing path, and any absolute path, as a document, by its file:// address;
// - a command line with arguments ("editor /tmp/a b.txt" does not name a file) by splitting it
//   with splitCommandLine and starting its first word, an existing program file or a program
//   found in the search path, with the other words as its arguments;
// - anything else as a web address ("www.example.com" becomes "http://www.example.com").
// A relative path counts from the current folder. Returns false when nothing could open it;
// "" opens nothing.
bool openPath(const QString& path, quint8 windowMode = 0);

// openPath, and when it fails a message box that names the command (critical icon, OK), as the
// desktop would say it. Returns what openPath returned. "" opens nothing and says nothing.
bool openPathOrSay(const QString& path, quint8 windowMode = 0);

// The message of openPathOrSay for `path`.
QString cannotOpenMessage(const QString& path);

// The window state of a stored mode: 0 normal, 1 minimised, 2 maximised, any other value hidden.
platform::WindowMode windowModeOf(quint8 windowMode);

// Whether `target` starts with a URL scheme (letters, digits, "+", "-", "." before a ":", at
// least two characters, so "C:" is not one).
bool hasScheme(const QString& target);

// Splits a command line into its words by the quoting rules of a desktop entry's Exec key:
// words are separated by blanks; a word may be quoted in double quotes, inside which a
// backslash takes the next character ("\"", "\\", "\$", "\`") literally; outside quotes every
// character stands for itself. Nothing is expanded: "$(…)", ";" and "*" are plain characters.
// Nothing when a quote is not closed; an empty list for a blank line.
std::optional<QStringList> splitCommandLine(const QString& line);

} // namespace ShellOpen
