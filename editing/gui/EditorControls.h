#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class wbButton;

// Small controls the reminder editor's pages are made of: painted shapes that let the mouse
// through, labels that report a click, the "?" help pictures and the list's mouse surface.
// Colours are 0xBBGGRR references.

// A rectangle, rounded rectangle or ellipse with a border, filled or see-through. It takes no
// mouse events: presses reach the container below it.
class ShapeWidget : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Rectangle, RoundedRectangle, Ellipse };

    ShapeWidget(QWidget* parent, const QRect& rect, Kind kind = Rectangle);

    void setBorder(quint32 colour, int width = 1);
    void setFill(quint32 colour);
    // Solid fill shows the fill colour; see-through shows what lies below.
    void setFillSolid(bool solid);
    bool fillSolid() const { return m_solid; }
    quint32 fillColour() const { return m_fill; }
    quint32 borderColour() const { return m_border; }
    // Without a border.
    void setBorderVisible(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    quint32 m_border = 0x000000;
    int m_borderWidth = 1;
    bool m_borderVisible = true;
    quint32 m_fill = 0xFFFFFF;
    bool m_solid = false;
};

// A plain-text label that reports a left click released over it.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent, const QString& text = {});

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// A "?" help picture, 20 by 18 pixels; a pointer move over it reports the point in its pixels.
class HelpPicture : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 18;

    HelpPicture(QWidget* parent, int index, int left, int top);
    int index() const { return m_index; }

signals:
    void pointerMoved(int index, const QPoint& local);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    int m_index;
};

// A container that reports its own presses, releases and clicks with the point in its pixels:
// the card list surface and the pages whose drawn check boxes it drives.
class MouseSurface : public QWidget
{
    Q_OBJECT
public:
    explicit MouseSurface(QWidget* parent);

signals:
    void mouseDown(Qt::MouseButton button, const QPoint& p);
    void mouseUp(Qt::MouseButton button, const QPoint& p);
    // A left release over the surface, after its mouseUp.
    void clicked(const QPoint& p);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Editor helpers.
namespace EditorControls {

// A plain-text label at (left, top), in the design font; sized to its text unless a size is
// given (then it wraps when `wrap`).
QLabel* label(QWidget* parent, const QString& text, int left, int top, quint32 colour = 0x000000,
              int width = -1, int height = -1, bool wrap = false);

// A flat button in the editor's look, caption in `foreColour`.
wbButton* flatButton(QWidget* parent, const QString& caption, const QRect& rect, quint32 foreColour);

// A white page of the tab area.
QWidget* page(QWidget* parent, int width, int height);

} // namespace EditorControls
