/*
 * Holds weak pointers to the link menu windows in a growable array, so that they can be handled as
 * a group. Registration fills it from slot 0, and the count marks the part in use. A window
 * destroyed on its own leaves a null entry that still counts until the next unload, so the loops
 * check each pointer.
 */
#include "links/Module1_LinksMenus.h"

#include "links/LinksMenuView.h"

namespace Module1 {

QPointer<LinksMenuProtocol> Main_LinksMenu;
std::vector<QPointer<LinksMenuProtocol>> LinksMenu_List;
qint32 LinksMenu_Count = 0;
bool LinksMenu_ListCreated = false;

namespace {

constexpr size_t InitialEntries = 31;
constexpr size_t GrowEntries = 30;

} // namespace

void Register_LinksMenu(LinksMenuProtocol* Menu)
{
    if (!LinksMenu_ListCreated) {
        LinksMenu_List.assign(InitialEntries, nullptr);
        LinksMenu_ListCreated = true;
    }
    // With 31 entries and a count of 31, 31 > 30 holds: the list grows to 61 and the window goes
    // into slot 31.
    if (size_t(LinksMenu_Count) > LinksMenu_List.size() - 1)
        LinksMenu_List.resize(LinksMenu_List.size() + GrowEntries);
    LinksMenu_List[size_t(LinksMenu_Count)] = Menu;
    ++LinksMenu_Count;
}

void Unload_All_LinksMenus()
{
    // Unloading runs no code of other windows, but the entries are taken out first all the same,
    // so nothing can see a half-emptied registry.
    std::vector<QPointer<LinksMenuProtocol>> menus;
    for (qint32 i = 0; i < LinksMenu_Count; ++i) {
        menus.push_back(LinksMenu_List[size_t(i)]);
        LinksMenu_List[size_t(i)] = nullptr;
    }
    LinksMenu_Count = 0;
    for (const QPointer<LinksMenuProtocol>& menu : menus) {
        if (menu) {
            if (menu == Main_LinksMenu)
                Main_LinksMenu = nullptr;
            menu->Unload();
        }
    }
}

void Hide_All_LinksMenus()
{
    for (qint32 i = 0; i < LinksMenu_Count; ++i) {
        if (LinksMenuProtocol* menu = LinksMenu_List[size_t(i)].data())
            menu->view().hideWindow();
    }
}

bool mainLinksMenuVisible()
{
    return Main_LinksMenu && !Main_LinksMenu->isUnloaded() && Main_LinksMenu->Visible();
}

void resetLinksMenus()
{
    // Must come first, while the count still tells which entries hold windows.
    Unload_All_LinksMenus();
    Main_LinksMenu = nullptr;
    LinksMenu_List.clear();
    LinksMenu_Count = 0;
    LinksMenu_ListCreated = false;
}

} // namespace Module1
