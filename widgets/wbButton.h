#pragma once

#include "platform/PointerWatch.h"
#include "platform/Timer.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

// The program's own flat push button: a face in BackColor with a 1-pixel border, a centred
// one-line caption and an optional picture, all painted here. The face takes HLcolor while
// pressed; with HMouseover on, the caption and border take the hover colours while the pointer
// is over it (polled every 10 ms through the Pointer service, as the hover end is never told).
//
// Colours are 0xBBGGRR references; 0x80000000 + n is system colour n of the palette.
// The constructor gives the stored defaults of a button whose window lists no value.
//
// Events carry the button codes 1 left, 2 right, 4 middle and the Shift codes 1 Shift,
// 2 Ctrl, 4 Alt; X and Y are the button's pixels. KeyDown, KeyPress and KeyUp pass the key by
// reference so a handler can change it: connect them directly, never queued.
class wbButton : public QWidget
{
    Q_OBJECT
public:
    explicit wbButton(QWidget* parent = nullptr);
    ~wbButton() override;

    // The look that every dialog's buttons share.
    void applyDialogLook();

    quint32 HLcolor() const { return m_hlColor; }
    void setHLcolor(quint32 c);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& text);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 c);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 c);
    // 0 transparent face, 1 opaque.
    qint16 BackStyle() const { return m_backStyle; }
    void setBackStyle(qint16 s);
    // 1 flat look, 0 a standard push button over the face; other values are ignored.
    qint32 Style() const { return m_style; }
    void setStyle(qint32 s);
    using QWidget::setStyle;
    quint32 HBorderColor() const { return m_hBorderColor; }
    void setHBorderColor(quint32 c);
    quint32 HForeColor() const { return m_hForeColor; }
    void setHForeColor(quint32 c);
    quint32 bordercolor() const { return m_borderColor; }
    void setbordercolor(quint32 c);
    const QString& ToolTipTextLabel() const { return m_toolTip; }
    void setToolTipTextLabel(const QString& text);
    const QPixmap& Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool CenterImage() const { return m_centerImage; }
    void setCenterImage(bool on);
    qint32 ImageTOP() const { return m_imageTop; }
    void setImageTOP(qint32 top);
    qint32 ImageLEFT() const { return m_imageLeft; }
    void setImageLEFT(qint32 left);
    bool AllowRightClick() const { return m_allowRightClick; }
    void setAllowRightClick(bool on);

    // Hover colours on.
    bool HMouseover = false;
    // Clicks come from the platform's click and double-click instead of the release test.
    bool AcceptsDBLClick = false;

    // The press and release handlers of the face (the mouse events call them).
    void UserControl_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void UserControl_MouseUp(qint16 Button, qint16 Shift, float X, float Y);

    // Lays the button out again, as after a resize.
    void Refresh();

    // Adds a black 1-pixel rectangle outline, or a line without its end pixel, to the face;
    // they stay until the button is destroyed.
    void DRAWShape(qint32 shapeTop, qint32 shapeLeft, qint32 shapeWidth, qint32 shapeHeight);
    void DRAWLine(qint32 LineX1, qint32 LineY1, qint32 LineX2, qint32 LineY2);

    // State for the windows' tests and for the toolbar.
    bool isHovering() const { return m_isHovering; }
    // Face, caption and border colours as they are drawn now.
    quint32 faceColor() const { return m_faceColor; }
    quint32 captionColor() const { return m_captionColor; }
    quint32 borderColorShown() const { return m_borderShown; }
    // The 10 ms hover poll; tests fire it instead of waiting.
    platform::Timer& hoverTimer() { return m_timer1; }

signals:
    void Click();
    void DblClick();
    void KeyDown(qint16& KeyCode, qint16 Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16 Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Glyph
    {
        bool isLine;
        int x1, y1, x2, y2; // a rectangle: left, top, width, height
    };

    void layout();
    void placePicture();
    void hoverPoll();
    void endHover();
    // Passes a key press on as KeyDown and KeyPress; returns the character after the handler,
    // or -1 when the key gives none or a handler destroyed the button.
    int raiseKeyPress(QKeyEvent* event);
    void raiseKeyRelease(QKeyEvent* event);

    quint32 m_faceColor;
    quint32 m_captionColor;
    quint32 m_borderShown;

    QString m_caption;
    quint32 m_hlColor;
    quint32 m_backColor;
    quint32 m_foreColor;
    qint16 m_backStyle = 1;
    qint32 m_style = 1;
    quint32 m_hBorderColor;
    quint32 m_hForeColor;
    quint32 m_borderColor;
    QString m_toolTip;
    QPixmap m_picture;
    bool m_centerImage = false;
    qint32 m_imageTop = 0;
    qint32 m_imageLeft = 0;
    bool m_allowRightClick = false;

    // Caption place: left 0 after a layout, -1 after a caption set at run time.
    int m_captionLeft = 0;
    int m_captionTop = 0;
    int m_labelWidth = 0;
    QPointF m_picturePos;

    qint32 m_pressedButton = 0;
    bool m_isHovering = false;
    QRect m_hoverRect; // screen rectangle taken when hovering started; far edges count as inside
    bool m_spaceDown = false;
    std::vector<Glyph> m_glyphs;

    platform::Timer m_timer1;
    platform::PointerWatch m_hoverWatch{m_timer1};
    QPushButton* m_command1 = nullptr; // the standard button of Style 0
};
