#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

// The program's own check box: three controls on one container, a 13 by 13 pixel frame, a
// 16 by 16 tick picture over it (shown = ticked) and a caption 18 pixels right of the frame.
// The container itself receives presses and releases over the frame (the frame lets them
// through) and hands them to a DrawnCheckGroup; the tick picture and the caption take their own
// clicks. A box whose tag is not empty is disabled: its frame is filled grey and it never ticks.
class DrawnCheckBox : public QObject
{
    Q_OBJECT
public:
    static constexpr int FrameSize = 13;
    static constexpr int TickSize = 16;
    // Where the tick picture lies from the frame's corner, and the caption from the frame's left.
    static constexpr int TickOffsetX = -2;
    static constexpr int TickOffsetY = -4;
    static constexpr int CaptionOffsetX = 18;
    static constexpr quint32 BorderColor = 0x808080;
    static constexpr quint32 DisabledFill = 0xE0E0E0;
    static constexpr quint32 CaptionColor = 0x404040;

    // The three controls are children of `container`, the frame at (left, top) in its pixels.
    DrawnCheckBox(QWidget* container, int left, int top, const QString& caption, bool rounded = true);
    ~DrawnCheckBox() override;

    QWidget* frame() const;
    QWidget* tick() const;
    QLabel* caption() const;

    // The frame's place when not drawn pressed.
    int left() const { return m_left; }
    int top() const { return m_top; }

    // Ticked means the tick picture is shown. Setting it changes nothing else.
    bool ticked() const;
    void setTicked(bool on);

    const QString& tag() const { return m_tag; }
    bool isDisabled() const { return !m_tag.isEmpty(); }
    // Tag "-", the frame filled grey and the tick hidden.
    void disable();
    // An empty tag and a transparent frame; the tick is left as it is.
    void enable();

    // Drawn pressed: the frame 1 pixel right and down.
    bool isPressed() const { return m_pressed; }
    void setPressed(bool on);

    // Whether the point (container pixels) lies on the frame at its unpressed place, far edges
    // included.
    bool holds(const QPoint& p) const;

signals:
    // A left click on the shown tick picture, or on the caption.
    void tickClicked();
    void captionClicked();

private:
    class Frame;
    class Clickable;

    int m_left;
    int m_top;
    QString m_tag;
    bool m_pressed = false;
    Frame* m_frame;
    Clickable* m_tick;
    Clickable* m_caption;
};

// The mouse handling that a container gives its drawn check boxes. Boxes are tested in the order
// they were added; the first whose frame holds the point wins.
class DrawnCheckGroup : public QObject
{
    Q_OBJECT
public:
    explicit DrawnCheckGroup(QObject* parent = nullptr);

    // Adds a box (owned by the caller's container) and takes its tick and caption clicks.
    void add(DrawnCheckBox* box);
    DrawnCheckBox* box(int index) const { return m_boxes[size_t(index)]; }
    int count() const { return int(m_boxes.size()); }
    // The box drawn pressed, -1 when none.
    int pressedIndex() const { return m_pressed; }
    // Forgets the pressed box without moving its frame (a window being loaded again).
    void reset() { m_pressed = -1; }

    // The container's press and release, left button only, at container pixels: a press draws
    // the hit box pressed; a release puts the pressed one back and ticks the box under the
    // pointer, which need not be the one pressed.
    void mouseDown(Qt::MouseButton button, const QPoint& p);
    void mouseUp(Qt::MouseButton button, const QPoint& p);

    // A click on a shown tick clears it; a click on the caption clears a ticked box and ticks
    // an unticked one (unless disabled) as a release on its frame's corner does.
    void tickClick(int index);
    void captionClick(int index);

signals:
    // A box's tick was shown (again, when it already was) or hidden by the mouse.
    void changed(int index);

private:
    void releasePressed();
    int hit(const QPoint& p) const;

    std::vector<DrawnCheckBox*> m_boxes;
    int m_pressed = -1;
};
