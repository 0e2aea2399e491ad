#pragma once

#include <QPixmap>
#include <QSize>

#include <functional>

class QPainter;
class QWidget;

// Small pieces that the program's windows share.
namespace widgets {

// A transparent picture of w by h pixels painted by `draw` (the windows' own button pictures
// and icons).
QPixmap drawnPicture(int w, int h, const std::function<void(QPainter&)>& draw);

// Places a window of the given client size in the centre of the primary screen.
void centreOnScreen(QWidget* window, const QSize& clientSize);

// Shows a modeless window on top of the others, with the focus when asked.
void showOnTop(QWidget* window, bool giveFocus);

} // namespace widgets
