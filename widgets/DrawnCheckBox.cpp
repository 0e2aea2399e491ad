/*
 * Builds a check box from three sibling widgets and gives a group of them their mouse behaviour.
 * Presses on a frame go to the container and reach the group through mouseDown and mouseUp, while
 * the tick and caption catch their own clicks and reach it through signals. The group changes the
 * box first and then emits changed with its index. The tick's hidden state is the only record of
 * whether a box is ticked, and the tag the only record of whether it is disabled.
 */
#include "widgets/DrawnCheckBox.h"

#include "platform/Geometry.h"
#include "platform/gui/Colors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <utility>

namespace {

// The tick picture: a ticked box drawn over the frame's place inside the 16 by 16 square.
QPixmap tickPicture(bool rounded)
{
    QPixmap pm(DrawnCheckBox::TickSize, DrawnCheckBox::TickSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Undoes the picture's offset so that this box covers the frame exactly: it starts at 2.5, 4.5
    // in a picture placed 2 pixels left of and 4 above the frame, which is 0.5, 0.5 in the frame.
    const QRectF box(-DrawnCheckBox::TickOffsetX + 0.5, -DrawnCheckBox::TickOffsetY + 0.5,
                     DrawnCheckBox::FrameSize - 1, DrawnCheckBox::FrameSize - 1);
    p.setPen(platform::colorFromRef(DrawnCheckBox::BorderColor));
    p.setBrush(Qt::white);
    if (rounded)
        p.drawRoundedRect(box, 3, 3);
    else
        p.drawRect(box);
    QPen tickPen(platform::colorFromRef(0x800000), 2.0);
    tickPen.setCapStyle(Qt::RoundCap);
    tickPen.setJoinStyle(Qt::RoundJoin);
    p.setPen(tickPen);
    QPainterPath path;
    path.moveTo(4.5, 9.5);
    path.lineTo(7.0, 12.5);
    // The long stroke ends at y = 2, above the box's top line at 4.5, which is why the picture is
    // larger than the frame.
    path.lineTo(14.0, 2.0);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return pm;
}

} // namespace

// The frame: paints itself and lets every mouse event through to the container.
class DrawnCheckBox::Frame : public QWidget
{
public:
    Frame(QWidget* parent, bool rounded) : QWidget(parent), m_rounded(rounded)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(FrameSize, FrameSize);
    }
    void setFilled(bool on)
    {
        m_filled = on;
        update();
    }
    bool filled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, m_rounded);
        p.setPen(platform::colorFromRef(BorderColor));
        p.setBrush(m_filled ? QBrush(platform::colorFromRef(DisabledFill)) : QBrush(Qt::NoBrush));
        // The half pixel centres the one-pixel pen on the outermost pixels, so the border fills
        // the 13 by 13 square without being cut off.
        const QRectF r(0.5, 0.5, FrameSize - 1, FrameSize - 1);
        if (m_rounded)
            p.drawRoundedRect(r, 3, 3);
        else
            p.drawRect(r);
    }

private:
    bool m_rounded;
    bool m_filled = false;
};

// A control that takes its own presses and reports a left click (press and release on it), so
// the container never sees them.
class DrawnCheckBox::Clickable : public QLabel
{
public:
    Clickable(QWidget* parent, std::function<void()> onClick) : QLabel(parent), m_onClick(std::move(onClick))
    {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        m_down = e->button() == Qt::LeftButton;
        // An ignored press would travel on to the container, and the group would handle it as
        // well.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        // The second press of a double click leaves m_down false, so the release after it reports
        // nothing.
        const bool click =
            m_down && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_down = false;
        if (click)
            m_onClick();
    }
    // The second press of a double click is no click of its own.
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }

private:
    std::function<void()> m_onClick;
    bool m_down = false;
};

DrawnCheckBox::DrawnCheckBox(QWidget* container, int left, int top, const QString& caption, bool rounded)
    : QObject(container), m_left(left), m_top(top)
{
    // The frame is created first, so the tick and the caption stack above it.
    m_frame = new Frame(container, rounded);
    m_frame->move(left, top);

    m_tick = new Clickable(container, [this] { emit tickClicked(); });
    m_tick->setPixmap(tickPicture(rounded));
    m_tick->setGeometry(left + TickOffsetX, top + TickOffsetY, TickSize, TickSize);
    m_tick->hide();

    m_caption = new Clickable(container, [this] { emit captionClicked(); });
    // Plain text keeps a caption that looks like markup from being rendered as rich text.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setText(caption);
    QPalette pal = m_caption->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(CaptionColor));
    m_caption->setPalette(pal);
    m_caption->setAutoFillBackground(false);
    m_caption->adjustSize();
    m_caption->move(left + CaptionOffsetX, top);
}

// The three controls are children of the container, which deletes them; nothing is freed here.
DrawnCheckBox::~DrawnCheckBox() = default;

QWidget* DrawnCheckBox::frame() const
{
    return m_frame;
}

QWidget* DrawnCheckBox::tick() const
{
    return m_tick;
}

QLabel* DrawnCheckBox::caption() const
{
    return m_caption;
}

bool DrawnCheckBox::ticked() const
{
    // Asks isHidden rather than isVisible, which is false for every child of a container not yet
    // shown and would make a ticked box read as unticked.
    return !m_tick->isHidden();
}

void DrawnCheckBox::setTicked(bool on)
{
    m_tick->setVisible(on);
    if (on)
        m_tick->raise();
}

void DrawnCheckBox::disable()
{
    m_tag = QStringLiteral("-");
    m_frame->setFilled(true);
    setTicked(false);
}

void DrawnCheckBox::enable()
{
    m_tag.clear();
    m_frame->setFilled(false);
}

void DrawnCheckBox::setPressed(bool on)
{
    m_pressed = on;
    // Moves from the stored place, not the current one, so repeated calls never add up. The tick
    // and caption stay where they are.
    m_frame->move(m_left + (on ? 1 : 0), m_top + (on ? 1 : 0));
}

bool DrawnCheckBox::holds(const QPoint& p) const
{
    // Uses the unpressed place, so the hit area does not shift with the frame. With the far edge
    // included, a box at left 10 holds x from 10 to 23.
    return platform::pointInRect(p.x(), p.y(), m_left, m_top, m_left + FrameSize, m_top + FrameSize);
}

DrawnCheckGroup::DrawnCheckGroup(QObject* parent) : QObject(parent) {}

void DrawnCheckGroup::add(DrawnCheckBox* box)
{
    // The index is fixed in the click handlers below; it stays right because boxes are only ever
    // appended.
    const int index = count();
    m_boxes.push_back(box);
    connect(box, &DrawnCheckBox::tickClicked, this, [this, index] { tickClick(index); });
    connect(box, &DrawnCheckBox::captionClicked, this, [this, index] { captionClick(index); });
}

void DrawnCheckGroup::releasePressed()
{
    if (m_pressed != -1)
        m_boxes[size_t(m_pressed)]->setPressed(false);
    m_pressed = -1;
}

int DrawnCheckGroup::hit(const QPoint& p) const
{
    for (int i = 0; i < count(); ++i)
        if (m_boxes[size_t(i)]->holds(p))
            return i;
    return -1;
}

void DrawnCheckGroup::mouseDown(Qt::MouseButton button, const QPoint& p)
{
    if (button != Qt::LeftButton)
        return;
    // Runs before the hit test, so a press that misses or meets a disabled box still puts back a
    // frame left pressed.
    releasePressed();
    const int i = hit(p);
    if (i == -1 || m_boxes[size_t(i)]->isDisabled())
        return;
    m_pressed = i;
    m_boxes[size_t(i)]->setPressed(true);
}

void DrawnCheckGroup::mouseUp(Qt::MouseButton button, const QPoint& p)
{
    if (button != Qt::LeftButton)
        return;
    releasePressed();
    const int i = hit(p);
    if (i == -1 || m_boxes[size_t(i)]->isDisabled())
        return;
    // A box already ticked is ticked again: its handler runs once more.
    m_boxes[size_t(i)]->setTicked(true);
    emit changed(i);
}

void DrawnCheckGroup::tickClick(int index)
{
    DrawnCheckBox* b = m_boxes[size_t(index)];
    // Guards direct callers: an unticked box has nothing to clear, and changed must not be emitted
    // for it.
    if (!b->ticked())
        return;
    b->setTicked(false);
    emit changed(index);
}

void DrawnCheckGroup::captionClick(int index)
{
    DrawnCheckBox* b = m_boxes[size_t(index)];
    if (b->ticked()) {
        tickClick(index);
        return;
    }
    // The frame's own corner counts as a hit, so this takes the same path as a release there: a
    // disabled box is refused, and otherwise the tick is set and changed emitted. If an earlier
    // box also holds that point, that one is hit instead.
    mouseUp(Qt::LeftButton, QPoint(b->left(), b->top()));
}
