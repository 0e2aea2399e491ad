#include "widgets/Module1_ClockFace.h"

#include "widgets/frmClock.h"

namespace Module1 {

VirtualDC ClockFaceDC;

void Create_ClockFace_Cache()
{
    ClockFaceDC.Destroy();
    frmClock& clock = frmClock::instance();
    // An open picker (never the case at start-up) is left open.
    const bool wasLoaded = clock.isLoaded();
    clock.Load();
    const QImage& picture = clock.ClockPIC();
    ClockFaceDC.Create(clock.window(), picture.width(), picture.height());
    ClockFaceDC.LoadPicture(picture);
    if (!wasLoaded)
        clock.Unload();
}

void resetClockFaceCache()
{
    ClockFaceDC.Destroy();
}

} // namespace Module1
