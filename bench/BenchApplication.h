#pragma once

// The application object the window benchmarks need, made once per run.
namespace bench {

// Makes the QApplication on first use, on the offscreen platform unless QT_QPA_PLATFORM names
// another (xcb on a private X server measures what the screen gets).
void ensureApplication();

} // namespace bench
