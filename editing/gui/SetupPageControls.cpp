/*
 * Helpers that build page controls in one uniform look and recolour existing ones. Colours arrive
 * as numbers and pass through platform::colorFromRef before they enter a palette, where a single
 * role is changed and the rest kept.
 */
#include "editing/gui/SetupPageControls.h"

#include "editing/gui/EditorControls.h"
#include "platform/gui/Colors.h"

#include <QLabel>
#include <QLineEdit>

namespace SetupPageControls {

ShapeWidget* shape(QWidget* parent, const QRect& rect, quint32 border, std::optional<quint32> fill)
{
    auto* s = new ShapeWidget(parent, rect);
    s->setBorder(border);
    // The optional tells "no fill" from black: a fill of 0 still gives a solid face.
    if (fill) {
        s->setFill(*fill);
        s->setFillSolid(true);
    }
    return s;
}

QLabel* heading(QWidget* parent, const QString& text, int left, int top)
{
    QLabel* l = EditorControls::label(parent, text, left, top, 0x800000);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->adjustSize();
    return l;
}

QLineEdit* valueBox(QWidget* parent, int left, int top, int width, int maxLength, quint32 back)
{
    auto* e = new QLineEdit(parent);
    e->setGeometry(left, top, width, 13);
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(maxLength);
    e->setTextMargins(0, 0, 0, 0);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, platform::colorFromRef(back));
    e->setPalette(pal);
    return e;
}

// Set the box's font before calling. A 60 pixel text needs 60 + 4 + 1 = 65, so a box 50 wide grows
// to 65 and one 70 wide stays.
void holdWidest(QLineEdit* box, const QString& widest)
{
    // The line edit keeps two pixels on each side of its text and one for the caret.
    const int needed = box->fontMetrics().horizontalAdvance(widest) + 2 * 2 + 1;
    if (box->width() < needed)
        box->resize(needed, box->height());
}

// Qt paints a child's Window colour only when the widget fills its own background.
void setBack(QWidget* w, quint32 colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::colorFromRef(colour));
    w->setPalette(pal);
}

void setFore(QWidget* w, quint32 colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(colour));
    w->setPalette(pal);
}

} // namespace SetupPageControls
