#pragma once

#include "platform/Menus.h"

namespace platform {

// Popup menus over QMenu::exec.
class QtMenus : public Menus
{
public:
    int popup(const QList<MenuItem>& items, const QPoint& at) override;
};

} // namespace platform
