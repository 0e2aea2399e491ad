/*
 * Keeps a text box from showing a cut line at its bottom by turning the height left over after the
 * last whole line into a viewport margin, recomputed by fit() on each resize and font change.
 */
#include "widgets/WholeLines.h"

#include <QEvent>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace widgets {

int textLinePitch(const QFont& font)
{
    QTextLayout layout(QStringLiteral("Xg"), font);
    layout.setTextOption(QTextOption(Qt::AlignLeft));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    // At least 1, because linesShown divides by it.
    return std::max(1, int(std::ceil(line.height())));
}

WholeLinesBox::WholeLinesBox(QWidget* parent, const QMargins& least) : QPlainTextEdit(parent), m_least(least)
{
    setFrameShape(QFrame::NoFrame);
    // The document's own default margin would shift the text and upset the line count.
    document()->setDocumentMargin(0);
    // The margins are the box's own face, not the window behind it.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    fit();
}

void WholeLinesBox::resizeEvent(QResizeEvent* event)
{
    fit();
    QPlainTextEdit::resizeEvent(event);
}

void WholeLinesBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fit();
    QPlainTextEdit::changeEvent(event);
}

int WholeLinesBox::linesShown() const
{
    const int inside = height() - 2 * frameWidth() - m_least.top() - m_least.bottom();
    return std::max(0, inside / textLinePitch(font()));
}

void WholeLinesBox::fit()
{
    // A box too low for one line keeps all its room for the line it cuts.
    const int lines = linesShown();
    const int room = height() - 2 * frameWidth() - m_least.top();
    // Height 100, top and bottom 4, pitch 16: 92 / 16 gives 5 lines, and 96 - 80 leaves 16 blank,
    // which includes the bottom 4.
    const int blank = lines == 0 ? 0 : std::max(0, room - lines * textLinePitch(font()));
    const QMargins wanted(m_least.left(), m_least.top(), m_least.right(), blank);
    // New margins resize the viewport, which can lead back here through resizeEvent; by then they
    // match and nothing is set again.
    if (viewportMargins() != wanted)
        setViewportMargins(wanted);
}

} // namespace widgets
