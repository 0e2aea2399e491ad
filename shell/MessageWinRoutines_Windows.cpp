#include "shell/MessageWinRoutines.h"

#include "engine/RemindersModule.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "shell/AlertHost.h"
#include "shell/MainForm.h"
#include "shell/Module1.h"
#include "shell/Settings.h"
#include "shell/frmImportantRWin.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/TransparencyClass.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace MessageWinRoutines {

std::vector<MessageWindowEntry> MessageWindowTable(kAlertTableStartupLastPlace + 1);
std::vector<CenteredWindowEntry> CenteredWindowQueue(kAlertTableStartupLastPlace + 1);

namespace {

QPointer<frmImportantRWin> g_centered;

constexpr quint8 kLeft = 0;
constexpr quint8 kRight = 1;

// The first free place of `table`, after growing it by 20 places when none is free; -1 when an
// entry in use already holds this id pair.
template <class Entry>
qint32 takePlace(std::vector<Entry>& table, qint32 rs_ID, qint32 rs_ID2)
{
    qint32 freePlace = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        const Entry& e = table[i];
        if (e.InUse != 0) {
            if (e.rs_ID == rs_ID && e.rs_ID2 == rs_ID2)
                return -1;
        } else if (freePlace < 0) {
            freePlace = qint32(i);
        }
    }
    if (freePlace < 0) {
        freePlace = qint32(table.size());
        table.resize(table.size() + kAlertTableGrowth);
    }
    return freePlace;
}

// The toolbar's screen rectangle; a design-size toolbar centred at the screen's top while
// there is none.
QRect toolbarRect(const QRect& screen)
{
    if (MainForm* form = toolbar())
        return form->placedGeometry();
    return QRect(screen.x() + (screen.width() - MainForm::DesignWidth) / 2, screen.y(), MainForm::DesignWidth,
                 MainForm::DesignHeight);
}

// Shows a new alert window: faded in when fades are on, then kept above other windows.
void showAlertWindow(frmImportantRWin* w)
{
    if (Settings::IsWindowsXP && Settings::Global_UseTransparency) {
        GlobalTransparency().DoFadeIn(w, nullptr, true, w);
        GlobalTransparency().Enable_TC_Timer();
    } else {
        w->show();
    }
    Module1::Set_TopMost(w);
}

void clearHeads()
{
    for (MessageWindowEntry& e : MessageWindowTable)
        e.IsHead = 0;
}

} // namespace

MessageWindowPlace placeMessageWindow(const QRect& toolbar, const QRect& screen)
{
    const qint32 tbLeft = toolbar.x();
    const qint32 tbRight = toolbar.x() + toolbar.width();
    const qint32 leftLimit = screen.x() - kMessageColumnOverhang;
    const qint32 rightLimit = screen.x() + screen.width() + kMessageColumnOverhang;

    // A first window: column 1 right of the toolbar when it fits there, else left of it.
    const auto firstWindow = [&](quint8 upward) {
        MessageWindowPlace p;
        p.Upward = upward;
        p.Column = 1;
        if (tbRight + kMessageColumnPitch <= rightLimit) {
            p.Side = kRight;
            p.Left = tbRight;
        } else {
            p.Side = kLeft;
            p.Left = tbLeft - kMessageColumnPitch;
        }
        return p;
    };

    MessageWindowPlace place;
    const MessageWindowEntry* firstInUse = nullptr;
    const MessageWindowEntry* head = nullptr;
    qint16 highest[2] = {0, 0};
    for (const MessageWindowEntry& e : MessageWindowTable) {
        if (e.InUse == 0)
            continue;
        if (!firstInUse)
            firstInUse = &e;
        if (!head && e.IsHead == -1)
            head = &e;
        const int side = e.Side == kLeft ? 0 : 1;
        highest[side] = std::max(highest[side], e.Column);
    }

    if (!firstInUse) {
        // The windows extend upwards when the toolbar's middle is at or below the screen's.
        const qint32 top = toolbar.y() - screen.y();
        return firstWindow((top + toolbar.height()) >= (screen.height() - top) ? 1 : 0);
    }

    // All windows share the first one's direction. The side opposite to the newest entry's is
    // tried first, so the sides take turns; without a newest entry (it was closed) the right
    // side comes first, as for a first window. Either way the new window takes the column after
    // the last one on its side, never a place over an open window.
    place.Upward = firstInUse->Upward;
    const quint8 order[2] = {head ? quint8(head->Side == kLeft ? kRight : kLeft) : kRight,
                             head ? head->Side : kLeft};
    for (quint8 side : order) {
        const qint16 n = qint16(highest[side == kLeft ? 0 : 1] + 1);
        if (side == kLeft) {
            const qint32 left = tbLeft - n * kMessageColumnPitch;
            if (left >= leftLimit) {
                clearHeads();
                place.Side = kLeft;
                place.Column = n;
                place.Left = left;
                return place;
            }
        } else if (tbRight + n * kMessageColumnPitch <= rightLimit) {
            clearHeads();
            place.Side = kRight;
            place.Column = n;
            place.Left = tbRight + (n - 1) * kMessageColumnPitch;
            return place;
        }
    }

    // No column fits: the reminder waits in a window, the first that holds no waiting reminder,
    // else the one with the fewest, the oldest among equals.
    qint32 chosen = -1;
    for (size_t i = 0; i < MessageWindowTable.size(); ++i) {
        MessageWindowEntry& e = MessageWindowTable[i];
        if (e.InUse == 0 || e.IsJoined != 0)
            continue;
        e.IsHead = 0;
        if (e.Joined == 0) {
            chosen = qint32(i);
            break;
        }
        if (chosen < 0)
            chosen = qint32(i);
        else {
            const MessageWindowEntry& c = MessageWindowTable[size_t(chosen)];
            if (e.Joined < c.Joined || (e.Joined == c.Joined && e.ShownTick < c.ShownTick))
                chosen = qint32(i);
        }
    }
    if (chosen >= 0) {
        clearHeads();
        const MessageWindowEntry& c = MessageWindowTable[size_t(chosen)];
        place.Join = true;
        place.JoinPlace = chosen;
        place.Side = c.Side;
        place.Upward = c.Upward;
        place.Column = c.Column;
        return place;
    }
    return firstWindow(place.Upward);
}

namespace {

// Writes a new entry at `placeIndex`: the newest, shown in `window` (its own, or the window it
// waits in when `isJoined` is -1).
void fillEntry(qint32 placeIndex, const MessageWindowPlace& place, qint16 isJoined, qint32 slotIndex,
               qint32 rs_ID, qint32 rs_ID2, frmImportantRWin* window)
{
    MessageWindowEntry& e = MessageWindowTable[size_t(placeIndex)];
    e = MessageWindowEntry{};
    e.InUse = -1;
    e.ShownTick = qint32(platform::services().clock->tickMs());
    e.Side = place.Side;
    e.Upward = place.Upward;
    e.Column = place.Column;
    e.IsHead = -1;
    e.IsJoined = isJoined;
    e.SlotIndex = slotIndex;
    e.rs_ID = rs_ID;
    e.rs_ID2 = rs_ID2;
    e.Window = window;
}

} // namespace

void ShowMessageWindow(qint32 SlotIndex)
{
    const std::shared_ptr<const ReminderClass> r = RemindersModule::reminderAt(SlotIndex);
    if (!r)
        return;
    const qint32 rs_ID = r->rs_ID;
    const qint32 rs_ID2 = r->rs_ID2;
    const qint32 placeIndex = takePlace(MessageWindowTable, rs_ID, rs_ID2);
    if (placeIndex < 0)
        return;

    const QRect screen = platform::services().screens->primaryGeometry();
    const QRect tb = toolbarRect(screen);
    MessageWindowPlace place = placeMessageWindow(tb, screen);
    if (place.Join) {
        MessageWindowEntry& owner = MessageWindowTable[size_t(place.JoinPlace)];
        if (owner.Window && !owner.Window->isUnloading()) {
            fillEntry(placeIndex, place, -1, SlotIndex, rs_ID, rs_ID2, owner.Window);
            owner.Joined = qint16(owner.Joined + 1);
            owner.Window->AddReminder(placeIndex);
            return;
        }
        // The window that would hold it is gone: a window of its own in the first column.
        owner.InUse = 0;
        place = placeMessageWindow(tb, screen);
        if (place.Join)
            return;
    }

    auto* w = new frmImportantRWin();
    w->UpdateWindow(SlotIndex);
    const qint32 top = place.Upward == 1 ? tb.y() + tb.height() - w->height() : tb.y();
    w->move(place.Left, top);
    // A column that passes the screen's edge leaves the window inside the screen, in its column.
    widgets::keepOnScreen(w);
    fillEntry(placeIndex, place, 0, SlotIndex, rs_ID, rs_ID2, w);
    w->CurListIndex = placeIndex;
    showAlertWindow(w);
}

void ShowCenteredWindow(qint32 SlotIndex, qint16 MinimizeApps)
{
    const std::shared_ptr<const ReminderClass> r = RemindersModule::reminderAt(SlotIndex);
    if (!r)
        return;
    const qint32 placeIndex = takePlace(CenteredWindowQueue, r->rs_ID, r->rs_ID2);
    if (placeIndex < 0)
        return;
    CenteredWindowEntry& e = CenteredWindowQueue[size_t(placeIndex)];
    e.rs_ID = r->rs_ID;
    e.rs_ID2 = r->rs_ID2;
    e.InUse = -1;
    e.SlotIndex = SlotIndex;

    if (g_centered && g_centered->isVisible() && !g_centered->isUnloading()) {
        g_centered->AddReminder(placeIndex);
    } else {
        if (MinimizeApps != 0)
            MinimizeAllWindows();
        if (g_centered && !g_centered->isUnloading())
            g_centered->Unload();
        g_centered = new frmImportantRWin();
        frmImportantRWin* w = g_centered;
        w->IsVIReminder = true;
        w->CurListIndex = placeIndex;
        w->UpdateWindow(SlotIndex);
        const QRect screen = platform::services().screens->primaryGeometry();
        w->move(screen.x() + platform::roundHalfEven((screen.width() - w->width()) / 2.0),
                screen.y() + platform::roundHalfEven((screen.height() - w->height()) / 2.0));
        widgets::keepOnScreen(w);
        showAlertWindow(w);
        return;
    }
    Module1::Set_TopMost(g_centered);
}

void MinimizeAllWindows()
{
    platform::services().desktop->minimizeAll();
}

frmImportantRWin* centeredWindow()
{
    return g_centered.data();
}

void resetMessageWindows()
{
    std::vector<QPointer<frmImportantRWin>> windows;
    for (const MessageWindowEntry& e : MessageWindowTable)
        if (e.Window)
            windows.push_back(e.Window);
    windows.push_back(g_centered);
    MessageWindowTable.assign(kAlertTableStartupLastPlace + 1, MessageWindowEntry{});
    CenteredWindowQueue.assign(kAlertTableStartupLastPlace + 1, CenteredWindowEntry{});
    for (const QPointer<frmImportantRWin>& w : windows)
        delete w.data();
    g_centered = nullptr;
}

void runWindowOptionsMenu(qint32 SlotIndex, frmImportantRWin* Window, QPoint At)
{
    alertHost().runWindowOptionsMenu(SlotIndex, Window, At);
}

} // namespace MessageWinRoutines
