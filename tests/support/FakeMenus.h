#pragma once

#include "platform/Menus.h"

#include <QList>

#include <functional>

namespace testsupport {

// Records every popup (its items and position) and answers from a script: the next scripted
// id, else what `chooser` picks, else -1 (dismissed). `onShow` runs while the menu is "open",
// so a test can look at the program's state at that moment.
class FakeMenus : public platform::Menus
{
public:
    struct Shown
    {
        QList<platform::MenuItem> items;
        QPoint at;
    };

    int popup(const QList<platform::MenuItem>& items, const QPoint& at) override
    {
        shown.append({items, at});
        if (onShow)
            onShow();
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (chooser)
            return chooser(items);
        return -1;
    }

    // The id of the item whose text is `text`, searched through submenus; -1 when absent.
    static int idOf(const QList<platform::MenuItem>& items, const QString& text)
    {
        for (const platform::MenuItem& item : items) {
            if (item.text == text)
                return item.id;
            int inner = idOf(item.children, text);
            if (inner != -1)
                return inner;
        }
        return -1;
    }

    QList<Shown> shown;
    QList<int> answers;
    std::function<int(const QList<platform::MenuItem>&)> chooser;
    std::function<void()> onShow;
};

} // namespace testsupport
