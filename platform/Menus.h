#pragma once

#include <QList>
#include <QPoint>
#include <QString>

namespace platform {

// One entry of a popup menu. An item with children opens a submenu; "-" as text is a separator.
struct MenuItem
{
    QString text;
    int id = -1;
    bool enabled = true;
    bool checked = false;
    QList<MenuItem> children;

    static MenuItem separator() { return MenuItem{QStringLiteral("-"), -1, false, false, {}}; }
};

// Popup menus that block until the user chooses or dismisses them.
class Menus
{
public:
    virtual ~Menus() = default;
    // Shows `items` at the screen position `at`; returns the id of the chosen item, or -1.
    virtual int popup(const QList<MenuItem>& items, const QPoint& at) = 0;
};

} // namespace platform
