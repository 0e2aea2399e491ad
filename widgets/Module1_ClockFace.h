#pragma once

#include "widgets/VirtualDC.h"

namespace Module1 {

// The clock face picture, made once at start-up (after the toolbar's first show) or by the first
// picker opened before that, and kept for the whole run; the clock picker copies it into its own
// surface on every redraw.
extern VirtualDC ClockFaceDC;

// Draws the face picture into ClockFaceDC (a new surface of the picture's size), without loading
// the picker window.
void Create_ClockFace_Cache();

// Drops the cached face (tests).
void resetClockFaceCache();

} // namespace Module1
