#pragma once

#include "FakeDialogs.h"
#include "FakeShell.h"
#include "TempEnv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// The commands a link or an action button may hold, over files made for them: programs and
// documents in a folder without blanks and in folders with them, a program in the home folder,
// a program found in the search path, and one whose desktop entry runs it in a terminal. Each
// case says exactly what must reach the Shell service, or that the "Could not open:" message
// names the command and nothing reaches it. HOME and PATH point into the table's own folder
// while it lives.
class ShellCommandTable
{
public:
    enum class Reaches { Program, Open, Message };
    struct Case
    {
        const char* name;
        QString command;
        Reaches reaches;
        QString target; // the program started, or the address opened
        QStringList arguments;
    };

    ShellCommandTable();
    ~ShellCommandTable();
    ShellCommandTable(const ShellCommandTable&) = delete;
    ShellCommandTable& operator=(const ShellCommandTable&) = delete;

    const QList<Case>& cases() const { return m_cases; }

    // Checks what the command of `c` did, from the calls recorded since both doubles were
    // cleared.
    static void expectReached(const Case& c, const FakeShell& shell, const FakeDialogs& dialogs);

private:
    TempEnv m_env;
    QByteArray m_oldPath;
    QList<Case> m_cases;
};

} // namespace testsupport
