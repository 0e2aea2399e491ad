#include "widgets/Module1_ClockFace.h"

#include "widgets/frmClock.h"

namespace Module1 {

VirtualDC ClockFaceDC;

void Create_ClockFace_Cache()
{
    ClockFaceDC.Destroy();
    // Drawn straight into the cache: the picker window is not built for it (an open picker,
    // never the case at start-up, is left as it is).
    frmClock::instance().createFaceSurface(ClockFaceDC);
}

void resetClockFaceCache()
{
    ClockFaceDC.Destroy();
}

} // namespace Module1
