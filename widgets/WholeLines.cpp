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
    return std::max(1, int(std::ceil(line.height())));
}

WholeLinesBox::WholeLinesBox(QWidget* parent, const QMargins& least) : QPlainTextEdit(parent), m_least(least)
{
    setFrameShape(QFrame::NoFrame);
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
    return std::max(1, inside / textLinePitch(font()));
}

void WholeLinesBox::fit()
{
    const int lines = linesShown();
    const int blank =
        std::max(0, height() - 2 * frameWidth() - m_least.top() - lines * textLinePitch(font()));
    const QMargins wanted(m_least.left(), m_least.top(), m_least.right(), blank);
    if (viewportMargins() != wanted)
        setViewportMargins(wanted);
}

} // namespace widgets
