#pragma once

#include "platform/Pointer.h"

#include <memory>

namespace platform {

// The pointer as Qt knows it: followed from our own windows' pointer events while it is over
// them, asked of the window system (QCursor::pos) otherwise.
std::unique_ptr<Pointer> makeQtPointer();

} // namespace platform
