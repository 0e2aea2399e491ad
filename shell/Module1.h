#pragma once

#include <QtGlobal>

class QWidget;

namespace Module1 {

// The program's entry: runs the toolbar until it is closed and returns the exit code.
int Main();
// A second start asked for the toolbar: the window titled "Tolvane Toolbar" comes forward
// (MainForm::bringForward), also from the notification area. A shrunk toolbar stays shrunk.
void activateToolbarWindow();

// ---- Window routines shared by the toolbar, the alert windows, the menus and the editors ----

// Keeps the window above all others. Before the first show it sets the stay-on-top hint (which
// must be there before the window appears); on a visible window it changes the native window's
// flags without hiding it and raises it.
void Set_TopMost(QWidget* hWnd);
// The drop shadow under the toolbar's windows. X11 has no request for it (the compositor decides),
// so these do nothing; the setting that asks for them is kept and stored all the same.
void Enable_DropShadow(QWidget* hWnd);
void Disable_DropShadow(QWidget* hWnd);
// False when Value is below Low, else whether Value is not above the larger of Low and High.
bool IsBetween(qint32 Value, qint32 Low, qint32 High);
// Stops the window's repainting while a form is rebuilt; nullptr lets it paint again. A call with
// the window of the previous call does nothing and returns 0; otherwise the window locked before
// is unlocked, hWnd is locked and remembered, and the result is 1.
qint32 Lock_WindowUpdate(QWidget* hWnd);
// Forgets the window remembered by Lock_WindowUpdate (tests).
void resetWindowRoutines();

} // namespace Module1
