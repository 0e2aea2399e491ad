/*
 * Opens a tooltip window on pointer moves and closes it by polling. A move fills and places the
 * window, stores its number and the picture's rectangle, then starts the timer; a tick that finds
 * the pointer outside that rectangle, or its position unknown, calls close. Clearing the number
 * there lets the same picture open its tooltip again.
 */
#include "widgets/HelpTooltip.h"

#include "platform/Geometry.h"
#include "platform/Services.h"
#include "widgets/Module1_Tooltips.h"

#include <QWidget>

HelpTooltip::HelpTooltip(QWidget* owner, int wrapWidth)
    : QObject(owner), m_owner(owner), m_wrapWidth(wrapWidth), m_hideTimer(100, false)
{
    m_hideTimer.setHandler([this] { pollTick(); });
}

HelpTooltip::~HelpTooltip()
{
    delete m_window.data();
}

void HelpTooltip::pictureMouseMove(int index, QWidget* picture, const QPoint& local)
{
    if (!Module1::Tooltips_Loaded || index < 0 || static_cast<size_t>(index) >= Module1::TooltipTable.size())
        return;
    bool ok = false;
    // An empty tag fails toInt, so ok tells "none on show" from tooltip 0.
    int shown = m_tag.toInt(&ok);
    if (ok && shown == index)
        return;
    const Module1::TooltipEntry& entry = Module1::TooltipTable[static_cast<size_t>(index)];

    QPoint pointer = platform::services().pointer->position().value_or(picture->mapToGlobal(local));
    QPoint topLeft = pointer - local;
    // The two-point form keeps the corners as given: a picture 16 wide at x 100 gets right() 116,
    // where QRect(topLeft, size) would give 115.
    m_hoverRect = QRect(topLeft, QPoint(topLeft.x() + picture->width(), topLeft.y() + picture->height()));

    if (!m_window)
        m_window = new frmTooltip(m_owner);
    m_window->setTitle(entry.Title);
    m_window->Set_Text_and_Size(entry.Text, m_wrapWidth, false);

    // Right edge on the picture's left edge; kept on the screen near its left side.
    int left = m_hoverRect.left() - m_window->width();
    QRect screen = platform::services().screens->primaryAvailableGeometry();
    left = std::max(left, screen.left());
    m_window->move(left, m_hoverRect.top());
    m_window->show();
    m_tag = QString::number(index);
    m_hideTimer.setEnabled(true);
    m_hideWatch.rest();
}

void HelpTooltip::pollTick()
{
    std::optional<QPoint> p = platform::services().pointer->position();
    if (p && platform::pointInRect(p->x(), p->y(), m_hoverRect.left(), m_hoverRect.top(), m_hoverRect.right(),
                                   m_hoverRect.bottom())) {
        m_hideWatch.rest();
        return;
    }
    close();
}

void HelpTooltip::close()
{
    m_hideTimer.setEnabled(false);
    // Deleting the window also nulls the QPointer, so the next move builds a new one.
    delete m_window.data();
    m_tag.clear();
}
