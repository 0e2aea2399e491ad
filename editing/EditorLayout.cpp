#include "editing/EditorLayout.h"

namespace EditorLayout {

Frame forScreenHeight(int screenHeight)
{
    Frame f;
    if (screenHeight >= kSmallScreenHeight)
        return f;
    f.small = true;
    f.clientHeight -= kShrink;
    f.viewportHeight -= kShrink;
    f.innerHeight -= kShrink;
    f.buttonTop -= kShrink;
    // The tab frame keeps its size; the window shows what fits below its top (25) and scrolls.
    f.tabAreaVisible = f.clientHeight - 25;
    return f;
}

} // namespace EditorLayout
