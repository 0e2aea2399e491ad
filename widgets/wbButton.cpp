/*
 * A button that either paints its own face (Style 1) or shows a standard push button over it
 * (Style 0), and reports input through the same signals in both. The face, caption and border each
 * have a set colour and a shown colour: presses and hovering change the shown one, and their end
 * copies the set one back. Hovering starts with a mouse move and ends when a timer finds the
 * pointer outside a remembered screen rectangle. A signal's handler may destroy the button, so
 * code that goes on to use members after raising one first checks a QPointer to itself.
 */
#include "widgets/wbButton.h"

#include "widgets/ToolkitEvents.h"

#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

using ToolkitEvents::vbButton;
using ToolkitEvents::vbButtons;
using ToolkitEvents::vbShift;

namespace {

using platform::roundHalfEven;

constexpr quint32 kGlyphColor = 0x000000;
constexpr int kCaptionHeight = 13;

// The key code a window's KeyDown and KeyUp handlers see (the platform's virtual-key numbers).
qint16 vbKeyCode(const QKeyEvent* e)
{
    const int key = e->key();
    // The keypad comes first because its digits share Qt's key values with the main row: keypad 5
    // must give 101, not 53. Other keypad keys, such as Enter, fall through to the general tables.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return qint16(96 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // For these keys Qt's values and the virtual-key numbers are the same.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        key == Qt::Key_Space)
        return qint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return key > 0 && key < 0x80 ? qint16(key) : qint16(0);
    }
}

// A tooltip shown as the plain text it is, even when it looks like markup.
QString plainToolTip(const QString& text)
{
    // Qt guesses the format of a tooltip from its text. Text it would take for markup is escaped
    // and wrapped in a paragraph that keeps its spaces and line breaks.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// A 1-pixel outline that covers exactly the rectangle's pixels.
void drawOutline(QPainter& p, const QRect& r, const QColor& c)
{
    // An empty rectangle would otherwise still leave edge strips behind.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

} // namespace

wbButton::wbButton(QWidget* parent)
    : QWidget(parent), m_caption(QStringLiteral("Button 1")), m_hlColor(0xFFE0E0), m_backColor(0xFFC0C0),
      m_foreColor(0x80000012), m_hBorderColor(0xFFFFFF), m_hForeColor(0xFFFFFF), m_borderColor(0x000000),
      m_timer1(10, false)
{
    // The shown colours start out equal to the set ones; painting reads only the shown ones.
    m_faceColor = m_backColor;
    m_captionColor = m_foreColor;
    m_borderShown = m_borderColor;
    // Without tracking, moves arrive only while a mouse button is held, and hovering would not
    // start.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_timer1.setHandler([this] { hoverPoll(); });

    m_command1 = new QPushButton(m_caption, this);
    m_command1->hide();
    // The filter passes on the standard button's mouse and key events, while its click arrives
    // through the connection below.
    m_command1->installEventFilter(this);
    connect(m_command1, &QPushButton::clicked, this, [this] { emit Click(); });
    layout();
}

wbButton::~wbButton() = default;

void wbButton::applyDialogLook()
{
    setBackColor(0xFFFAFA);
    setForeColor(0x800000);
    setHLcolor(0xFFD0D0);
    HMouseover = true;
    setHBorderColor(0xFF8080);
    setHForeColor(0x000000);
    setbordercolor(0xC0C0C0);
}

// No repaint is needed: the colour is picked up by the next press.
void wbButton::setHLcolor(quint32 c)
{
    m_hlColor = c;
}

void wbButton::setCaption(const QString& text)
{
    m_caption = text;
    m_command1->setText(text);
    // Centred on the caption's width, which a layout set to the face width.
    m_captionTop = roundHalfEven(height() / 2.0 - 6);
    // With m_labelWidth equal to the width this gives -1, one pixel left of where layout puts the
    // caption.
    m_captionLeft = roundHalfEven(width() / 2.0 - m_labelWidth / 2.0 - 1);
    update();
}

// The shown colour is replaced at once, so a call during a press also ends the highlight.
void wbButton::setBackColor(quint32 c)
{
    m_backColor = c;
    m_faceColor = c;
    update();
}

void wbButton::setForeColor(quint32 c)
{
    m_foreColor = c;
    m_captionColor = c;
    update();
}

void wbButton::setBackStyle(qint16 s)
{
    m_backStyle = s;
    update();
}

// Values other than 0 and 1 are ignored, as is the current one. A real change also makes the
// background opaque again.
void wbButton::setStyle(qint32 s)
{
    if (s == m_style || (s != 0 && s != 1))
        return;
    m_backStyle = 1;
    m_style = s;
    if (s == 0) {
        m_command1->setGeometry(rect());
        m_command1->show();
        // The standard button covers the face, so keyboard focus given to this widget has to go on
        // to it.
        setFocusProxy(m_command1);
    } else {
        setFocusProxy(nullptr);
        m_command1->hide();
    }
    update();
}

void wbButton::setHBorderColor(quint32 c)
{
    m_hBorderColor = c;
}

void wbButton::setHForeColor(quint32 c)
{
    m_hForeColor = c;
}

// Takes effect at once, even while the hover border is shown; the end of hovering then restores
// the new colour.
void wbButton::setbordercolor(quint32 c)
{
    m_borderColor = c;
    m_borderShown = c;
    update();
}

void wbButton::setToolTipTextLabel(const QString& text)
{
    m_toolTip = text;
    setToolTip(plainToolTip(text));
    // In Style 0 the pointer is over the standard button, so that one needs the tooltip as well.
    m_command1->setToolTip(plainToolTip(text));
}

void wbButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    placePicture();
}

void wbButton::setCenterImage(bool on)
{
    m_centerImage = on;
    placePicture();
}

// While the picture is centred the value is only stored; it counts once centring is turned off.
void wbButton::setImageTOP(qint32 top)
{
    m_imageTop = top;
    placePicture();
}

void wbButton::setImageLEFT(qint32 left)
{
    m_imageLeft = left;
    placePicture();
}

void wbButton::setAllowRightClick(bool on)
{
    m_allowRightClick = on;
}

void wbButton::Refresh()
{
    layout();
}

// Runs on every resize, as the label width, caption position, standard button and picture position
// all depend on the size. The caption rectangle spans the whole face and the text is centred
// inside it when painted.
void wbButton::layout()
{
    m_labelWidth = width();
    m_captionLeft = 0;
    m_captionTop = roundHalfEven(height() / 2.0 - 6);
    m_command1->setGeometry(rect());
    placePicture();
}

void wbButton::placePicture()
{
    // A picture larger than the face gets a negative position and is cut on both sides. A 16 by 16
    // picture on an 80 by 25 face lands at 32, 4.5, which painting rounds to 32, 4.
    if (m_centerImage)
        m_picturePos =
            QPointF(width() / 2.0 - m_picture.width() / 2.0, height() / 2.0 - m_picture.height() / 2.0);
    else
        m_picturePos = QPointF(m_imageLeft, m_imageTop);
    update();
}

void wbButton::DRAWShape(qint32 shapeTop, qint32 shapeLeft, qint32 shapeWidth, qint32 shapeHeight)
{
    // The arguments come top first but are stored x first. For a shape the last two fields hold
    // width and height, for a line its end point.
    m_glyphs.push_back({false, shapeLeft, shapeTop, shapeWidth, shapeHeight});
    update();
}

void wbButton::DRAWLine(qint32 LineX1, qint32 LineY1, qint32 LineX2, qint32 LineY2)
{
    m_glyphs.push_back({true, LineX1, LineY1, LineX2, LineY2});
    update();
}

// Later steps cover earlier ones: background, picture, border, glyphs in the order they were
// added, then the caption. With back style 0 the background is not filled.
void wbButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backStyle != 0)
        p.fillRect(rect(), platform::colorFromRef(m_faceColor));
    if (!m_picture.isNull())
        p.drawPixmap(QPoint(roundHalfEven(m_picturePos.x()), roundHalfEven(m_picturePos.y())), m_picture);
    drawOutline(p, rect(), platform::colorFromRef(m_borderShown));

    const QColor glyph = platform::colorFromRef(kGlyphColor);
    for (const Glyph& g : m_glyphs) {
        if (!g.isLine) {
            drawOutline(p, QRect(g.x1, g.y1, g.x2, g.y2), glyph);
            continue;
        }
        // A line leaves out its end pixel.
        QPen pen(glyph, 0);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(g.x1, g.y1, g.x2, g.y2);
    }

    p.setPen(platform::colorFromRef(m_captionColor));
    p.setFont(font());
    p.drawText(QRect(m_captionLeft, m_captionTop, m_labelWidth, kCaptionHeight),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_caption);
}

void wbButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout();
}

// MouseDown is raised before the press is recorded and the face highlighted, so its handler runs
// with the old state.
void wbButton::UserControl_MouseDown(qint16 Button, qint16 Shift, float X, float Y)
{
    const QPointer<wbButton> self(this);
    emit MouseDown(Button, Shift, X, Y);
    if (!self)
        return;
    m_pressedButton = Button;
    if (Button == 1 || (Button == 2 && m_allowRightClick)) {
        m_faceColor = m_hlColor;
        update();
    }
}

// The order is MouseUp, then the normal face colour, then Click, so a Click handler finds the
// button no longer highlighted.
void wbButton::UserControl_MouseUp(qint16 Button, qint16 Shift, float X, float Y)
{
    const QPointer<wbButton> self(this);
    emit MouseUp(Button, Shift, X, Y);
    if (!self)
        return;
    if (Button == 1 || (Button == 2 && m_allowRightClick)) {
        m_faceColor = m_backColor;
        update();
    }
    // An allowed right release counts by itself. Otherwise the last button pressed must have been
    // the left one, whichever is released now.
    const bool byButton = (Button == 2 && m_allowRightClick) || m_pressedButton == 1;
    // The face's far edges count as inside.
    const bool inside = X >= 0 && X <= width() && Y >= 0 && Y <= height();
    if (byButton && !AcceptsDBLClick && inside)
        emit Click();
}

// Buttons that vbButton maps to 0 raise no signals and get Qt's default handling.
void wbButton::mousePressEvent(QMouseEvent* event)
{
    const qint16 button = vbButton(event->button());
    if (button == 0)
        return QWidget::mousePressEvent(event);
    const QPointF pos = event->position();
    UserControl_MouseDown(button, vbShift(event->modifiers()), float(pos.x()), float(pos.y()));
}

void wbButton::mouseReleaseEvent(QMouseEvent* event)
{
    const qint16 button = vbButton(event->button());
    if (button == 0)
        return QWidget::mouseReleaseEvent(event);
    const QPointF pos = event->position();
    // UserControl_MouseUp may raise both MouseUp and Click, and either handler can destroy the
    // button before AcceptsDBLClick is read.
    const QPointer<wbButton> self(this);
    UserControl_MouseUp(button, vbShift(event->modifiers()), float(pos.x()), float(pos.y()));
    if (!self)
        return;
    // The platform's own click: a left release over the face.
    if (AcceptsDBLClick && button == 1 && rect().contains(pos.toPoint()))
        emit Click();
}

// The second press of a double click is a press like any other, and with AcceptsDBLClick on
// it also raises DblClick.
void wbButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointer<wbButton> self(this);
    // Qt sends the double-click event in place of the second press, so without this call that
    // press would raise no MouseDown.
    mousePressEvent(event);
    if (self && AcceptsDBLClick && event->button() == Qt::LeftButton)
        emit DblClick();
}

void wbButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    const QPointer<wbButton> self(this);
    emit MouseMove(vbButtons(event->buttons()), vbShift(event->modifiers()), float(pos.x()), float(pos.y()));
    // Hovering needs HMouseover and Style 1, and starts only once; further moves leave the
    // remembered rectangle alone.
    if (!self || !HMouseover || m_style != 1 || m_isHovering)
        return;
    const std::optional<QPoint> cursor = platform::services().pointer->position();
    if (!cursor)
        return;
    // The rectangle is taken once; a button moved while hovered keeps it until hovering ends.
    m_hoverRect =
        QRect(roundHalfEven(cursor->x() - pos.x()), roundHalfEven(cursor->y() - pos.y()), width(), height());
    m_isHovering = true;
    m_timer1.setEnabled(true);
    m_hoverWatch.rest();
    m_captionColor = m_hForeColor;
    m_borderShown = m_hBorderColor;
    update();
}

// Called by the timer while hovering. An unknown pointer position changes nothing, so the hover
// look stays until a known one lies outside.
void wbButton::hoverPoll()
{
    const std::optional<QPoint> cursor = platform::services().pointer->position();
    if (!cursor)
        return;
    if (!platform::pointInWindowRect(*cursor, m_hoverRect))
        endHover();
    else
        m_hoverWatch.rest();
}

// The colours come from the set values, so changes made through the setters while hovering are
// kept.
void wbButton::endHover()
{
    m_isHovering = false;
    m_timer1.setEnabled(false);
    m_captionColor = m_foreColor;
    m_borderShown = m_borderColor;
    update();
}

// Raises KeyDown, then KeyPress when the key has text. Returns the character, or -1 when there was
// no text or a handler destroyed the button; any other result therefore tells the caller that the
// button still exists.
int wbButton::raiseKeyPress(QKeyEvent* event)
{
    const QPointer<wbButton> self(this);
    qint16 code = vbKeyCode(event);
    emit KeyDown(code, vbShift(event->modifiers()));
    const QString text = event->text();
    if (!self || text.isEmpty())
        return -1;
    // Only the first UTF-16 unit of the text is reported.
    qint16 ascii = qint16(text.at(0).unicode());
    emit KeyPress(ascii);
    return self ? ascii : -1;
}

void wbButton::raiseKeyRelease(QKeyEvent* event)
{
    qint16 code = vbKeyCode(event);
    emit KeyUp(code, vbShift(event->modifiers()));
}

void wbButton::keyPressEvent(QKeyEvent* event)
{
    const bool space = event->key() == Qt::Key_Space;
    // m_spaceDown keeps auto-repeated presses from setting the highlight again.
    if (space && !m_spaceDown) {
        m_faceColor = m_hlColor;
        m_spaceDown = true;
        update();
    }
    // Auto-repeated presses click too, one click per press.
    if (raiseKeyPress(event) == ' ')
        emit Click();
    if (space)
        event->accept();
    else
        event->ignore();
}

void wbButton::keyReleaseEvent(QKeyEvent* event)
{
    // Some desktops send a release before every auto-repeated press; the key is still down.
    if (event->isAutoRepeat())
        return;
    const bool space = event->key() == Qt::Key_Space;
    if (space && m_spaceDown) {
        m_faceColor = m_backColor;
        m_spaceDown = false;
        update();
    }
    // The highlight is cleared first because the KeyUp handler may destroy the button; nothing
    // after this call touches a member.
    raiseKeyRelease(event);
    if (space)
        event->accept();
    else
        event->ignore();
}

void wbButton::focusOutEvent(QFocusEvent* event)
{
    // Once the focus is gone the release of the space bar goes elsewhere, so the pressed look is
    // ended here and no Click is raised.
    if (m_spaceDown) {
        m_spaceDown = false;
        m_faceColor = m_backColor;
        update();
    }
    QWidget::focusOutEvent(event);
}

void wbButton::changeEvent(QEvent* event)
{
    // The caption is painted with the widget's font, so a new font needs a repaint but no new
    // layout.
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

// In Style 0 the standard button's mouse and key events are the button's own.
bool wbButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_command1)
        return QWidget::eventFilter(watched, event);
    // A handler may destroy the button, and the standard button with it.
    const QPointer<wbButton> self(this);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const qint16 button = vbButton(me->button());
        // Positions are reported relative to this widget, as they are in Style 1.
        const QPointF pos = m_command1->mapTo(this, me->position());
        // No signal is raised for such a button, but the standard button still receives the event.
        if (button == 0)
            break;
        if (event->type() == QEvent::MouseButtonRelease)
            emit MouseUp(button, vbShift(me->modifiers()), float(pos.x()), float(pos.y()));
        else
            emit MouseDown(button, vbShift(me->modifiers()), float(pos.x()), float(pos.y()));
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPointF pos = m_command1->mapTo(this, me->position());
        emit MouseMove(vbButtons(me->buttons()), vbShift(me->modifiers()), float(pos.x()), float(pos.y()));
        break;
    }
    case QEvent::KeyPress:
        // The result is not used: the standard button turns the space bar into a click itself, and
        // acting on it here would raise Click twice.
        raiseKeyPress(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            raiseKeyRelease(static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    // False lets the standard button handle the event as usual. True stops the delivery when a
    // handler has destroyed it.
    return !self;
}
