#pragma once

#include "platform/Shell.h"

#include <QList>

namespace testsupport {

// Records every open and program start; answers `result`.
class FakeShell : public platform::Shell
{
public:
    struct Call
    {
        bool program = false;
        QString target;
        QStringList arguments;
        platform::WindowMode mode = platform::WindowMode::Normal;
    };

    bool open(const QString& target) override
    {
        calls.append({false, target, {}, platform::WindowMode::Normal});
        return result;
    }
    bool startProgram(const QString& program, const QStringList& arguments,
                      platform::WindowMode mode) override
    {
        calls.append({true, program, arguments, mode});
        return result;
    }

    QList<Call> calls;
    bool result = true;
};

} // namespace testsupport
