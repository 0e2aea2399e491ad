#include "widgets/frmClock.h"

#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "widgets/DesignFont.h"
#include "widgets/LeadingNumber.h"
#include "widgets/Module1_ClockFace.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/modAALine.h"
#include "widgets/wbButton.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <cmath>
#include <numbers>

namespace {

using platform::colorFromRef;
using platform::roundHalfEven;
using widgets::leadingNumber;

// The value of pi the hand corners are computed with; it decides a few half-pixel roundings.
constexpr double kPi = 3.1415;

constexpr quint32 kWindowBack = 0xF3F3F3;
constexpr quint32 kBoxBack = 0xDFD2D0;
constexpr quint32 kBackdrop = 0xC0C0C0;
constexpr quint32 kFrame = 0x808080;
constexpr quint32 kMinuteHandColour = 0x3F3FD2;
constexpr quint32 kHourHandColour = 0x010180;
constexpr double kHandLineWidth = 2.0;

QPointer<frmClock> g_instance;

double radians(double degrees)
{
    return degrees * kPi / 180;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The face picture of the picker: a light round dial centred where the hands turn, the numbers
// 12, 3, 6 and 9 in green, short marks for the other hours and a knob in the middle, on a
// blue-grey ground whose lowest rows lie behind the hour and minute boxes.
QImage clockFacePicture()
{
    QImage img(frmClock::kFaceWidth, frmClock::kFaceHeight, QImage::Format_RGB32);
    img.fill(QColor(0x8E, 0x9E, 0xB4));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pixel (x, y) covers x..x + 1, so the hands' turning point is the corner at (56, 54).
    const QPointF centre(frmClock::kCentreX, frmClock::kCentreY);
    QRadialGradient dial(centre - QPointF(12, 12), 60);
    dial.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    dial.setColorAt(1, QColor(0xE4, 0xEA, 0xF0));
    p.setPen(QPen(QColor(0x5A, 0x68, 0x7C), 2));
    p.setBrush(dial);
    p.drawEllipse(centre, 51, 51);

    p.setPen(QPen(QColor(0x70, 0x7C, 0x8C), 2, Qt::SolidLine, Qt::RoundCap));
    for (int hour = 0; hour < 12; ++hour) {
        if (hour % 3 == 0)
            continue;
        const double a = hour * 30 * std::numbers::pi / 180;
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(centre + dir * 42, centre + dir * 47);
    }

    QFont numbers = widgets::designFont(QStringLiteral("Arial"), 8.25, true);
    numbers.setPixelSize(13);
    p.setFont(numbers);
    p.setPen(QColor(0x1E, 0x8C, 0x32));
    const struct
    {
        const char* text;
        QPointF at;
    } labels[] = {{"12", {0, -40}}, {"3", {40, 0}}, {"6", {0, 40}}, {"9", {-40, 0}}};
    for (const auto& l : labels) {
        const QRectF box(centre + l.at - QPointF(10, 8), QSizeF(20, 16));
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(l.text));
    }

    p.setPen(QPen(QColor(0x30, 0x38, 0x44), 1));
    p.setBrush(QColor(0x50, 0x5C, 0x6C));
    p.drawEllipse(centre, 4, 4);
    return img;
}

} // namespace

// The window of the picker; it paints through its picker and tells it when it hides.
class frmClockWindow : public QWidget
{
public:
    explicit frmClockWindow(frmClock* owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_owner(owner)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A window left over from an earlier load, waiting to be deleted, shows nothing.
        if (m_owner && m_owner->window() == this)
            m_owner->paintWindow(this);
    }
    void hideEvent(QHideEvent* event) override
    {
        // A release lost while hidden must not leave the buttons repeating.
        if (m_owner && m_owner->window() == this)
            m_owner->AutoAddTimer().setEnabled(false);
        QWidget::hideEvent(event);
    }

private:
    QPointer<frmClock> m_owner;
};

frmClock::frmClock(QObject* parent) : QObject(parent), m_autoAddTimer(500, false)
{
    m_autoAddTimer.setHandler([this] { AutoAddTimer_Timer(); });
}

frmClock::~frmClock()
{
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        delete m_window.data();
    }
}

frmClock& frmClock::instance()
{
    if (!g_instance) {
        g_instance = new frmClock(QCoreApplication::instance());
        // The window must go while the application object still exists.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, g_instance, [] {
                if (g_instance)
                    g_instance->Unload();
            });
    }
    return *g_instance;
}

void frmClock::resetInstance()
{
    delete g_instance.data();
}

wbButton* frmClock::wbButton1(int Index) const
{
    return Index >= 0 && Index < int(m_buttons.size()) ? m_buttons[size_t(Index)].data() : nullptr;
}

void frmClock::Load()
{
    if (m_window)
        return;
    auto* w = new frmClockWindow(this);
    m_window = w;
    // The window goes with its owner when that closes first: the picker is then unloaded.
    connect(w, &QObject::destroyed, this, [this] {
        m_window = nullptr;
        Unload();
    });
    w->setWindowTitle(QStringLiteral("Tolvane Clock"));
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Part of the window that opens it: no taskbar button of its own.
    platform::keepOffTaskbar(w);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colorFromRef(kWindowBack));
    w->setPalette(pal);
    w->setAutoFillBackground(true);

    const QFont boxFont = widgets::designFont(QStringLiteral("Times New Roman"), 12, true);
    const auto makeBox = [&](int x) {
        auto* box = new QLineEdit(w);
        box->setGeometry(x, 112, 25, 25);
        box->setReadOnly(true);
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        box->setFrame(false);
        box->setTextMargins(0, 0, 0, 0);
        box->setFont(boxFont);
        QPalette boxPal = box->palette();
        boxPal.setColor(QPalette::Base, colorFromRef(kBoxBack));
        box->setPalette(boxPal);
        return box;
    };
    m_text1 = makeBox(20);
    m_text2 = makeBox(56);
    connect(m_text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(m_text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    const QPoint places[4] = {{44, 112}, {44, 124}, {80, 112}, {80, 124}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new wbButton(w);
        b->setGeometry(places[i].x(), places[i].y(), 13, 13);
        b->setCaption(i % 2 == 0 ? QStringLiteral("+") : QStringLiteral("-"));
        b->HMouseover = true;
        b->setHForeColor(0xFF0000);
        b->setHBorderColor(0xFF0000);
        b->setbordercolor(0x400000);
        m_buttons[size_t(i)] = b;
        connect(b, &wbButton::Click, this, [this, i] { wbButton1_Click(i); });
        connect(b, &wbButton::MouseDown, this,
                [this, i](qint16 Button, qint16, float, float) { wbButton1_MouseDown(i, Button); });
        connect(b, &wbButton::MouseUp, this,
                [this, i](qint16, qint16, float, float) { wbButton1_MouseUp(i); });
    }

    const QImage& picture = ClockPIC();
    m_surface.Create(w, picture.width(), picture.height());
    m_surface.setBackColor(0xFFFFFF);
    // The window takes the size of its frame.
    w->setFixedSize(kWidth, kHeight);
    SetTime(20);
}

const QImage& frmClock::ClockPIC() const
{
    if (m_clockPic.isNull())
        m_clockPic = clockFacePicture();
    return m_clockPic;
}

void frmClock::createFaceSurface(VirtualDC& dc) const
{
    const QImage& picture = ClockPIC();
    dc.Create(nullptr, picture.width(), picture.height());
    // The colours a surface made for the window takes from it.
    dc.setBackColor(kWindowBack);
    dc.setForeColor(platform::refFromColor(QGuiApplication::palette().color(QPalette::WindowText)));
    dc.LoadPicture(picture);
}

void frmClock::Unload()
{
    m_autoAddTimer.setInterval(500);
    m_autoAddTimer.setEnabled(false);
    releaseBoundBox();
    LoadedTextBox.clear();
    m_currentTime = -1;
    m_writing = false;
    m_carry = false;
    m_surface.Destroy();
    if (!m_window)
        return;
    // Unloading may be asked for from inside one of the window's own handlers (a button's
    // click handing the time to an opener that closes the picker), so the window goes once
    // that handler has returned; it no longer reaches the picker meanwhile.
    QWidget* w = m_window;
    disconnect(w, nullptr, this, nullptr);
    for (QObject* child : w->findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    m_window = nullptr;
    m_text1 = nullptr;
    m_text2 = nullptr;
    m_buttons = {};
    w->hide();
    w->deleteLater();
}

void frmClock::Show(QWidget* owner, const QPoint& at)
{
    Load();
    if (m_window->parentWidget() != owner)
        m_window->setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    m_window->move(at);
    widgets::keepOnScreen(m_window);
    wTextBox_Change();
    if (m_window)
        m_window->show();
}

void frmClock::Close()
{
    LoadedTextBox.clear();
    Unload();
}

void frmClock::setwTextBox(QLineEdit* box)
{
    Load();
    releaseBoundBox();
    m_wTextBox = box;
    if (box)
        m_boxConnection = connect(box, &QLineEdit::textChanged, this, [this] { wTextBox_Change(); });
}

void frmClock::releaseBoundBox()
{
    disconnect(m_boxConnection);
    m_boxConnection = {};
    m_wTextBox = nullptr;
}

void frmClock::wTextBox_Change()
{
    if (!m_wTextBox)
        return;
    const qint32 minutes = TimeRoutines::ParseTimeText(m_wTextBox->text());
    if (minutes >= 0)
        SetTime(minutes);
}

void frmClock::SetTime(qint32 LongMinutes)
{
    Load();
    m_writing = true;
    m_text1->setText(twoDigits(LongMinutes / 60));
    m_text2->setText(twoDigits(LongMinutes % 60));
    m_writing = false;
    m_currentTime = LongMinutes;
    DrawTime(LongMinutes);
}

void frmClock::DrawTime(qint32 minutes)
{
    Load();
    QImage* hdc = m_surface.hdc();
    if (!hdc)
        return;
    // The start-up makes the face once the toolbar is shown; a picker opened before that makes
    // it here.
    if (!Module1::ClockFaceDC.IsCreated())
        Module1::Create_ClockFace_Cache();
    m_surface.CopyAreaFromHDC(Module1::ClockFaceDC.hdc(), 0, 0, 0, 0, m_surface.Width(), m_surface.Height());
    DrawMinuteHand(hdc, double(minutes % 60) / 60 * 360);
    // Not rounded to the hour: the hour hand moves on with the minutes.
    DrawHourHand(hdc, double(minutes) / 720 * 360);
    // The window shows the surface when it paints next.
    m_window->update();
}

void frmClock::paintWindow(QWidget* target)
{
    if (m_currentTime != -1)
        m_surface.CopyAreaToHDC(target, 0, 0, 0, 0, m_surface.Width(), m_surface.Height());
    QPainter p(target);
    // Shape1, the backdrop of the boxes, and FormBorderShape, the window's frame.
    p.fillRect(QRect(22, 115, 73, 23), colorFromRef(kBackdrop));
    p.setPen(colorFromRef(kFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, kWidth - 1, kHeight - 1));
}

frmClock::HandPoints frmClock::handCorners(double angle, double b, double L)
{
    const auto px = [](double v) { return roundHalfEven(v); };
    HandPoints h;
    h.A = QPoint(px(std::sin(radians(angle - 90)) * b + kCentreX),
                 px(std::cos(radians(angle + 90)) * b + kCentreY));
    h.B = QPoint(px(std::sin(radians(angle + 90)) * b + kCentreX),
                 px(std::cos(radians(angle + 270)) * b + kCentreY));
    h.T = QPoint(px(std::sin(radians(angle)) * L + kCentreX),
                 px(std::cos(radians(angle + 180)) * L + kCentreY));
    return h;
}

void frmClock::DrawMinuteHand(QImage* hdc, double angle)
{
    drawHand(hdc, angle, 14.0 / 2, 38, kMinuteHandColour);
}

void frmClock::DrawHourHand(QImage* hdc, double angle)
{
    drawHand(hdc, angle, 12.0 / 2, 25, kHourHandColour);
}

// An outlined triangle: its edges A-T, B-T and A-B.
void frmClock::drawHand(QImage* hdc, double angle, double b, double L, quint32 colour)
{
    const HandPoints h = handCorners(angle, b, L);
    DrawHandLine(hdc, h.A.x(), h.A.y(), h.T.x(), h.T.y(), colour, kHandLineWidth);
    DrawHandLine(hdc, h.B.x(), h.B.y(), h.T.x(), h.T.y(), colour, kHandLineWidth);
    DrawHandLine(hdc, h.A.x(), h.A.y(), h.B.x(), h.B.y(), colour, kHandLineWidth);
}

// One edge: a faint black shadow one pixel right and down, then the edge itself.
void frmClock::DrawHandLine(QImage* hdc, int x1, int y1, int x2, int y2, quint32 colour, double width)
{
    modAALine::DrawAALine(hdc, x1 + 1, y1 + 1, x2 + 1, y2 + 1, 0, width + 1, 0.2);
    modAALine::DrawAALine(hdc, x1, y1, x2, y2, colour, width, 1.0);
}

void frmClock::Text1_Change()
{
    if (m_writing || !m_text1)
        return;
    const int h = roundHalfEven(leadingNumber(m_text1->text().trimmed()));
    // Each rewrite runs this handler again.
    if (h > 23)
        m_text1->setText(QStringLiteral("23"));
    else if (h < 0)
        m_text1->setText(QStringLiteral("00"));
    writeBoundBox();
}

void frmClock::Text2_Change()
{
    if (m_writing || !m_text2)
        return;
    const int m = roundHalfEven(leadingNumber(m_text2->text().trimmed()));
    if (m > 59)
        m_text2->setText(QStringLiteral("59"));
    else if (m < 0)
        m_text2->setText(QStringLiteral("00"));
    // A minute step that carries leaves the bound box to the hour step that follows.
    if (!m_carry)
        writeBoundBox();
}

void frmClock::writeBoundBox()
{
    if (!m_text1 || !m_text2)
        return;
    const QString text = m_text1->text() + QLatin1Char(':') + m_text2->text();
    const QPointer<frmClock> self(this);
    if (m_wTextBox) {
        // The box's change brings the time back through wTextBox_Change.
        m_wTextBox->setText(text);
    } else {
        const qint32 minutes = TimeRoutines::ParseTimeText(text);
        if (minutes >= 0)
            SetTime(minutes);
    }
    if (self)
        emit timeChosen(text);
}

void frmClock::wbButton1_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    const int step = Index % 2 == 0 ? 1 : -1;
    if (Index <= 1) {
        if (!m_text1)
            return;
        int h = roundHalfEven(leadingNumber(m_text1->text())) + step;
        if (h < 0)
            h += 24;
        else if (h > 23)
            h -= 24;
        m_text1->setText(twoDigits(h));
        return;
    }
    if (!m_text2)
        return;
    int m = roundHalfEven(leadingNumber(m_text2->text())) + step;
    int carryTo = -1;
    if (m < 0) {
        m += 60;
        carryTo = 1;
    } else if (m > 59) {
        m -= 60;
        carryTo = 0;
    }
    if (carryTo >= 0)
        m_carry = true;
    m_text2->setText(twoDigits(m));
    m_carry = false;
    if (carryTo >= 0)
        wbButton1_Click(carryTo);
}

void frmClock::wbButton1_MouseDown(int Index, qint16 Button)
{
    m_autoAddTimer.setEnabled(false);
    if (Button == 1) {
        m_autoAddTimer.setInterval(500);
        m_autoAddTag = Index;
        m_autoAddTimer.setEnabled(true);
    }
}

void frmClock::wbButton1_MouseUp(int)
{
    m_autoAddTimer.setInterval(500);
    m_autoAddTimer.setEnabled(false);
}

// Held down, a button steps again after 500 ms, then after 200, 190, 180 ... 60 ms and then
// every 50 ms.
void frmClock::AutoAddTimer_Timer()
{
    const int interval = m_autoAddTimer.interval();
    if (interval > 200)
        m_autoAddTimer.setInterval(200);
    else if (interval > 50)
        m_autoAddTimer.setInterval(interval - 10);
    wbButton1_Click(m_autoAddTag);
}
