#include "widgets/WindowHelpers.h"

#include "platform/Services.h"

#include <QPainter>
#include <QWidget>

namespace widgets {

QPixmap drawnPicture(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    draw(p);
    return pm;
}

void centreOnScreen(QWidget* window, const QSize& clientSize)
{
    const QRect screen = platform::services().screens->primaryGeometry();
    window->move(screen.x() + (screen.width() - clientSize.width()) / 2,
                 screen.y() + (screen.height() - clientSize.height()) / 2);
}

void showOnTop(QWidget* window, bool giveFocus)
{
    window->show();
    window->raise();
    if (giveFocus)
        window->activateWindow();
}

} // namespace widgets
