#pragma once

#include <QString>

class QLabel;

namespace widgets {

// Shows a one-line data text (a reminder's title, a category name) on `label`, cut to `width`
// pixels of the label's font and ended with an ellipsis where it is wider; -1 is the label's own
// width. The label's text is then what it shows.
void setElidedText(QLabel* label, const QString& text, int width = -1);

} // namespace widgets
