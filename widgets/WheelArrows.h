#pragma once

#include <QObject>

class QScrollBar;
class QWidget;

// Scrolls a list with the mouse wheel as its scroll bar's arrows would: each notch of the wheel
// over the list (or over a row of it that lets the wheel through) is one arrow click, up or
// down; a wheel that turns in smaller steps adds them up to whole notches. The scroll bar's own
// wheel handling is left alone. Owned by the list.
class WheelArrows : public QObject
{
public:
    WheelArrows(QWidget* list, QScrollBar* bar);

    // Arrow clicks for a wheel turn of `angleDelta` (eighths of a degree, 120 a notch) on top of
    // what was left over, `rest`; the new rest stays in it. Positive counts scroll up.
    static int notches(int angleDelta, int& rest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* m_bar;
    int m_rest = 0;
};
