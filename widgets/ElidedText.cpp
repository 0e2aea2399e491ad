/*
 * Cuts the text to the pixels available and sets the label only when the result differs from what
 * it already holds.
 */
#include "widgets/ElidedText.h"

#include <QFontMetrics>
#include <QLabel>

namespace widgets {

void setElidedText(QLabel* label, const QString& text, int width)
{
    const int room = width < 0 ? label->contentsRect().width() : width;
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    if (label->text() != shown)
        label->setText(shown);
}

} // namespace widgets
