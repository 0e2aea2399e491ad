#pragma once

class QWidget;

namespace platform {

// Sets a top-level window's opacity (0 to 1) and sends it to the display server at once. On
// X11 a property change otherwise waits in the connection's buffer until the event loop next
// flushes it, which a run of short timer events can put off for seconds.
void setWindowOpacityNow(QWidget* window, double opacity);

} // namespace platform
