#pragma once

#include <QString>
#include <QtGlobal>

// What the reminder editor and its dialogs need of the program above them. The shell hands an
// implementation in when it opens the editor (shell/EditorHost_Shell.cpp); tests hand in a
// recording double. The editor never reaches the shell any other way.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // Delivers the reminder of ReminderTable slot `slot` now, exactly as a due reminder is
    // delivered (its sound, then by its display mode), without changing it ("Run").
    virtual void ShowReminder(qint32 slot) = 0;

    // Opens the help viewer on the help page `page` ("reminders_Reminders_Setup.html"); the
    // viewer shows once the page has loaded.
    virtual void showHelpPage(const QString& page) = 0;

    // Called when the editor loads: a help viewer that follows the context turns to `page`.
    virtual void Update_HelpTopic(const QString& page) = 0;

    // True while the desktop session is ending: the editor then closes without a commit.
    virtual bool SessionEnding() const = 0;

    // The Sound page's "Play": closes the previous test sound and plays `path` (trimmed by the
    // caller). False when the file cannot be opened as a sound; nothing plays then.
    virtual bool PlayTestSound(const QString& path) = 0;
    // Closes the test sound, if one is open (the editor closing).
    virtual void StopTestSound() = 0;
};
