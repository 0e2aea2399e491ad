#pragma once

#include "platform/FileDialogs.h"

#include <memory>

namespace platform {

// A non-native QFileDialog: any name may be typed (it need not exist), links are returned as
// themselves, and the dialog is centred over its owner's frame (or the screen) before it shows.
std::unique_ptr<FileDialogs> makeQtFileDialogs();

// The type list in QFileDialog's form: "Description (patterns)", the patterns added when the
// description does not already end with them.
QStringList qtNameFilters(const QList<FileFilter>& filters);

} // namespace platform
