#pragma once

#include <QString>

// What the notes editor needs of the program around it; the shell hands one in when it opens
// the editor (shell/NotesEditorHost_Shell.cpp).
class NotesEditorHost
{
public:
    virtual ~NotesEditorHost() = default;
    // Turns an open help viewer that follows the windows to `pageName` (a file in the help
    // folder); nothing when it is closed or does not follow.
    virtual void updateHelpTopic(const QString& pageName) = 0;
    // Opens the help viewer on `pageName`; it shows itself once the page has loaded.
    virtual void showHelpPage(const QString& pageName) = 0;
};
