/*
 * An event filter on the page turns its mouse presses and releases into calls on the drawn check
 * boxes and consumes them, so the page's own mouse handlers never see them.
 */
#include "editing/gui/PageMouse.h"

#include "widgets/DrawnCheckBox.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

class PageMouseFilter : public QObject
{
public:
    PageMouseFilter(QWidget* page, DrawnCheckGroup* boxes) : QObject(page), m_boxes(boxes) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The guarded pointer turns null when the group is destroyed; the page then gets its mouse
        // events back.
        if (!m_boxes || watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            m_boxes->mouseDown(e->button(), e->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            m_boxes->mouseUp(e->button(), e->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // The second press of a double click is no press of its own; its release counts.
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<DrawnCheckGroup> m_boxes;
};

} // namespace

void routePageMouse(QWidget* page, DrawnCheckGroup* boxes)
{
    // The page owns the filter through the parent link, and eventFilter checks that same link to
    // recognise its page.
    page->installEventFilter(new PageMouseFilter(page, boxes));
}
