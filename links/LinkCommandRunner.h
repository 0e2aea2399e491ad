#pragma once

#include <QString>
#include <QtGlobal>

class LinksHost;

// What a link's command does when its row is clicked.
namespace LinkCommandRunner {

enum class CommandKind {
    Nothing, // an empty command (the row of a category without content)
    ReminderEditor,
    LinksEditor,
    ProgramSetup,
    NotesEditor,
    SetupWizard,
    HelpContents,
    AboutBox,
    Desktop, // a program, document or address, handed to the desktop
};

// The keyword a command is, compared without regard to case and with nothing added; any other
// text is for the desktop.
CommandKind classifyCommand(const QString& command);

// Runs `command` of a link row: every menu window is hidden first; a keyword opens the program's
// window through `host` (the About box returns when closed); any other non-empty text is opened
// by the Shell service's rules (ShellOpen::openPath) in the window state of `StartSize`, and a failure is
// named in a message box; in every case all menu windows are unloaded at the end. Touches no menu window
// after the command's window has opened, so the menus may be unloaded meanwhile.
void RunLinkCommand(const QString& command, quint8 StartSize, LinksHost& host);

} // namespace LinkCommandRunner
