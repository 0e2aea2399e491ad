#pragma once

// The path rules moved to the platform layer so that windows below the shell share them.
#include "platform/ShellOpen.h"
