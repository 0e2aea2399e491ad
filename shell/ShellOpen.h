#pragma once

#include <QString>
#include <QtGlobal>

// Opening the pages and files that reminders' action buttons (and links) name, through the
// Shell service. Nothing here goes through a command shell: a path stays one argument, whatever
// characters it holds.
namespace ShellOpen {

// Opens `path` as the desktop would open it on a double click:
// - an address with a scheme ("https://…", "mailto:…", "file:///…") as it stands;
// - an existing program file (a regular file that may be executed) by starting it with no
//   arguments, in `windowMode` (0 normal, 1 minimised, 2 maximised; a wish the desktop may
//   ignore); when it cannot be started it is opened as a document;
// - any other absolute or existing path as a document, by its file:// address;
// - anything else as a web address ("www.example.com" becomes "http://www.example.com").
// A relative path counts from the current folder. Returns false when nothing could open it;
// "" opens nothing.
bool openPath(const QString& path, quint8 windowMode = 0);

// Whether `target` starts with a URL scheme (letters, digits, "+", "-", "." before a ":", at
// least two characters, so "C:" is not one).
bool hasScheme(const QString& target);

} // namespace ShellOpen
