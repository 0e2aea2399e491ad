#pragma once

#include <QObject>
#include <QPointer>

class QScrollBar;
class QWidget;

// The one wheel rule for a list drawn beside its own scroll bar: the wheel over the list (over its
// rows, its header and the controls on it that leave the wheel alone) does what the same wheel
// does over the scroll bar. The bar moves by its arrows' step, the desktop's lines per notch,
// adds up partial turns and moves at most a page per turn. A list whose bar is disabled (it fits)
// does not move and the wheel goes no further; a hidden bar leaves the wheel to the parents.
// Owned by the list.
class WheelArrows : public QObject
{
public:
    WheelArrows(QWidget* list, QScrollBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QScrollBar> m_bar;
};
