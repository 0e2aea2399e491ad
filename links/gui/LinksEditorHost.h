#pragma once

#include <QString>

// What the links editor needs of the program around it.
class LinksEditorHost
{
public:
    virtual ~LinksEditorHost() = default;
    // The help viewer follows the window that opened last (when it is set to).
    virtual void updateHelpTopic(const QString& pageName) = 0;
    // The link tree was built anew from the saved list: menus that show the old tree go.
    virtual void linksSaved() = 0;
};
