#pragma once

#include "widgets/VirtualDC.h"

namespace Module1 {

// The clock face picture, made once at start-up and kept for the whole run; the clock picker
// copies it into its own surface on every redraw.
extern VirtualDC ClockFaceDC;

// Start-up: loads the clock picker hidden, copies its face picture into ClockFaceDC (a new
// surface of the picture's size) and unloads the picker again.
void Create_ClockFace_Cache();

// Drops the cached face (tests).
void resetClockFaceCache();

} // namespace Module1
