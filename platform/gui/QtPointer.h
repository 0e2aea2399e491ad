#pragma once

#include "platform/Pointer.h"

#include <memory>

namespace platform {

// The pointer as Qt knows it (QCursor::pos on the primary screen's platform).
std::unique_ptr<Pointer> makeQtPointer();

} // namespace platform
