#include "widgets/WheelArrows.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace {
constexpr int NotchDelta = 120;
} // namespace

WheelArrows::WheelArrows(QWidget* list, QScrollBar* bar) : QObject(list), m_bar(bar)
{
    list->installEventFilter(this);
}

int WheelArrows::notches(int angleDelta, int& rest)
{
    rest += angleDelta;
    const int whole = rest / NotchDelta;
    rest -= whole * NotchDelta;
    return whole;
}

bool WheelArrows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !m_bar)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int steps = notches(wheel->angleDelta().y(), m_rest);
    const auto action =
        steps > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    if (m_bar->isEnabled())
        for (int i = 0; i < std::abs(steps); ++i)
            m_bar->triggerAction(action);
    wheel->accept();
    return true;
}
