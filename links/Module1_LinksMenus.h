#pragma once

#include "links/LinksMenuProtocol.h"

#include <QPointer>
#include <QtGlobal>

#include <vector>

// The registry of link menu windows: every window made since the last unload, so that all of
// them can be hidden or unloaded together.
namespace Module1 {

// The top window last opened by the toolbar's "My Links" button; none before the first and once
// it has been unloaded (no window counts as not visible).
extern QPointer<LinksMenuProtocol> Main_LinksMenu;
// The registered windows: entries 0 to LinksMenu_Count - 1 are in use. Made with entries 0 to 30
// by the first registration and grown by 30 whenever full; never shrunk.
extern std::vector<QPointer<LinksMenuProtocol>> LinksMenu_List;
extern qint32 LinksMenu_Count;
extern bool LinksMenu_ListCreated;

void Register_LinksMenu(LinksMenuProtocol* Menu);
// Hides and unloads every registered window (destroyed when the event loop next runs) and
// empties the registry; the list keeps its size.
void Unload_All_LinksMenus();
// Hides every registered window; nothing is unloaded and their timers keep their state.
void Hide_All_LinksMenus();
// Whether the top window exists and is visible.
bool mainLinksMenuVisible();

// For tests: the registry before its first use (windows still registered are unloaded).
void resetLinksMenus();

} // namespace Module1
