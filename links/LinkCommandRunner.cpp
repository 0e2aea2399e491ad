/*
 * Turns the command text of a link into one of the program's own windows or into something the
 * desktop opens. classifyCommand maps the text to a kind, and RunLinkCommand acts on that kind
 * through the host or ShellOpen. Hiding the menus comes before the command and unloading them
 * after it, whatever the kind.
 */
#include "links/LinkCommandRunner.h"

#include "links/LinksHost.h"
#include "links/Module1_LinksMenus.h"
#include "platform/ShellOpen.h"

namespace LinkCommandRunner {

CommandKind classifyCommand(const QString& command)
{
    struct Keyword
    {
        const char* text;
        CommandKind kind;
    };
    static const Keyword keywords[] = {
        {"config:reminder_edit", CommandKind::ReminderEditor},
        {"config:links_edit", CommandKind::LinksEditor},
        {"config:program_setup", CommandKind::ProgramSetup},
        {"config:notes_editor", CommandKind::NotesEditor},
        {"config:setup_wizard", CommandKind::SetupWizard},
        {"help:contents", CommandKind::HelpContents},
        {"help:about", CommandKind::AboutBox},
    };
    // The lower-cased copy serves the comparison alone; RunLinkCommand hands the desktop the
    // command in its own spelling. The whole text has to match, so "help:about" followed by a
    // space goes to the desktop.
    const QString lower = command.toLower();
    for (const Keyword& k : keywords) {
        if (lower == QLatin1String(k.text))
            return k.kind;
    }
    return command.isEmpty() ? CommandKind::Nothing : CommandKind::Desktop;
}

void RunLinkCommand(const QString& command, quint8 StartSize, LinksHost& host)
{
    Module1::Hide_All_LinksMenus();
    switch (classifyCommand(command)) {
    case CommandKind::ReminderEditor:
        host.showReminderEditor();
        break;
    case CommandKind::LinksEditor:
        host.showLinksEditor();
        break;
    case CommandKind::ProgramSetup:
        host.showProgramSetup();
        break;
    case CommandKind::NotesEditor:
        host.showNotesEditor();
        break;
    case CommandKind::SetupWizard:
        host.showSetupWizard();
        break;
    case CommandKind::HelpContents:
        host.showHelpContents();
        break;
    case CommandKind::AboutBox:
        host.showAboutBox();
        break;
    case CommandKind::Desktop:
        ShellOpen::openPathOrSay(command, StartSize);
        break;
    case CommandKind::Nothing:
        break;
    }
    Module1::Unload_All_LinksMenus();
}

} // namespace LinkCommandRunner
