#pragma once

#include "platform/PointerWatch.h"
#include "platform/Timer.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

// The program's own tab strip: a row of tab headers over a vertical colour gradient; the selected
// tab is filled with a second gradient, and every tab has a left, a top and a right edge line.
// A click selects a tab and raises TabSelected; the strip shows no pages itself.
//
// Tabs is "width;caption;width;caption...", a width of -1 meaning 8 pixels per character of the
// caption, or more where the caption in the strip's font needs it to keep kCaptionMargin pixels
// from each edge line. Colours are 0xBBGGRR references. The constructor gives the stored defaults.
class CoolTab : public QWidget
{
    Q_OBJECT
public:
    struct TabEntry
    {
        qint32 Width = -1;
        QString Caption;
    };

    static constexpr int kMaxTabs = 31;
    static constexpr int kCaptionHeight = 20;
    static constexpr int kCaptionMargin = 5;

    explicit CoolTab(QWidget* parent = nullptr);

    quint32 SelectedColor1() const { return m_selected1; }
    void setSelectedColor1(quint32 c);
    quint32 SelectedColor2() const { return m_selected2; }
    void setSelectedColor2(quint32 c);
    quint32 UnselectedColor1() const { return m_unselected1; }
    void setUnselectedColor1(quint32 c);
    quint32 UnselectedColor2() const { return m_unselected2; }
    void setUnselectedColor2(quint32 c);
    const QString& Tabs() const { return m_tabs; }
    void setTabs(const QString& tabs);
    quint32 BorderColor1() const { return m_border1; }
    void setBorderColor1(quint32 c);
    quint32 BorderColor2() const { return m_border2; }
    void setBorderColor2(quint32 c);
    quint32 BorderColor3() const { return m_border3; }
    void setBorderColor3(quint32 c);
    // Colours the caption under the pointer; takes effect at the next pointer move.
    bool MouseOverHighlight() const { return m_mouseOverHighlight; }
    void setMouseOverHighlight(bool on) { m_mouseOverHighlight = on; }
    quint32 HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(quint32 c) { m_highlightColor = c; }

    // The tabs of a Tabs text: at most 31; an unpaired last width is ignored, a width part that
    // does not start with a number gives 0, and a negative width other than -1 counts as 0.
    static std::vector<TabEntry> parseTabs(const QString& tabs);
    // The colours (0xBBGGRR) of the gradient's rows 0 to height - 1 (row i is drawn at y = i + 1),
    // each channel stepping by (end - start) / (height - 1), summed in single precision.
    static std::vector<quint32> gradientRows(quint32 top, quint32 bottom, int height);

    // Layout of the parsed tabs, in the strip's pixels.
    int tabCount() const { return static_cast<int>(m_layout.size()); }
    int tabLeft(int i) const { return m_layout[static_cast<size_t>(i)].left; }
    int tabWidth(int i) const { return m_layout[static_cast<size_t>(i)].width; }
    int captionTop() const { return m_captionTop; }
    // The tab whose column holds x (left <= x <= left + width, first one wins), or -1.
    int hitTab(int x) const;

    qint32 SelectedTab() const { return m_selectedTab; }
    qint32 HoveredTab() const { return m_hoveredTab; }
    // The colour a caption is drawn in now.
    quint32 captionColor(int i) const;
    // The 10 ms hover poll; tests fire it instead of waiting.
    platform::Timer& hoverTimer() { return m_timer1; }

signals:
    void TabSelected(qint32 TabI);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Placed
    {
        int left;
        int width;
        QString caption;
    };

    void DrawTabs();
    void SelectTab(int index);
    // The caption label under a point of the strip, or -1.
    int captionAt(const QPoint& p) const;
    void hoverPoll();

    quint32 m_selected1 = 0xC0E0E0;
    quint32 m_selected2 = 0xE0E0E0;
    quint32 m_unselected1 = 0xE0E0E0;
    quint32 m_unselected2 = 0xE0D0D0;
    QString m_tabs = QStringLiteral("-1;Tab 1");
    quint32 m_border1 = 0;
    quint32 m_border2 = 0;
    quint32 m_border3 = 0;
    bool m_mouseOverHighlight = false;
    quint32 m_highlightColor = 0;

    std::vector<Placed> m_layout;
    int m_captionTop = 0;
    qint32 m_selectedTab = 0;
    qint32 m_hoveredTab = -1;
    QRect m_hoverCaptionRect; // screen: left, top, right, bottom, edges included
    qint32 m_lastMouseUpX = 0;
    int m_pressedCaption = -1; // the caption drawn 1 pixel right and down while pressed
    bool m_pressOnBackground = false;
    platform::Timer m_timer1;
    platform::PointerWatch m_hoverWatch{m_timer1};
};
