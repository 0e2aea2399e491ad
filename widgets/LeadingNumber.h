#pragma once

// The number readers live with the platform's core helpers, so the editors' rules (Qt Core
// only) read numbers as the windows do.
#include "platform/LeadingNumber.h"

namespace widgets {
using platform::leadingNumber;
using platform::wholeNumber;
} // namespace widgets
