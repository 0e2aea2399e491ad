/*
 * Builds a temporary menu tree from the item list, runs it modally and returns the chosen item's
 * id, which travels in the action's data.
 */
#include "platform/gui/QtMenus.h"

#include <QAction>
#include <QMenu>

namespace platform {

namespace {

void fill(QMenu& menu, const QList<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.text == QLatin1String("-")) {
            menu.addSeparator();
        } else if (!item.children.isEmpty()) {
            // An item with children only opens its submenu, so its own id and checked state are
            // not used.
            QMenu* sub = menu.addMenu(item.text);
            sub->setEnabled(item.enabled);
            fill(*sub, item.children);
        } else {
            QAction* action = menu.addAction(item.text);
            action->setData(item.id);
            action->setEnabled(item.enabled);
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    }
}

} // namespace

int QtMenus::popup(const QList<MenuItem>& items, const QPoint& at)
{
    QMenu menu;
    fill(menu, items);
    QAction* chosen = menu.exec(at);
    // Closing the menu without a choice gives null, reported as -1.
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace platform
