#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <optional>

class QLabel;
class QLineEdit;
class QWidget;
class ShapeWidget;

// The controls the Date Setup and Hours Setup pages are drawn with. Colours are 0xBBGGRR.
namespace SetupPageControls {

// A band or frame of the page: a border, and a solid face when `fill` is given.
ShapeWidget* shape(QWidget* parent, const QRect& rect, quint32 border,
                   std::optional<quint32> fill = std::nullopt);
// A navy, underlined group heading.
QLabel* heading(QWidget* parent, const QString& text, int left, int top);
// A value box: 13 pixels high, no frame, centred text on `back`, at most `maxLength` typed.
QLineEdit* valueBox(QWidget* parent, int left, int top, int width, int maxLength, quint32 back);
// Widens a value box to the right, where its design width cannot show `widest` (its longest
// value) in the box's font; never narrows it.
void holdWidest(QLineEdit* box, const QString& widest);
void setBack(QWidget* w, quint32 colour);
void setFore(QWidget* w, quint32 colour);

} // namespace SetupPageControls
