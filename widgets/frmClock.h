#pragma once

#include "platform/Timer.h"
#include "widgets/VirtualDC.h"

#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class wbButton;

// The clock time picker: a small borderless popup, caption "Tolvane Clock", that sets a time of
// day on an analog clock. It is bound to one text box of the window that opens it: every change
// of its hour or minute writes "HH:MM" into that box (and raises timeChosen), and every change
// of the box's text that reads as a time moves the hands and the two boxes.
//
// The picker is one shared object that lives for the whole run; its window is made by Load and
// destroyed by Unload, the object and its fields live on. Opening, by the opener:
//     frmClock& clock = frmClock::instance();
//     clock.setwTextBox(box); clock.LoadedTextBox = "Text5";
//     clock.Show(owner, position);   // loads, reads the box (wTextBox_Change), shows, no wait
// Closing: clock.Close() (LoadedTextBox "" and Unload).
class frmClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWidth = 117;
    static constexpr int kHeight = 141;
    // The clock face picture and the point its hands turn about.
    static constexpr int kFaceWidth = 116;
    static constexpr int kFaceHeight = 127;
    static constexpr int kCentreX = 56;
    static constexpr int kCentreY = 54;

    explicit frmClock(QObject* parent = nullptr);
    ~frmClock() override;

    // The one instance the program uses, made on first use.
    static frmClock& instance();
    // Deletes that instance (tests).
    static void resetInstance();

    // The name of the box the picker is open for, in the opener's own naming; "" when none.
    QString LoadedTextBox;

    // The bound box; nullptr when none (also after the box was destroyed).
    QLineEdit* wTextBox() const { return m_wTextBox; }
    // Binds a box (loading the window); the previous box is let go.
    void setwTextBox(QLineEdit* box);

    // Redraws the face and the hands for a MinuteOfDay.
    void DrawTime(qint32 minutes);
    // The bound box changed (the opener also calls it right after binding): a text that reads
    // as a time moves the picker there; any other text is ignored.
    void wTextBox_Change();
    // Shows a MinuteOfDay in the boxes and the hands, without writing the bound box.
    void SetTime(qint32 LongMinutes);

    // ---- The window's life ----

    // Makes the window, hidden, at 00:20 (nothing when it exists).
    void Load();
    // Destroys the window and drops the working surface, the bound box, the time and
    // LoadedTextBox; stops the auto-repeat.
    void Unload();
    bool isLoaded() const { return m_window != nullptr; }
    // Loads, places the window at the screen point `at` as a window of `owner`, reads the bound
    // box and shows it without taking the focus.
    void Show(QWidget* owner, const QPoint& at);
    // What the opener does to close the picker.
    void Close();

    // ---- Controls and state, for the opener and the tests (nullptr while unloaded) ----

    QWidget* window() const { return m_window; }
    QLineEdit* Text1() const { return m_text1; }
    QLineEdit* Text2() const { return m_text2; }
    wbButton* wbButton1(int Index) const;
    platform::Timer& AutoAddTimer() { return m_autoAddTimer; }
    int autoAddTimerTag() const { return m_autoAddTag; }
    // The time shown, -1 before the first SetTime after a load.
    qint32 currentTime() const { return m_currentTime; }
    // The face, hands drawn, as the window shows it; null while unloaded.
    const QImage* composedImage() const { return m_surface.hdc(); }
    // The picture the face cache is made from (the picture box of the window); drawn on first
    // use, without loading the window.
    const QImage& ClockPIC() const;
    // Makes `dc` a surface holding the face, with the window's colours, without loading the
    // window (the start-up face cache).
    void createFaceSurface(VirtualDC& dc) const;

    // The three corners of a hand at `angle` degrees (0 up, clockwise) with half-base b and
    // length L: base corners A and B and the tip T.
    struct HandPoints
    {
        QPoint A, B, T;
    };
    static HandPoints handCorners(double angle, double b, double L);

    // Paints the window (its paint event): the composed face, the boxes' backdrop, the frame.
    void paintWindow(QWidget* target);

    // The handlers of the controls (their events call them).
    void Text1_Change();
    void Text2_Change();
    void wbButton1_Click(int Index);
    void wbButton1_MouseDown(int Index, qint16 Button);
    void wbButton1_MouseUp(int Index);
    void AutoAddTimer_Timer();

signals:
    // The picker wrote TimeText ("HH:MM") into the bound box; also raised without a box.
    void timeChosen(const QString& TimeText);

private:
    void DrawMinuteHand(QImage* hdc, double angle);
    void DrawHourHand(QImage* hdc, double angle);
    void drawHand(QImage* hdc, double angle, double b, double L, quint32 colour);
    static void DrawHandLine(QImage* hdc, int x1, int y1, int x2, int y2, quint32 colour, double width);
    // Gives the bound box the two boxes' texts joined by ":".
    void writeBoundBox();
    void releaseBoundBox();

    QPointer<QWidget> m_window;
    QPointer<QLineEdit> m_text1;
    QPointer<QLineEdit> m_text2;
    std::array<QPointer<wbButton>, 4> m_buttons;
    QPointer<QLineEdit> m_wTextBox;
    QMetaObject::Connection m_boxConnection;
    platform::Timer m_autoAddTimer;
    int m_autoAddTag = 0;
    VirtualDC m_surface;
    mutable QImage m_clockPic;
    qint32 m_currentTime = -1;
    bool m_writing = false;
    bool m_carry = false;
};
