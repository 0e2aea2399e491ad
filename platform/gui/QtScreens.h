#pragma once

#include "platform/Screens.h"

#include <memory>

namespace platform {

// The screens as Qt knows them (QGuiApplication::primaryScreen).
std::unique_ptr<Screens> makeQtScreens();

} // namespace platform
