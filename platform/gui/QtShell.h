#pragma once

#include "platform/Shell.h"

namespace platform {

// Documents and pages through the desktop's opener (xdg-open), programs through QProcess; both
// with an argument vector, never a shell. The window mode is a wish that Linux desktops do not
// take from the starter.
class QtShell : public Shell
{
public:
    // `opener` is the program that opens a page or document given as its one argument: a bare
    // name looked up in the search path at each open, or a path.
    explicit QtShell(QString opener = QStringLiteral("xdg-open"));

    bool open(const QString& target, OpenEnded ended) override;
    bool startProgram(const QString& program, const QStringList& arguments, WindowMode mode) override;

private:
    QString m_opener;
};

} // namespace platform
