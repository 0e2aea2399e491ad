/*
 * Implements the small widgets of the editor's pages and the helpers that create labels, buttons
 * and pages in one look. Shapes only paint, and let mouse events through to the widget below. The
 * label, help picture and mouse surface turn Qt mouse events into signals carrying points in their
 * own pixels, so pages can react without subclassing them. Setters on a shape store a value and
 * request a repaint; the drawing itself happens in its paint handler.
 */
#include "editing/gui/EditorControls.h"

#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/wbButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

ShapeWidget::ShapeWidget(QWidget* parent, const QRect& rect, Kind kind) : QWidget(parent), m_kind(kind)
{
    setGeometry(rect);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Also makes the border visible again, so a call after setBorderVisible(false) undoes the hiding.
void ShapeWidget::setBorder(quint32 colour, int width)
{
    m_border = colour;
    m_borderWidth = width;
    m_borderVisible = true;
    update();
}

void ShapeWidget::setFill(quint32 colour)
{
    m_fill = colour;
    update();
}

void ShapeWidget::setFillSolid(bool solid)
{
    m_solid = solid;
    update();
}

void ShapeWidget::setBorderVisible(bool on)
{
    m_borderVisible = on;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool round = m_kind != Rectangle;
    p.setRenderHint(QPainter::Antialiasing, round);
    // A hidden border counts as width 0, so the fill then reaches the widget's edges.
    const int w = m_borderVisible ? m_borderWidth : 0;
    // The border lies inside the shape's rectangle, as a shape's inside-solid border does.
    const qreal inset = w / 2.0;
    // A pen is centred on its outline, so the outline moves in by half the width: a border of 3
    // gives an inset of 1.5 and covers pixels 0 to 3 from the edge instead of being half cut off.
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(m_borderVisible ? QPen(platform::colorFromRef(m_border), w) : Qt::NoPen);
    p.setBrush(m_solid ? QBrush(platform::colorFromRef(m_fill)) : Qt::NoBrush);
    switch (m_kind) {
    case Rectangle:
        // With a 1-pixel pen, an integer rectangle is drawn one pixel further right and down than
        // its size, hence the -1; this keeps the thin border on whole pixels and inside the
        // widget.
        if (m_borderVisible && w == 1)
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        else
            p.drawRect(r);
        break;
    case RoundedRectangle:
        p.drawRoundedRect(r, 4, 4);
        break;
    case Ellipse:
        p.drawEllipse(r);
        break;
    }
}

ClickLabel::ClickLabel(QWidget* parent, const QString& text) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Remembers that the press began here, because a release counts as a click only after such
        // a press. Accepting the event keeps it from the parent.
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        // Cleared even when the pointer has left the label, so an abandoned click cannot carry
        // over to a later release.
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

HelpPicture::HelpPicture(QWidget* parent, int index, int left, int top) : QWidget(parent), m_index(index)
{
    setGeometry(left, top, kWidth, kHeight);
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // report nothing.
    setMouseTracking(true);
}

void HelpPicture::paintEvent(QPaintEvent*)
{
    // A blue disc with a white question mark.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(platform::colorFromRef(0x800000), 1));
    p.setBrush(platform::colorFromRef(0xF0C8A0));
    p.drawEllipse(QRectF(2.5, 1.5, 15, 15));
    QFont f = widgets::designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    p.setFont(f);
    p.setPen(platform::colorFromRef(0x800000));
    p.drawText(QRect(2, 1, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void HelpPicture::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved(m_index, event->position().toPoint());
}

// Reports the entry point as well, so a pointer that enters and then rests is noticed without a
// further move.
void HelpPicture::enterEvent(QEnterEvent* event)
{
    emit pointerMoved(m_index, event->position().toPoint());
}

MouseSurface::MouseSurface(QWidget* parent) : QWidget(parent) {}

void MouseSurface::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button(), event->position().toPoint());
    event->accept();
}

void MouseSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // mouseUp goes out before clicked, so receivers can finish their release handling before they
    // act on the click. Other buttons give mouseUp alone.
    emit mouseUp(event->button(), p);
    if (event->button() == Qt::LeftButton)
        emit clicked(p);
    event->accept();
}

namespace EditorControls {

QLabel* label(QWidget* parent, const QString& text, int left, int top, quint32 colour, int width, int height,
              bool wrap)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(colour));
    l->setPalette(pal);
    l->setWordWrap(wrap);
    // One negative dimension is enough to choose the size from the text. No font is set here, so
    // the text is measured in the font inherited from the parent at this moment.
    if (width < 0 || height < 0) {
        l->adjustSize();
        l->move(left, top);
    } else {
        l->setGeometry(left, top, width, height);
    }
    if (wrap)
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

wbButton* flatButton(QWidget* parent, const QString& caption, const QRect& rect, quint32 foreColour)
{
    auto* b = new wbButton(parent);
    b->setGeometry(rect);
    // The colours are in 0xBBGGRR order, so 0xFFD0D0 is a pale blue and not a pink.
    b->setBackColor(0xFFFAFA);
    b->setForeColor(foreColour);
    b->setHLcolor(0xFFD0D0);
    b->setHBorderColor(0xFF8080);
    b->setHForeColor(0x000000);
    b->setbordercolor(0xC0C0C0);
    b->HMouseover = true;
    b->setFont(widgets::designFont());
    b->setCaption(caption);
    return b;
}

QWidget* page(QWidget* parent, int width, int height)
{
    auto* w = new QWidget(parent);
    w->resize(width, height);
    // A plain child widget does not paint its own background; without this the white palette
    // colour set below would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    // An explicit hide keeps the page hidden when its parent is shown, so the caller has to show
    // the page it wants.
    w->hide();
    return w;
}

} // namespace EditorControls
