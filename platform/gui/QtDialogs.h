#pragma once

#include "platform/Dialogs.h"

#include <memory>

class QDialog;

namespace platform {

// QMessageBox and QInputDialog on the active window, titled "Tolvane" unless told otherwise, kept
// above the other windows (the toolbar among them) while they wait for an answer.
// Unattended runs (TOLVANE_UNATTENDED=1, as the program tests start it) and every box after
// stopWaiting write the text to standard error instead, since nobody is there to answer; so does a
// text shown while the program waits (a WaitNotice otherwise), once each time it changes.
std::unique_ptr<Dialogs> makeQtDialogs();

// Whether a box is placed again at each size it takes (a message box, sized by its text), or
// only as it is shown and once it is framed (a dialog the user may size).
enum class BoxSizing { ByItsText, ByTheUser };

// Places `dialog` as every box of ours stands, and keeps it off the taskbar as every box that
// belongs to a window of ours on the screen: in the middle of the framed window of ours it
// belongs to (its parent's window), or of the primary screen when that is none or `overOwner` is
// false, its whole frame inside the part of the nearest screen its panels leave; as it is
// shown, and again once the window manager has framed it. Called just before it is shown: on
// X11 it first asks the window manager the frame it will give the dialog and waits for the
// answer (events run meanwhile, the user's input held back), so that the dialog is mapped where
// it stands.
void placeAsBox(QDialog& dialog, BoxSizing sizing, bool overOwner = true);

} // namespace platform
