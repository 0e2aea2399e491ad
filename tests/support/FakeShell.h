#pragma once

#include "platform/Shell.h"

#include <QList>

namespace testsupport {

// Records every open and program start; answers `result`. An open's end is told by the test,
// through the call's `ended`.
class FakeShell : public platform::Shell
{
public:
    struct Call
    {
        bool program = false;
        QString target;
        QStringList arguments;
        platform::WindowMode mode = platform::WindowMode::Normal;
        // What an open asks to be told when the opener has ended; the test calls it.
        OpenEnded ended;
    };

    bool open(const QString& target, OpenEnded ended) override
    {
        calls.append({false, target, {}, platform::WindowMode::Normal, std::move(ended)});
        return result;
    }
    bool startProgram(const QString& program, const QStringList& arguments,
                      platform::WindowMode mode) override
    {
        calls.append({true, program, arguments, mode, {}});
        return result;
    }

    QList<Call> calls;
    bool result = true;
};

} // namespace testsupport
