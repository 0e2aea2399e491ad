#pragma once

// The one QApplication of the benchmarks that need windows, made at the first call, on the
// offscreen platform unless QT_QPA_PLATFORM names another.
void ensureApplication();
