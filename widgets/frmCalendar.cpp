/*
 * Lays out, paints and runs a month grid from which the user picks a day. openFor calls Load to
 * create the controls, then sets year and month, which pass through applyMonthYear to
 * UpdateCalendar. That fills m_captions, one text per cell, where an empty text marks a cell
 * without a day. The mouse handlers turn a point into a cell with cellAt and store m_hoverIndex or
 * m_markerIndex for paintEvent to draw. Ok joins the marked caption with the shown month and year
 * into a date text, hands it out and unloads. The control pointers are set only between Load and
 * Unload.
 */
#include "widgets/frmCalendar.h"

#include "widgets/CalendarHost.h"

#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "widgets/DesignFont.h"
#include "widgets/LeadingNumber.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int kWidth = 185;
constexpr int kHeight = 181;
const char* const kHeadings[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
const QString kDayTip = QStringLiteral("Click on a day to select it");

QColor c(quint32 ref)
{
    return platform::colorFromRef(ref);
}

// A shape of w by h pixels with a 1-pixel border, filled when `fill` is given.
void shape(QPainter& p, const QRect& r, quint32 border, const std::optional<quint32>& fill)
{
    if (fill)
        p.fillRect(r, c(*fill));
    p.setPen(c(border));
    p.setBrush(Qt::NoBrush);
    // drawRect with a 1-pixel pen covers one pixel more than its rectangle each way, so a width of
    // 29 is passed as 28 to stay inside r.
    p.drawRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
}

QRect labelRect(int i)
{
    return QRect(12 + 24 * (i % 7), 32 + 20 * (i / 7), 13, 13);
}

} // namespace

frmCalendar::frmCalendar(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Calendar"));
    // Part of the window that opens it: no taskbar button of its own.
    platform::keepOffTaskbar(this);
    setFont(widgets::designFont());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

frmCalendar::~frmCalendar() = default;

// Neighbouring cells share their border pixels: column 0 covers x 4 to 32 and column 1 starts at
// 32, and rows are 21 high but 20 apart. Cell 8 (column 1, row 1) is at (32, 48).
QRect frmCalendar::cellRect(int i)
{
    const int col = i % 7;
    const int row = i / 7;
    const int y = 28 + 20 * row;
    if (col == 0)
        return QRect(4, y, 29, 21);
    return QRect(32 + 24 * (col - 1), y, 25, 21);
}

// On a border that two cells share the lower index wins. Cells without a day are passed over, so
// they can be neither hovered nor clicked.
int frmCalendar::cellAt(int x, int y) const
{
    for (int i = 0; i < kCells; ++i) {
        if (!dayVisible(i))
            continue;
        QRect r = cellRect(i);
        if (platform::pointInRect(x, y, r.x(), r.y(), r.x() + r.width(), r.y() + r.height()))
            return i;
    }
    return -1;
}

void frmCalendar::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    resize(kWidth, kHeight);
    setFixedSize(kWidth, kHeight);
    m_captions.fill(QString());
    m_markerIndex = -1;
    // Every cell starts without the hover fill, whatever HoverIndex holds from an earlier load.
    m_hoverShown = false;

    m_combo1 = new QComboBox(this);
    // Wide enough for "September" in our font.
    m_combo1->setGeometry(4, 156, 80, 21);
    for (int m = 1; m <= 12; ++m)
        m_combo1->addItem(TimeRoutines::MonthNames[static_cast<size_t>(m)]);
    // Filling an empty list selects its first entry. Clearing that makes a later choice of January
    // a change too, which currentIndexChanged reports.
    m_combo1->setCurrentIndex(-1);

    m_combo2 = new QComboBox(this);
    m_combo2->setGeometry(88, 156, 49, 21);
    m_combo2->setEditable(true);
    m_combo2->setInsertPolicy(QComboBox::NoInsert);
    // The list ends five years after the current one, but a later year up to 2099 can still be
    // typed.
    const int lastYear = platform::services().clock->now().date().year() + 5;
    for (int y = 2000; y <= lastYear; ++y)
        m_combo2->addItem(QString::number(y));
    m_combo2->setCurrentIndex(-1);
    m_combo2->setEditText(QString());

    m_ok = new wbButton(this);
    m_ok->setGeometry(144, 156, 34, 21);
    m_ok->applyDialogLook();
    m_ok->setCaption(QStringLiteral("Ok"));

    // Every change of the month, by the user or by a caller's code, lays out that month.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] { applyMonthYear(); });
    // activated comes only from the user's choice, so setting the year text from code lays out
    // nothing until applyMonthYear runs.
    connect(m_combo2, &QComboBox::activated, this, [this] { applyMonthYear(); });
    connect(m_ok, &wbButton::Click, this, [this] { wbButton1_Click(); });
    for (QObject* o : std::initializer_list<QObject*>{m_combo1, m_combo2, m_combo2->lineEdit(), m_ok})
        o->installEventFilter(this);
    update();
}

void frmCalendar::Unload()
{
    if (!m_loaded)
        return;
    // Cleared first, so a nested Unload returns at once and eventFilter stops handling keys while
    // the controls go.
    m_loaded = false;
    hide();
    // Later, as the control whose event led here may still be on the stack.
    for (QWidget* w : std::initializer_list<QWidget*>{m_combo1, m_combo2, m_ok}) {
        w->removeEventFilter(this);
        w->hide();
        w->deleteLater();
    }
    // The line edit belongs to m_combo2, so this must come before that pointer is cleared.
    m_combo2->lineEdit()->removeEventFilter(this);
    m_combo1 = nullptr;
    m_combo2 = nullptr;
    m_ok = nullptr;
    m_captions.fill(QString());
    m_markerIndex = -1;
}

void frmCalendar::openFor(QWidget* owner, const QPoint& topLeft, const QString& dateText)
{
    // The flags are passed again because setParent without them would turn the picker into a plain
    // child widget inside its owner.
    if (parentWidget() != owner)
        setParent(owner, windowFlags());
    Load();
    move(topLeft);
    widgets::keepOnScreen(this);
    qint32 day = 0;
    qint32 month = 0;
    qint32 year = 0;
    const bool valid = TimeRoutines::ParseDateText(dateText, day, month, year) == 0 &&
                       TimeRoutines::DayNumberFromDate(day, month, year) != -1 && year <= 2099;
    if (valid) {
        // The year goes in before the month, since changing the month lays out the grid at once
        // with whatever year the box holds.
        m_combo2->setEditText(QString::number(year));
        m_combo1->setCurrentIndex(month - 1);
        // Needed when the month list already stood at this month: no change is signalled then, and
        // the old year's grid and selection would stay.
        applyMonthYear();
        for (int i = 0; i < kCells; ++i) {
            if (dayVisible(i) && widgets::leadingNumber(m_captions[static_cast<size_t>(i)]) == day) {
                DaysLabel_Click(static_cast<qint16>(i));
                break;
            }
        }
    } else {
        const QDate today = platform::services().clock->now().date();
        m_combo2->setEditText(QString::number(today.year()));
        m_combo1->setCurrentIndex(today.month() - 1);
        applyMonthYear();
    }
    widgets::showOnTop(this);
}

void frmCalendar::applyMonthYear()
{
    if (!m_loaded || m_combo1->currentIndex() < 0)
        return;
    // The range is tested on the rounded double, before the cast to an integer. A year outside
    // 2000 to 2099 leaves the grid and the selection as they were.
    const double number = std::nearbyint(widgets::leadingNumber(m_combo2->currentText().trimmed()));
    if (number < 2000 || number > 2099)
        return;
    m_shownYear = static_cast<qint32>(number);
    m_shownMonth = m_combo1->currentIndex() + 1;
    UpdateCalendar(m_shownMonth, m_shownYear);
}

void frmCalendar::UpdateCalendar(qint32 m, qint32 y)
{
    m_markerIndex = -1;
    m_captions.fill(QString());
    const qint32 d = TimeRoutines::DayNumberFromDate(1, m, y);
    if (d > 0) {
        // Turns the day number of the 1st into a column from 1 (Monday) to 7. A remainder of 3
        // gives 8, wrapped to 1, so day 1 lands in cell 0; a remainder of 0 gives 5, so it lands
        // in cell 4, Friday.
        qint32 w = d % 7 + 5;
        if (w > 7)
            w -= 7;
        const int c0 = w - 1;
        const int n = TimeRoutines::DaysInMonth(m, y);
        for (int k = 0; k < n && c0 + k < kCells; ++k)
            m_captions[static_cast<size_t>(c0 + k)] = QString::number(k + 1);
    }
    update();
}

void frmCalendar::DaysLabel_Click(qint16 Index)
{
    if (Index < 0 || Index >= kCells)
        return;
    m_markerIndex = Index;
    update();
}

void frmCalendar::wbButton1_Click()
{
    // The index test must come first, as dayVisible would read outside the array at -1.
    // DaysLabel_Click also accepts cells without a day, so that is tested here.
    if (m_markerIndex < 0 || !dayVisible(m_markerIndex)) {
        platform::services().dialogs->msgBox(QStringLiteral("Please select a day"), platform::vbExclamation);
        return;
    }
    const qint32 day =
        static_cast<qint32>(widgets::leadingNumber(m_captions[static_cast<size_t>(m_markerIndex)]));
    const QString text = TimeRoutines::FormatDateText(day, m_shownMonth, m_shownYear, false);
    // The host or a slot of DateSelected may delete the picker, so self is tested after each
    // before a member is touched again.
    QPointer<frmCalendar> self(this);
    if (UpdateREonExit && m_host)
        m_host->deliverCalendarDate(WorkI, text);
    if (!self)
        return;
    emit DateSelected(text);
    if (self)
        Unload();
}

void frmCalendar::hover(int x, int y)
{
    const int hit = cellAt(x, y);
    // A point over no day keeps the last highlight, and moves within the highlighted cell cause no
    // repaint.
    if (hit < 0 || (hit == m_hoverIndex && m_hoverShown))
        return;
    m_hoverIndex = hit;
    m_hoverShown = true;
    update();
}

void frmCalendar::mouseMoveEvent(QMouseEvent* event)
{
    hover(platform::roundHalfEven(event->position().x()), platform::roundHalfEven(event->position().y()));
}

void frmCalendar::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void frmCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastUpX = platform::roundHalfEven(event->position().x());
    m_lastUpY = platform::roundHalfEven(event->position().y());
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // The cell under the release counts, not the one under the press, so dragging to another day
    // selects that day.
    const int hit = cellAt(m_lastUpX, m_lastUpY);
    if (hit >= 0)
        DaysLabel_Click(static_cast<qint16>(hit));
}

bool frmCalendar::previewKey(QObject* watched, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    // Enter is taken only from the year box, whose keys may come through the combo box or its line
    // edit. Elsewhere it goes on to the control.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_combo2 &&
        (watched == m_combo2 || watched == m_combo2->lineEdit())) {
        applyMonthYear();
        return true;
    }
    return false;
}

void frmCalendar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void frmCalendar::keyPressEvent(QKeyEvent* event)
{
    if (!previewKey(this, event))
        QWidget::keyPressEvent(event);
}

bool frmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (m_loaded && event->type() == QEvent::KeyPress)
        return previewKey(watched, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool frmCalendar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int i = 0; i < kCells; ++i) {
            // Only the 13 by 13 label area shows the tip, not the whole cell. Passing the same
            // rectangle to showText hides the tip once the mouse leaves it.
            if (dayVisible(i) && labelRect(i).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), kDayTip, this, labelRect(i));
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void frmCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), c(0xF5F5F5));
    shape(p, QRect(0, 0, kWidth, kHeight), 0xA08080, std::nullopt);
    shape(p, QRect(4, 4, 174, 21), 0xC0C0C0, 0xFFFAFA);
    p.setFont(font());
    p.setPen(c(0x800000));
    for (int k = 0; k < 7; ++k)
        p.drawText(QRect(12 + 24 * k, 8, 20, 13), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(kHeadings[k]));
    p.fillRect(QRect(4, 28, 173, 121), Qt::white);
    for (int i = 0; i < kCells; ++i) {
        std::optional<quint32> fill;
        if (m_hoverShown && i == m_hoverIndex)
            fill = 0xDCB7B1;
        shape(p, cellRect(i), 0xC0C0C0, fill);
    }
    // Drawn after the cells, so the marker covers the hover fill, and before the captions, so the
    // day number stays readable. Its size is the same in the wider first column.
    if (m_markerIndex >= 0) {
        const QRect cell = cellRect(m_markerIndex);
        p.setPen(c(0x800000));
        p.setBrush(c(0xFFC0C0));
        p.drawRoundedRect(QRect(cell.x(), cell.y(), 24, 20), 4, 4);
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(c(0x80000012));
    for (int i = 0; i < kCells; ++i) {
        if (dayVisible(i))
            p.drawText(labelRect(i), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                       m_captions[static_cast<size_t>(i)]);
    }
}
