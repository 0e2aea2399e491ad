#pragma once

#include "platform/Dialogs.h"

#include <memory>

namespace platform {

// QMessageBox and QInputDialog on the active window, titled "Tolvane" unless told otherwise, kept
// above the other windows (the toolbar among them) while they wait for an answer.
// Unattended runs (TOLVANE_UNATTENDED=1, as the program tests start it) and every box after
// stopWaiting write the text to standard error instead, since nobody is there to answer; so does a
// text shown while the program waits (a WaitNotice otherwise), once each time it changes.
std::unique_ptr<Dialogs> makeQtDialogs();

} // namespace platform
