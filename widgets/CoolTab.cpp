/*
 * Turns a text of widths and captions into a row of placed tabs, paints them and reports the one
 * clicked. Changes of text, colours, size or font go through DrawTabs, which rebuilds m_layout and
 * asks for a repaint; painting and hit testing work from that layout. Clicks are judged on
 * release, against what the press recorded. Hovering starts in a mouse move and ends in a timer
 * poll, the two sharing m_hoveredTab and a caption rectangle in screen pixels.
 */
#include "widgets/CoolTab.h"

#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/LeadingNumber.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Holds a rounded channel to one byte; a larger value would spill into the neighbouring channel
// once shifted into place.
int clampByte(float v)
{
    return std::clamp(platform::roundHalfEven(v), 0, 255);
}

} // namespace

CoolTab::CoolTab(QWidget* parent) : QWidget(parent), m_timer1(10, false)
{
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFont(widgets::designFont());
    m_timer1.setHandler([this] { hoverPoll(); });
    DrawTabs();
}

void CoolTab::setSelectedColor1(quint32 c)
{
    m_selected1 = c;
    DrawTabs();
}
void CoolTab::setSelectedColor2(quint32 c)
{
    m_selected2 = c;
    DrawTabs();
}
void CoolTab::setUnselectedColor1(quint32 c)
{
    m_unselected1 = c;
    DrawTabs();
}
void CoolTab::setUnselectedColor2(quint32 c)
{
    m_unselected2 = c;
    DrawTabs();
}
void CoolTab::setTabs(const QString& tabs)
{
    m_tabs = tabs;
    DrawTabs();
}
void CoolTab::setBorderColor1(quint32 c)
{
    m_border1 = c;
    DrawTabs();
}
void CoolTab::setBorderColor2(quint32 c)
{
    m_border2 = c;
    DrawTabs();
}
void CoolTab::setBorderColor3(quint32 c)
{
    m_border3 = c;
    DrawTabs();
}

std::vector<CoolTab::TabEntry> CoolTab::parseTabs(const QString& tabs)
{
    std::vector<TabEntry> out;
    const QStringList parts = tabs.split(QLatin1Char(';'));
    // Integer division drops an unpaired part: "40;A;50" splits into three parts and gives one
    // tab. An empty text splits into one empty part and gives none.
    const qsizetype count = std::min<qsizetype>(parts.size() / 2, kMaxTabs);
    for (qsizetype i = 0; i < count; ++i) {
        double w = std::nearbyint(widgets::leadingNumber(parts[2 * i]));
        // The value is rounded before it is compared, so -1.4 also means "fit the caption". Values
        // above a million become 0, which keeps the cast in range.
        qint32 width = w == -1.0 ? -1 : (w < 0 || w > 1e6 ? 0 : static_cast<qint32>(w));
        out.push_back({width, parts[2 * i + 1]});
    }
    return out;
}

std::vector<quint32> CoolTab::gradientRows(quint32 top, quint32 bottom, int height)
{
    std::vector<quint32> rows;
    if (height <= 0)
        return rows;
    // A strip of one pixel row has no room to step: it takes the top colour.
    const int steps = std::max(height - 1, 1);
    float acc[3];
    float step[3];
    for (int c = 0; c < 3; ++c) {
        const int s = static_cast<int>((top >> (8 * c)) & 0xFF);
        const int e = static_cast<int>((bottom >> (8 * c)) & 0xFF);
        acc[c] = static_cast<float>(s);
        // For example, a channel going from 224 to 208 over 17 rows has 16 steps of -1, so the
        // first row is 224 and the last 208.
        step[c] = static_cast<float>(e - s) / static_cast<float>(steps);
    }
    for (int i = 0; i < height; ++i) {
        quint32 ref = 0;
        for (int c = 0; c < 3; ++c) {
            ref |= static_cast<quint32>(clampByte(acc[c])) << (8 * c);
            acc[c] += step[c];
        }
        rows.push_back(ref);
    }
    return rows;
}

void CoolTab::DrawTabs()
{
    m_layout.clear();
    int x = 0;
    for (const TabEntry& t : parseTabs(m_tabs)) {
        // "Tab 1" has 5 characters, so it gets 40 pixels, or its text width plus 10 if that is
        // more.
        const int w = t.Width == -1
                          ? std::max(8 * static_cast<int>(t.Caption.size()),
                                     fontMetrics().horizontalAdvance(t.Caption) + 2 * kCaptionMargin)
                          : t.Width;
        m_layout.push_back({x, w, t.Caption});
        // The right edge line is drawn at x + w, so the next tab starts one pixel further: a tab
        // at 0 of width 40 has its edges at 0 and 40, and its neighbour begins at 41.
        x += w + 1;
    }
    m_captionTop = platform::roundHalfEven(height() / 2.0 - 6);
    // A shorter Tabs text can leave the hovered index past the end of the new layout.
    if (m_hoveredTab >= tabCount())
        m_hoveredTab = -1;
    update();
}

int CoolTab::hitTab(int x) const
{
    for (int i = 0; i < tabCount(); ++i) {
        if (x >= tabLeft(i) && x <= tabLeft(i) + tabWidth(i))
            return i;
    }
    return -1;
}

// Stricter than hitTab: the right edge line does not count, and y must lie within the caption's 20
// rows.
int CoolTab::captionAt(const QPoint& p) const
{
    if (p.y() < m_captionTop || p.y() >= m_captionTop + kCaptionHeight)
        return -1;
    for (int i = 0; i < tabCount(); ++i) {
        if (p.x() >= tabLeft(i) && p.x() < tabLeft(i) + tabWidth(i))
            return i;
    }
    return -1;
}

quint32 CoolTab::captionColor(int i) const
{
    return i == m_hoveredTab ? m_highlightColor : 0;
}

void CoolTab::SelectTab(int index)
{
    m_selectedTab = index;
    DrawTabs();
    // Emitted after the new index is stored, so a handler reading SelectedTab gets the new tab. It
    // is also raised when the tab was already selected.
    emit TabSelected(m_selectedTab);
}

void CoolTab::resizeEvent(QResizeEvent*)
{
    DrawTabs();
}

void CoolTab::changeEvent(QEvent* event)
{
    // The tabs that fit their captions follow the strip's font.
    if (event->type() == QEvent::FontChange)
        DrawTabs();
    QWidget::changeEvent(event);
}

// Lines run from their first pixel up to, not including, their end point, as the system's line
// drawing does; so a tab's fill covers just its inside and the corners of its top edge stay
// background.
void CoolTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), platform::colorFromRef(0x8000000F));
    auto hLine = [&](int x1, int x2, int y, quint32 ref) {
        if (x2 > x1)
            p.fillRect(QRect(x1, y, x2 - x1, 1), platform::colorFromRef(ref));
    };
    auto vLine = [&](int x0, int y1, int y2, quint32 ref) {
        if (y2 > y1)
            p.fillRect(QRect(x0, y1, 1, y2 - y1), platform::colorFromRef(ref));
    };
    const std::vector<quint32> background = gradientRows(m_unselected1, m_unselected2, h);
    // Row i lands at y = i + 1 and starts at x = 1, so the top row and left column keep the plain
    // fill and the last gradient row falls below the strip, where it is clipped.
    for (int i = 0; i < static_cast<int>(background.size()); ++i)
        hLine(1, w, i + 1, background[static_cast<size_t>(i)]);
    const std::vector<quint32> selected = gradientRows(m_selected1, m_selected2, h);
    for (int i = 0; i < tabCount(); ++i) {
        const int x = tabLeft(i);
        const int tw = tabWidth(i);
        vLine(x, 1, h, m_border1);
        vLine(x + tw, 1, h, m_border3);
        hLine(x + 1, x + tw, 0, m_border2);
        if (i == m_selectedTab) {
            for (int r = 0; r < static_cast<int>(selected.size()); ++r)
                hLine(x + 1, x + tw, r + 1, selected[static_cast<size_t>(r)]);
        }
        QRect caption(x, m_captionTop, tw, kCaptionHeight);
        if (i == m_pressedCaption)
            caption.translate(1, 1);
        p.setPen(platform::colorFromRef(captionColor(i)));
        p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   m_layout[static_cast<size_t>(i)].caption);
    }
}

void CoolTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton &&
        event->button() != Qt::MiddleButton)
        return;
    // The press decides which kind of click the release may complete: one on this caption, or one
    // on the background when no caption was hit.
    m_pressedCaption = captionAt(event->position().toPoint());
    m_pressOnBackground = m_pressedCaption < 0;
    update();
}

void CoolTab::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The press state is copied and cleared before anything else, so the caption springs back
    // whichever button is released, and TabSelected handlers run with no press pending.
    const int pressed = m_pressedCaption;
    const bool onBackground = m_pressOnBackground;
    m_pressedCaption = -1;
    m_pressOnBackground = false;
    update();
    if (event->button() != Qt::LeftButton)
        return;
    if (pressed >= 0) {
        // A caption's click: released over the caption it was pressed on.
        if (captionAt(pos) == pressed)
            SelectTab(pressed);
        return;
    }
    // Here the release point picks the tab, at any height of its column. The bounds check is
    // needed because Qt keeps sending mouse events to the pressed widget after the pointer has
    // left it.
    if (onBackground && rect().contains(pos)) {
        m_lastMouseUpX = platform::roundHalfEven(event->position().x());
        int hit = hitTab(m_lastMouseUpX);
        if (hit >= 0)
            SelectTab(hit);
    }
}

void CoolTab::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_mouseOverHighlight)
        return;
    const QPoint local = event->position().toPoint();
    const int k = captionAt(local);
    // Leaving the captions is not handled here; hoverPoll takes the highlight away.
    if (k < 0)
        return;
    if (k == m_hoveredTab)
        return;
    const QPoint inCaption(local.x() - tabLeft(k), local.y() - m_captionTop);
    const QPoint screen = platform::services().pointer->position().value_or(mapToGlobal(local));
    // Subtracting the offset inside the caption gives its corner on the screen. With the pointer
    // at screen x 500, local x 45 and a tab at 41, the offset is 4 and the left edge 496.
    const QPoint topLeft = screen - inCaption;
    m_hoverCaptionRect = QRect(topLeft, QPoint(topLeft.x() + tabWidth(k), topLeft.y() + kCaptionHeight));
    m_hoveredTab = k;
    m_timer1.setEnabled(true);
    m_hoverWatch.rest();
    update();
}

// Polls the pointer because the strip gets no moves once the pointer is outside it. An unknown
// position counts as having left; the timer then stops until a move over a caption starts it
// again.
void CoolTab::hoverPoll()
{
    std::optional<QPoint> p = platform::services().pointer->position();
    if (p && platform::pointInRect(p->x(), p->y(), m_hoverCaptionRect.left(), m_hoverCaptionRect.top(),
                                   m_hoverCaptionRect.right(), m_hoverCaptionRect.bottom())) {
        m_hoverWatch.rest();
        return;
    }
    m_hoveredTab = -1;
    m_timer1.setEnabled(false);
    update();
}
