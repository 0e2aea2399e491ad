#pragma once

#include "platform/Shell.h"

namespace platform {

// Documents and pages through QDesktopServices; programs through QProcess with an argument
// vector. The window mode is a wish that Linux desktops do not take from the starter.
class QtShell : public Shell
{
public:
    bool open(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments, WindowMode mode) override;
};

} // namespace platform
