#pragma once

#include "platform/Services.h"

#include <memory>

namespace platform {

// The services of the running program: system clock, Qt message boxes, the POSIX account,
// Qt's event loop. Called once by main.
std::unique_ptr<Services> makeRealServices();

} // namespace platform
