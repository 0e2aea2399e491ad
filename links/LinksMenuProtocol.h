#pragma once

#include "links/LinksData.h"
#include "links/MenuLayout.h"
#include "links/MenuTimer.h"
#include "platform/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class LinksHost;
class LinksMenuProtocol;
class LinksMenuView;

// One row of a menu window as the cascade and the command runner see it.
struct MenuRowInfo
{
    bool IsCategory = false; // a category row with a child window
    QPointer<LinksMenuProtocol> ChildMenu;
    qint32 CategoryIndex = 0;
    QString Command; // the link's URL without its prefix; "-" for a separator
    quint8 StartSize = 0;
};

// The rules of one link menu window (LinksMenuV2): its layout from a tree node, the highlight
// under the pointer, the cascade protocol with its parent and child windows, and the click that
// opens a category or runs a link. Its window draws it and feeds it pointer moves and clicks.
//
// Every window of a cascade is made with its parent's window; the references between windows
// are QPointers, so a call on a window that has gone does nothing.
//
// Files: LinksMenuProtocol.cpp (layout, show, rows and clicks), LinksMenuProtocol_Cascade.cpp
// (the pointer protocol).
class LinksMenuProtocol : public QObject
{
    Q_OBJECT
public:
    static constexpr int ShowMenuInterval = 500;
    static constexpr int MouseInsideInterval = 10;
    // HighlightedRow of a window in which no row has been highlighted since it loaded.
    static constexpr qint32 NoRow = -1000;

    LinksMenuProtocol(LinksMenuView& view, LinksHost& host);
    ~LinksMenuProtocol() override;

    // ---- Public members (the toolbar and the other menu windows use them) ----------------------

    bool IsMainForm = false;
    bool UseTransparencyOnThisForm = false;
    // Cleared on every pointer move over the window; nothing reads it.
    bool AvoidFadeOut = false;
    // The child window last opened from this one; never cleared.
    QPointer<LinksMenuProtocol> ChildForm;
    // The window that opened this one; none for the top window.
    QPointer<LinksMenuProtocol> ParentForm;
    // The category title of a child window; empty for the top window.
    QString Caption;

    // Lays the window out for `node` and makes, lays out and registers one hidden child window
    // for every category with content, depth first (a child is registered after its own
    // descendants). `CheckIfVisited` is not used.
    void LoadLinksData(const std::shared_ptr<LinksData>& node, bool CheckIfVisited);
    // Shows the window (fading in when this window fades), stores MenuRect and keeps the window
    // on top. The highlight bar starts hidden.
    void ShowForm();

    // The window's place, in screen pixels.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    bool Visible() const;

    // ---- The cascade protocol (LinksMenuProtocol_Cascade.cpp) ----------------------------------

    void ParentForm_ChildGotFocus();
    void ChidForm_HideAllChilds();
    void Child_ParentLostFocus();
    void Parent_ChildLostFocus();
    // Hides the window and the chain opened from it; the top window also starts the toolbar's
    // unload timer. Reports no failure.
    void HideForm();
    void Child_HideAllChilds();

    // Escape, typed in the window that holds the keyboard: the deepest shown window of the chain
    // opened from this one (this one when it opened none) is hidden at once, with its timers; the
    // top window's hide ends the cascade as every hide of it does. A window fading out counts as
    // shown.
    void closeDeepestMenu();
    // The keyboard that a window of the cascade held went to another program: the whole cascade
    // closes at once, from its top window, as a desktop menu closes when the keyboard leaves it.
    void keyboardTakenElsewhere();

    // A pointer move over the window's surface, its rows or markers, at window pixels (x, y).
    void Form_MouseMove(int x, int y);
    // A pointer move over a header caption.
    void HeaderCaption_MouseMove() { KeepMenuOpen(); }
    // The timers' events.
    void ShowMenuTimer_Timer();
    void MouseInsideFormTimer_Timer();

    // ---- Clicks -------------------------------------------------------------------------------

    // A click anywhere but the header captions and the markers: acts on the highlighted row.
    void ActivateSelectedRow();
    // Runs a link row's command; every menu window is hidden first and unloaded after.
    void RunLinkCommand(const QString& command, qint32 row);

    // Unloads the window (Module1::Unload_All_LinksMenus): its timers stop, it is hidden and
    // destroyed when the event loop next runs. Nothing it is asked afterwards does anything.
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

    // ---- State that the window draws and tests read -------------------------------------------

    const MenuLayout& layout() const { return m_layout; }
    const std::vector<MenuRowInfo>& RowInfo() const { return m_rowInfo; }
    qint32 OpenChildRow = -1;
    qint32 HighlightedRow = NoRow;
    // The window's rectangle on the screen, stored by ShowForm; the leave check's far edges
    // (right = left + width, bottom = top + height) count as inside.
    platform::Rect32 MenuRect;
    bool highlightVisible() const { return m_barVisible; }
    int highlightTop() const { return m_barTop; }
    bool showMenuTimerRunning() const { return m_showMenuTimer->isEnabled(); }
    qint32 showMenuTimerTag() const { return m_showMenuTag; }
    bool mouseInsideTimerRunning() const { return m_mouseInsideTimer->isEnabled(); }
    // Whether this window fades (its UseTransparencyOnThisForm and the desktop's fades).
    bool fadeMode() const;
    LinksMenuView& view() { return m_view; }

    // Whether the pointer is inside MenuRect, edges included. A pointer the desktop cannot tell
    // counts as inside, so the menus are never closed by a reading that failed.
    bool IsMouseInsideForm() const;

private:
    void KeepMenuOpen();
    // Fades the window out (fade mode) or hides it at once.
    void closeWindow(bool fade);
    void moveHighlightTo(qint32 row);
    void stopTimers();

    LinksMenuView& m_view;
    LinksHost& m_host;
    MenuLayout m_layout;
    std::vector<MenuRowInfo> m_rowInfo;
    std::unique_ptr<MenuTimer> m_showMenuTimer;
    std::unique_ptr<MenuTimer> m_mouseInsideTimer;
    qint32 m_showMenuTag = 0;
    bool m_barVisible = false;
    int m_barTop = 0;
    bool m_unloaded = false;
};
