#include "shell/Module1.h"

#include "platform/gui/WindowSystem.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Module1 {

namespace {
// The last window passed to Lock_WindowUpdate: its address for the comparison, and a guarded
// pointer so that a window destroyed meanwhile is never touched.
const void* g_lockedHandle = nullptr;
QPointer<QWidget> g_lockedWidget;
} // namespace

void Set_TopMost(QWidget* hWnd)
{
    if (!hWnd)
        return;
    if (!hWnd->isVisible()) {
        hWnd->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return;
    }
    // setWindowFlags() would hide a visible window; the native window takes the flag as it is.
    if (QWindow* native = hWnd->windowHandle())
        native->setFlags(native->flags() | Qt::WindowStaysOnTopHint);
    // On top of the others without taking the keyboard from where the user types.
    platform::raiseWithoutFocus(hWnd);
}

void Enable_DropShadow(QWidget*) {}

void Disable_DropShadow(QWidget*) {}

bool IsBetween(qint32 Value, qint32 Low, qint32 High)
{
    if (Value < Low)
        return false;
    return Value <= std::max(Low, High);
}

qint32 Lock_WindowUpdate(QWidget* hWnd)
{
    if (static_cast<const void*>(hWnd) == g_lockedHandle)
        return 0;
    if (g_lockedWidget)
        g_lockedWidget->setUpdatesEnabled(true);
    if (hWnd)
        hWnd->setUpdatesEnabled(false);
    g_lockedHandle = hWnd;
    g_lockedWidget = hWnd;
    return 1;
}

void resetWindowRoutines()
{
    if (g_lockedWidget)
        g_lockedWidget->setUpdatesEnabled(true);
    g_lockedHandle = nullptr;
    g_lockedWidget = nullptr;
}

} // namespace Module1
