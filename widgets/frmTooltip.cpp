/*
 * Layout and painting are two separate steps. Set_Text_and_Size breaks the text into m_lines,
 * storing each line's top and measured width, and sizes the window from them; paintEvent only
 * draws what is stored there. Both use the widget's font, so after a change of font or measure the
 * text has to be laid out again. The title plays no part in the size and can be set at any time.
 */
#include "widgets/frmTooltip.h"

#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "widgets/DesignFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kLineLeft = 12;
constexpr int kFirstTop = 24;
constexpr int kLineStep = 14;
constexpr int kGap = 8;

QFont titleFont()
{
    QFont f = widgets::designFont();
    f.setBold(true);
    f.setUnderline(true);
    return f;
}

} // namespace

frmTooltip::frmTooltip(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Tooltip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    platform::keepOffTaskbar(this);
    setFocusPolicy(Qt::NoFocus);
    setFont(widgets::designFont());
    // The size an empty text gives: 12 + 0 + 8 wide and 24 + 0 + 8 high.
    resize(20, 32);
}

void frmTooltip::setTitle(const QString& title)
{
    m_title = title;
    update();
}

int frmTooltip::measure(const QString& s) const
{
    if (m_measure)
        return m_measure(s);
    return QFontMetrics(font()).horizontalAdvance(s);
}

// Single spaces come first, so runs of spaces in s collapse. With 10 pixels a character and
// maxWidth 70, "a b c" (50) grows in the first gap to 60, in the second to 70, and the next try at
// 80 returns the 70-pixel line.
QString frmTooltip::justify(const QString& s, int maxWidth) const
{
    QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return s;
    std::vector<int> spaces(static_cast<size_t>(words.size() - 1), 1);
    auto join = [&] {
        QString out = words.front();
        for (qsizetype i = 1; i < words.size(); ++i)
            out += QString(spaces[static_cast<size_t>(i - 1)], QLatin1Char(' ')) + words[i];
        return out;
    };
    QString best = join();
    // Extra spaces go to the gaps from left to right, round and round, while the line fits.
    for (size_t k = 0;; k = (k + 1) % spaces.size()) {
        ++spaces[k];
        QString next = join();
        // The length limit ends the loop when the measure does not grow with added spaces.
        if (measure(next) > maxWidth || next.size() > 4 * s.size() + 64)
            return best;
        best = next;
    }
}

void frmTooltip::Set_Text_and_Size(const QString& Text, qint32 WordWrap_MaxWidth, bool Justified)
{
    m_lines.clear();
    int gap = 0;
    int widest = 0;
    // Splitting an empty string would give one empty part, and so one blank line; the test gives
    // no lines instead.
    const QStringList parts = Text.isEmpty() ? QStringList() : Text.split(QStringLiteral("\r\n"));
    for (const QString& part : parts) {
        if (part == QLatin1String("--")) {
            gap += kGap;
            continue;
        }
        QString s = part;
        // Each pass lays out one line and carries the remainder on in s. A break lies at index 1
        // or later, so s gets shorter and the loop ends.
        while (true) {
            QString caption = s;
            QString rest;
            bool broken = false;
            if (WordWrap_MaxWidth > 0 && measure(caption) > WordWrap_MaxWidth) {
                qsizetype breakAt = -1;
                // Index 0 is left out because a break there would make an empty line.
                for (qsizetype i = s.lastIndexOf(QLatin1Char(' ')); i > 0;
                     i = s.lastIndexOf(QLatin1Char(' '), i - 1)) {
                    if (measure(s.left(i)) <= WordWrap_MaxWidth) {
                        breakAt = i;
                        break;
                    }
                }
                // No part fits: the first word stands alone on its line and overflows.
                if (breakAt < 0)
                    breakAt = s.indexOf(QLatin1Char(' '), 1);
                if (breakAt > 0) {
                    caption = s.left(breakAt);
                    rest = s.mid(breakAt).trimmed();
                    // When only spaces follow the break, this is the last line of the part.
                    broken = !rest.isEmpty();
                    if (Justified)
                        caption = justify(caption, WordWrap_MaxWidth);
                }
            }
            // m_lines does not hold this line yet, so the first one lands at 24. For "A", "--",
            // "B" the tops are 24 and 24 + 14 + 8 = 46, and the window height is 24 + 8 + 28 + 8 =
            // 68.
            Line line{caption, kFirstTop + kLineStep * static_cast<int>(m_lines.size()) + gap,
                      measure(caption)};
            widest = std::max(widest, line.width);
            m_lines.push_back(line);
            if (!broken)
                break;
            s = rest;
        }
    }
    const int n = static_cast<int>(m_lines.size());
    resize(kLineLeft + widest + 8, kFirstTop + gap + kLineStep * n + 8);
    update();
}

void frmTooltip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), platform::colorFromRef(0xF3F3F3));
    p.setPen(platform::colorFromRef(0x80000008)); // window text
    // A 1-pixel pen draws one pixel beyond the rectangle's width and height, hence the - 1.
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    p.setFont(titleFont());
    QFontMetrics tm(p.font());
    // drawText takes the baseline, so the ascent is added to put the top of the text at 4.
    p.drawText(QPoint(4, 4 + tm.ascent()), m_title);
    p.setFont(font());
    QFontMetrics fm(font());
    for (const Line& line : m_lines)
        p.drawText(QPoint(kLineLeft, line.top + fm.ascent()), line.text);
}
