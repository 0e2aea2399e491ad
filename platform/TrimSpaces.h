#pragma once

#include <QString>

namespace platform {

// The text without its leading and trailing spaces. Only spaces count: tabs and line ends are
// part of the text, as they are in the single-line fields and stored names this trims.
QString trimSpaces(const QString& text);

} // namespace platform
