#pragma once

#include <QImage>
#include <QScrollBar>

namespace testsupport {

// Whether `bar` draws as a scroll bar in the application's own colours drawn the same size, at
// the same range, page and value, enabled or not: the plain style's handle on its track.
inline bool drawsAsPlainScrollBar(QScrollBar* bar)
{
    QScrollBar plain(bar->orientation());
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setValue(bar->value());
    plain.setEnabled(bar->isEnabled());
    plain.resize(bar->size());
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32) ==
           bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace testsupport
