// The Hours Setup page of the reminder editor: the scrolling list of hour rows with their ticks,
// time boxes and "x", the three "Add new condition" templates, and the clock picker that serves
// one time box at a time.
//
// The rules live in HoursPage (editing/HoursSetupPage.h). The picker is bound to the time box it
// was opened for, a row box included, so a text typed into any other box never reaches it; it
// is closed whenever the rows it could serve are drawn again.

#include "editing/gui/EditorControls.h"
#include "editing/gui/SetupPageControls.h"
#include "editing/gui/frmReminderEdit.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/Pointer.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/ContainerMouse.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/WheelArrows.h"
#include "widgets/WindowHelpers.h"
#include "widgets/frmClock.h"
#include "widgets/wbButton.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <functional>

namespace {

// Each pooled row box is created at this width; UpdateHourSetupView sets it again on each draw,
// because the same box can hold a time in one draw and an interval in the next.
constexpr int kBoxWidth = 33;
// An interval box holds up to "23h59m".
constexpr int kIntervalBoxWidth = 45;
constexpr int kFirstCaptionLeft = 24;
constexpr quint32 kDeleteBack = 0xDFD2D0;
constexpr quint32 kTimeBoxBack = 0xFFD0D0;

// Reports the clicks and the focus of the page's time boxes.
class TimeBoxWatcher : public QObject
{
public:
    // Both callbacks receive the watched box itself, so one watcher can serve the template boxes
    // and all the row boxes. The parent owns the watcher, as with any QObject.
    TimeBoxWatcher(QObject* parent, std::function<void(QObject*)> clicked,
                   std::function<void(QObject*, bool)> focus)
        : QObject(parent), m_clicked(std::move(clicked)), m_focus(std::move(focus))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // Only a left release counts as a click; the focus events are reported separately,
            // whichever way the focus moved.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_clicked(watched);
            break;
        case QEvent::FocusIn:
            m_focus(watched, true);
            break;
        case QEvent::FocusOut:
            m_focus(watched, false);
            break;
        default:
            break;
        }
        // The watcher only observes: returning false lets the box go on to handle the event, so
        // caret, selection and focus work as usual.
        return false;
    }

private:
    std::function<void(QObject*)> m_clicked;
    std::function<void(QObject*, bool)> m_focus;
};

// The "x" of an hour row: a pressed look, a hover poll started by a pointer move, and a click.
class HourDeleteLabel : public QLabel
{
public:
    // A completed click is reported as Press, Release, Click, in that order; Move can come at any
    // time, with or without a button held.
    enum class Event { Press, Release, Click, Move };

    HourDeleteLabel(QWidget* parent, std::function<void(Event)> report)
        : QLabel(parent), m_report(std::move(report))
    {
        // Without tracking, Qt sends moves only while a button is held, and the hover look would
        // never start from a plain pointer move.
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Accepting the event keeps it from passing on to the rows panel underneath, whose mouse
        // signals drive the row ticks.
        e->accept();
        if (e->button() != Qt::LeftButton)
            return;
        m_down = true;
        m_report(Event::Press);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        // A release counts only after a left press on this same label.
        if (e->button() != Qt::LeftButton || !m_down)
            return;
        m_down = false;
        m_report(Event::Release);
        // Qt sends the release to the pressed label even when the pointer has moved off it, so
        // dragging away before letting go cancels the click. Release is reported first, because
        // the click handler may redraw the rows and hide this label.
        if (rect().contains(e->position().toPoint()))
            m_report(Event::Click);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        e->accept();
        m_report(Event::Move);
    }

private:
    std::function<void(Event)> m_report;
    bool m_down = false;
};

} // namespace

using namespace SetupPageControls;

// Builds the fixed part of the page once: the templates, the empty list with its scroll bar, and
// the timers' handlers. No row controls are made here; ensureHourRowControls adds them when a
// reminder is first drawn. The page ends up showing the model's reset state.
void frmReminderEdit::createHoursSetupPage()
{
    using EditorControls::label;
    QWidget* page = Picture3;

    shape(page, QRect(0, 0, 365, 21), 0xC0C0C0, 0xFFFAFA);
    heading(page, QStringLiteral("Run:"), 4, 3);
    shape(page, QRect(0, 212, 365, 21), 0xC0C0C0, 0xFFFAFA);
    heading(page, QStringLiteral("Add new condition:"), 4, 215);
    shape(page, QRect(14, 240, 264, 25), 0x800000, std::nullopt);
    shape(page, QRect(14, 272, 264, 25), 0x800000, std::nullopt);
    shape(page, QRect(14, 304, 264, 89), 0x800000, std::nullopt);
    label(page, QStringLiteral("At start up"), 20, 248, 0x404040);
    label(page, QStringLiteral("At"), 20, 280, 0x404040);
    label(page, QStringLiteral("Every"), 20, 310, 0x404040);
    label(page, QStringLiteral("starting:"), 120, 310, 0x404040);
    label(page, QStringLiteral("Until"), 56, 378, 0x404040);

    makeTooltipPicture(12, page, 340, 2);
    makeTooltipPicture(5, page, 256, 244);
    makeTooltipPicture(6, page, 256, 276);
    makeTooltipPicture(7, page, 256, 308);

    Text5 = valueBox(page, 48, 280, 33, 6, kTimeBoxBack);
    Text6 = valueBox(page, 64, 310, 49, 6, kTimeBoxBack);
    Text7 = valueBox(page, 84, 336, 33, 6, kTimeBoxBack);
    Text13 = valueBox(page, 88, 378, 37, 5, kTimeBoxBack);

    p3Chk = new DrawnCheckGroup(this);
    p3Chk->add(new DrawnCheckBox(page, 46, 336, QStringLiteral("At")));
    p3Chk->add(new DrawnCheckBox(page, 46, 356, QStringLiteral("When the program starts")));
    new ContainerMouse(page, p3Chk);
    connect(p3Chk, &DrawnCheckGroup::changed, this, [this](int i) {
        // A new tick goes through the page's rule, which needs the typed texts read first and the
        // templates shown again after. Clearing a tick only has to be noted in the model.
        if (p3Chk->box(i)->ticked())
            EveryStartCheck_Changed(i);
        else
            HoursPage.startChecks[size_t(i)] = false;
    });

    // Index 0, 1 and 2 are the start-up, "At" and "Every" templates from top to bottom, at y 244,
    // 276 and 308. wbButton1_Click passes the index on to AddToList, so the order matters.
    for (int i = 0; i < 3; ++i) {
        auto* b = new wbButton(page);
        b->applyDialogLook();
        b->setGeometry(284, 244 + 32 * i, 66, 21);
        b->setCaption(QStringLiteral("Add to list"));
        wbButton1[size_t(i)] = b;
        connect(b, &wbButton::Click, this, [this, i] { wbButton1_Click(i); });
    }

    // The list: a sunken frame whose inner area holds the rows and the scroll bar.
    Picture5 = new QFrame(page);
    Picture5->setGeometry(16, 40, 329, 165);
    Picture5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture5->setLineWidth(2);
    Picture5->setAutoFillBackground(true);
    setBack(Picture5, 0xFFFFFF);
    // The inner widget clips the rows panel when scrolling moves it above the top edge. The frame
    // is 329 wide with a 2 pixel border on each side, which leaves 325: 308 for the rows and 17
    // for the scroll bar.
    auto* inner = new QWidget(Picture5);
    inner->setGeometry(Picture5->contentsRect());
    auto* rows = new MouseSurface(inner);
    // The height stays 0 until UpdateHourSetupView sizes the panel to its rows.
    rows->setGeometry(0, 0, 308, 0);
    rows->setAutoFillBackground(true);
    setBack(rows, 0xFFFFFF);
    Picture4 = rows;
    VScroll1 = new QScrollBar(Qt::Vertical, inner);
    widgets::keepPlainColours(VScroll1);
    VScroll1->setGeometry(308, 0, 17, HoursSetupPage::ListInnerHeight);
    VScroll1->setSingleStep(7);
    VScroll1->setPageStep(21);
    VScroll1->setRange(0, 0);
    VScroll1->setEnabled(false);
    // Scrolling moves the whole panel up by the bar's value, so the row controls keep fixed
    // positions within it.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture4->move(0, -v); });
    new WheelArrows(Picture5, VScroll1);
    // This error frame is a child of the rows panel, so it scrolls with the refused row.
    // SaveHourSetup moves it to that row before showing it.
    makeErrorShape(7, Picture4, QRect(4, 40, 269, 20), false);

    p4Chk = new DrawnCheckGroup(this);
    connect(rows, &MouseSurface::mouseDown, p4Chk, &DrawnCheckGroup::mouseDown);
    connect(rows, &MouseSurface::mouseUp, p4Chk, &DrawnCheckGroup::mouseUp);
    connect(p4Chk, &DrawnCheckGroup::changed, this,
            [this](int i) { HourRowCheck_Changed(i, p4Chk->box(i)->ticked()); });

    auto* watcher = new TimeBoxWatcher(
        this,
        [this](QObject* box) {
            // The template boxes are told apart by pointer. Any other box is looked up in p4Text,
            // where its position is also its box number in HoursPage; interval boxes fail
            // isTimeBox and open no picker.
            if (box == Text5)
                ShowClockPicker(QStringLiteral("Text5"), -1);
            else if (box == Text7)
                ShowClockPicker(QStringLiteral("text7"), -1);
            else if (box == Text13)
                ShowClockPicker(QStringLiteral("text13"), -1);
            else
                for (size_t k = 0; k < p4Text.size(); ++k)
                    if (p4Text[k] == box && HoursPage.isTimeBox(int(k)))
                        ShowClockPicker(QStringLiteral("p4text"), qint32(k));
        },
        [timer = QPointer<platform::Timer>(&frmClockFocusTimer)](QObject* box, bool in) {
            // Focus on a time box stops the picker's focus timer; leaving it starts the timer.
            // The boxes lose the focus also while the editor is destroyed, after its timer.
            if (!timer || box->property("Tag").toString().endsWith(QLatin1String(";3")))
                return;
            timer->setEnabled(!in);
        });
    // Text6 is left out because it takes an interval, which the clock picker does not serve.
    for (QLineEdit* e : {Text5, Text7, Text13})
        e->installEventFilter(watcher);
    // ensureHourRowControls finds the watcher by this name when it makes new row boxes; if the two
    // names differed, clicks on those boxes would open no picker.
    watcher->setObjectName(QStringLiteral("TimeBoxWatcher"));

    frmClockFocusTimer.setHandler([this] { frmClockFocusTimer_Timer(); });
    hrDelTimer.setHandler([this] { hrDelTimer_Timer(); });
    HoursPage.Reset();
    showHourTemplates();
}

// Grows the pools of row controls to at least the given counts and never shrinks them, so controls
// are reused from one draw to the next. New controls are not filled in here: UpdateHourSetupView
// hides whole pools and then shows and fills what it needs. Ticks and "x" labels are added in
// pairs, so both lists have the same length.
void frmReminderEdit::ensureHourRowControls(int rowCount, int labels, int boxes, int stripes)
{
    while (p4Chk->count() < rowCount) {
        // The count before adding is the new row's index. Tick and "x" are placed by it once and
        // keep it for good, so the handlers can capture it: the label at position i serves
        // whatever condition is drawn in row i.
        const int i = p4Chk->count();
        auto* box = new DrawnCheckBox(Picture4, 6, i * HoursSetupPage::RowHeight + 4, QString(), false);
        box->caption()->hide();
        p4Chk->add(box);
        auto* x = new HourDeleteLabel(Picture4, [this, i](HourDeleteLabel::Event e) {
            switch (e) {
            case HourDeleteLabel::Event::Press:
                hrDelLabel_MouseDown(i);
                break;
            case HourDeleteLabel::Event::Release:
                hrDelLabel_MouseUp(i);
                break;
            case HourDeleteLabel::Event::Click:
                hrDelLabel_Click(i);
                break;
            case HourDeleteLabel::Event::Move:
                hrDelLabel_MouseMove(i);
                break;
            }
        });
        x->setTextFormat(Qt::PlainText);
        x->setText(QStringLiteral("x"));
        x->setAlignment(Qt::AlignCenter);
        x->setFrameShape(QFrame::Box);
        x->setAutoFillBackground(true);
        setBack(x, kDeleteBack);
        x->setToolTip(QStringLiteral("Delete"));
        x->setGeometry(288, i * HoursSetupPage::RowHeight + 3, 17, 15);
        hrDelLabel.push_back(x);
    }
    while (int(p4label.size()) < labels)
        p4label.push_back(EditorControls::label(Picture4, QString(), kFirstCaptionLeft, 0, 0x404040));
    auto* watcher = findChild<QObject*>(QStringLiteral("TimeBoxWatcher"));
    while (int(p4Text.size()) < boxes) {
        // The place is provisional; boxes are handed out in sequence across the rows, so each draw
        // sets their position and width.
        QLineEdit* e = valueBox(Picture4, 0, 0, kBoxWidth, 6, kTimeBoxBack);
        e->setToolTip(QStringLiteral("Click to change"));
        if (watcher)
            e->installEventFilter(watcher);
        p4Text.push_back(e);
    }
    while (int(p4BackShape.size()) < stripes) {
        // Starting at -1 and 310 wide on a panel 308 wide, the stripe has its left and right edges
        // just outside the panel, where they are clipped.
        ShapeWidget* s = shape(Picture4, QRect(-1, 0, 310, 21), 0xC0C0C0, 0xFFFAFA);
        p4BackShape.push_back(s);
    }
}

// Only the templates are shown again here. The row controls stay as they were until
// UpdateHourSetupView runs, which both loading paths call next.
void frmReminderEdit::ClearHourChecks()
{
    // With the templates' starting texts and "When the program starts", as the reset before
    // every load wants them.
    HoursPage.Reset();
    showHourTemplates();
}

// Copies the model's template texts and start ticks to the controls, overwriting what was typed.
// Call readHoursPage first wherever that typing must survive.
void frmReminderEdit::showHourTemplates()
{
    // p3Chk is created after the four text boxes, so once it is set they exist too.
    if (!p3Chk)
        return;
    Text5->setText(HoursPage.Text5);
    Text6->setText(HoursPage.Text6);
    Text7->setText(HoursPage.Text7);
    Text13->setText(HoursPage.Text13);
    for (int i = 0; i < 2; ++i)
        p3Chk->box(i)->setTicked(HoursPage.startChecks[size_t(i)]);
}

// The opposite direction of showHourTemplates, with the rows included: it brings ticks and typed
// texts into HoursPage, so that its rules work on what the user sees.
void frmReminderEdit::readHoursPage()
{
    if (!p3Chk)
        return;
    HoursPage.Text5 = Text5->text();
    HoursPage.Text6 = Text6->text();
    HoursPage.Text7 = Text7->text();
    HoursPage.Text13 = Text13->text();
    for (int i = 0; i < 2; ++i)
        HoursPage.startChecks[size_t(i)] = p3Chk->box(i)->ticked();
    // The pool can hold more controls than there are rows. After a draw of five rows and then one
    // of three, the last two ticks are hidden leftovers and must not be read.
    for (int i = 0; i < int(HoursPage.rows.size()) && i < p4Chk->count(); ++i)
        HoursPage.rows[size_t(i)].ticked = p4Chk->box(i)->ticked();
    for (int k = 0; k < HoursPage.boxCount() && k < int(p4Text.size()); ++k)
        HoursPage.setBoxText(k, p4Text[size_t(k)]->text());
}

// Redraws the list from the reminder: the model is rebuilt, the pools are grown to fit, everything
// in them is hidden, and the rows are then filled from the top. Typing not yet written to the
// reminder is lost, so the add and delete handlers save before they call this.
void frmReminderEdit::UpdateHourSetupView(const ReminderClass& reminder)
{
    // The row boxes are numbered anew, so a picker left open could serve another row's box: it
    // is closed whenever the rows are drawn.
    if (frmClock::instance().isLoaded()) {
        UnloadClock();
        frmClockFocusTimer.setEnabled(false);
    }
    HoursPage.UpdateHourSetupView(reminder);
    const int n = int(HoursPage.rows.size());
    int labels = 0;
    for (const HourRow& r : HoursPage.rows)
        labels += int(r.captions.size());
    // Only rows with an odd index get a stripe, hence n / 2: five rows use two stripes, behind
    // rows 1 and 3.
    ensureHourRowControls(n, labels, HoursPage.boxCount(), n / 2);

    // Everything is hidden first, since a shorter list would otherwise leave controls of the
    // previous draw visible below its last row.
    for (int i = 0; i < p4Chk->count(); ++i) {
        p4Chk->box(i)->frame()->hide();
        p4Chk->box(i)->setTicked(false);
        hrDelLabel[size_t(i)]->hide();
    }
    for (QLabel* l : p4label)
        l->hide();
    for (QLineEdit* e : p4Text)
        e->hide();
    for (ShapeWidget* s : p4BackShape)
        s->hide();

    // L, T and k are the next unused label, box and stripe, and run on across the rows instead of
    // restarting in each. T must match the numbering in HoursPage, because boxTag, isTimeBox and
    // the later read by readHoursPage all use it.
    int L = 0, T = 0, k = 0;
    for (int i = 0; i < n; ++i) {
        const HourRow& row = HoursPage.rows[size_t(i)];
        const int y = i * HoursSetupPage::RowHeight;
        if (i % 2 == 1) {
            ShapeWidget* s = p4BackShape[size_t(k++)];
            s->move(-1, y);
            s->show();
            // Lowered so that the stripe lies behind the row's other controls, which share the
            // same parent.
            s->lower();
        }
        DrawnCheckBox* box = p4Chk->box(i);
        box->frame()->show();
        box->setTicked(row.ticked);
        hrDelLabel[size_t(i)]->show();
        int left = kFirstCaptionLeft;
        // Captions and boxes alternate: caption, box, caption, box, ...
        for (int c = 0; c < int(row.captions.size()); ++c) {
            QLabel* l = p4label[size_t(L++)];
            l->setText(row.captions[c]);
            // The label must take the size of its new text before its width is used to place what
            // follows. A caption 20 pixels wide at 24 puts a time box at 52, and the next caption
            // at 52 + 33 + 8 = 93.
            l->adjustSize();
            l->move(left, y + 4);
            l->show();
            left += l->width() + 8;
            // A box is drawn only after the caption at the same position, so a row needs at least
            // as many captions as boxes for T to stay in step.
            if (c < int(row.boxes.size())) {
                QLineEdit* e = p4Text[size_t(T)];
                e->setText(row.boxes[size_t(c)].text);
                e->setProperty("Tag", HoursPage.boxTag(T));
                e->setGeometry(left, y + 4, HoursPage.isTimeBox(T) ? kBoxWidth : kIntervalBoxWidth,
                               e->height());
                e->show();
                left += e->width() + 8;
                ++T;
            }
        }
    }

    const int h = HoursPage.panelHeight();
    Picture4->resize(Picture4->width(), h);
    const int maximum = HoursPage.scrollMaximum();
    if (maximum > 0) {
        // A redraw keeps the scroll position where it can: Qt lowers the value itself if it
        // exceeds the new maximum. The panel is then moved explicitly, as valueChanged is not
        // emitted when the value stays the same.
        VScroll1->setMaximum(maximum);
        VScroll1->setEnabled(true);
        Picture4->move(0, -VScroll1->value());
    } else {
        VScroll1->setMaximum(0);
        Picture4->move(0, 0);
        VScroll1->setEnabled(false);
    }
}

// Reads the controls and lets HoursPage check them and write them to the given reminder. It
// returns false on a refusal whether or not messages are shown; with ShowMessages the user also
// gets the reason and a red frame on the refused row.
bool frmReminderEdit::SaveHourSetup(ReminderClass& reminder, bool ShowMessages)
{
    readHoursPage();
    PageRefusal refusal;
    if (HoursPage.SaveHourSetup(reminder, &refusal))
        return true;
    if (ShowMessages) {
        platform::services().dialogs->msgBox(refusal.message, platform::vbExclamation);
        const int top = refusal.row * HoursSetupPage::RowHeight;
        if (ShapeWidget* frame = ErrorShape[7])
            frame->move(frame->x(), top);
        // A long list scrolls the refused row into view, so its red frame can be seen.
        if (top < VScroll1->value())
            VScroll1->setValue(top);
        else if (top + HoursSetupPage::RowHeight > VScroll1->value() + HoursSetupPage::ListInnerHeight)
            VScroll1->setValue(top + HoursSetupPage::RowHeight - HoursSetupPage::ListInnerHeight);
        ShowErrorShape(7);
    }
    return false;
}

// Adds one template to the selected reminder's list. The list is redrawn only when something was
// added; a refusal shows its reason, and an ignored request changes nothing on screen.
void frmReminderEdit::wbButton1_Click(qint32 Index)
{
    const auto reminder = State.SelectedReminderForChange();
    if (!reminder)
        return;
    // The rows on screen are written to the reminder first, because the redraw after an addition
    // takes them from there and would drop unsaved edits. A refused row stops the addition.
    if (!SaveHourSetup(*reminder, true))
        return;
    readHoursPage();
    PageRefusal refusal;
    switch (HoursPage.AddToList(Index, *reminder, &refusal)) {
    case HoursSetupPage::AddResult::Added:
        UpdateHourSetupView(*reminder);
        break;
    case HoursSetupPage::AddResult::Refused:
        platform::services().dialogs->msgBox(refusal.message, platform::vbExclamation);
        break;
    case HoursSetupPage::AddResult::Ignored:
        break;
    }
}

void frmReminderEdit::EveryStartCheck_Changed(qint32 i)
{
    // The template boxes keep what the user typed in them.
    readHoursPage();
    // The rule works on the model and both ticks are then set from it, so any effect on the other
    // start choice is shown as well.
    HoursPage.EveryStartCheck_Changed(i);
    showHourTemplates();
}

// Passes the tick on with the selected reminder at once, without waiting for a commit. The rows
// are not redrawn, so text typed in them stays; with no reminder selected only the model is
// updated.
void frmReminderEdit::HourRowCheck_Changed(qint32 row, bool enabled)
{
    readHoursPage();
    if (const auto reminder = State.SelectedReminderForChange())
        HoursPage.HourRowCheck_Changed(*reminder, row, enabled);
}

// ---- The "x" of a row -----------------------------------------------------------------------------

void frmReminderEdit::hrDelLabel_Click(qint32 Index)
{
    // The commit first, so that row Index is condition Index; a refused commit deletes nothing.
    if (SaveReminder_FromForm(false) == -1)
        return;
    // Looked up only after the commit, so the deletion works on the reminder as just committed.
    const auto reminder = State.SelectedReminderForChange();
    if (!reminder)
        return;
    HoursPage.DeleteRow(*reminder, Index);
    // The rows below the deleted one move up, and the redraw gives their conditions to the
    // controls of the lower index.
    UpdateHourSetupView(*reminder);
}

void frmReminderEdit::hrDelLabel_MouseDown(qint32 Index)
{
    if (Index >= 0 && Index < qint32(hrDelLabel.size()))
        setBack(hrDelLabel[size_t(Index)], 0xFFFFFF);
}

void frmReminderEdit::hrDelLabel_MouseUp(qint32 Index)
{
    if (Index >= 0 && Index < qint32(hrDelLabel.size()))
        setBack(hrDelLabel[size_t(Index)], 0xE0E0E0);
}

// Starts the hover look of one "x". Further moves over the same label return early, and the end of
// the hover is found by polling in hrDelTimer_Timer, not by a leave event.
void frmReminderEdit::hrDelLabel_MouseMove(qint32 Index)
{
    if (Index < 0 || Index >= qint32(hrDelLabel.size()) || hrDelTimerTag == Index)
        return;
    hrDelTimer_Timer(); // ends the hover of a label the pointer has left
    QLabel* x = hrDelLabel[size_t(Index)];
    // Kept in screen coordinates, because the poll compares it with the pointer's position on the
    // screen.
    HourDeleteHoverRect = QRect(x->mapToGlobal(QPoint(0, 0)), x->size());
    hrDelTimerTag = Index;
    hrDelTimer.setEnabled(true);
    setFore(x, 0xFF0000);
    QFont f = x->font();
    f.setBold(true);
    x->setFont(f);
}

// Ends the hover once the pointer is outside the stored rectangle, and does nothing while it is
// inside. It is also called directly when the pointer reaches another "x", so it must be harmless
// with no hover under way, when the tag is -1.
void frmReminderEdit::hrDelTimer_Timer()
{
    if (hrDelTimerTag == -1)
        return;
    const auto pos = platform::services().pointer->position();
    // If no pointer position is available, the pointer counts as gone and the hover ends.
    if (pos && platform::pointInWindowRect(*pos, HourDeleteHoverRect))
        return;
    if (hrDelTimerTag < qint32(hrDelLabel.size())) {
        QLabel* x = hrDelLabel[size_t(hrDelTimerTag)];
        setFore(x, 0x000000);
        QFont f = x->font();
        f.setBold(false);
        x->setFont(f);
    }
    hrDelTimerTag = -1;
    hrDelTimer.setEnabled(false);
}

// ---- The clock picker ---------------------------------------------------------------------------

void frmReminderEdit::ShowClockPicker(const QString& BoxName, qint32 Index)
{
    frmClock& clock = frmClock::instance();
    // A row box's key includes its number, such as "p4text3", so moving from one row box to
    // another is seen as a change, while a second click on the same box leaves the open picker
    // alone.
    const QString key = Index == -1 ? BoxName : BoxName + QString::number(Index);
    if (clock.isLoaded() && clock.LoadedTextBox.compare(key, Qt::CaseInsensitive) == 0)
        return;
    // Callers pass names in mixed case, such as "Text5" and "text7", so they are compared in lower
    // case.
    const QString name = BoxName.toLower();
    QLineEdit* box = nullptr;
    if (name == QLatin1String("text5"))
        box = Text5;
    else if (name == QLatin1String("text7"))
        box = Text7;
    else if (name == QLatin1String("text13"))
        box = Text13;
    else if (name == QLatin1String("p4text") && Index >= 0 && Index < qint32(p4Text.size()) &&
             HoursPage.isTimeBox(Index))
        box = p4Text[size_t(Index)];
    // An unknown name, an index out of range or an interval box ends here, before the picker is
    // touched.
    if (!box)
        return;
    clock.setwTextBox(box);
    clock.LoadedTextBox = key;
    // Beside the box where it is shown (the list's scroll offset included), its bottom edge level
    // with the box's bottom edge and 8 pixels to its right.
    const QPoint corner = box->mapToGlobal(QPoint(box->width(), box->height()));
    // The window's top is its bottom edge less its height, so the height is needed before showing;
    // the constant serves while no window exists. With the box's corner at (300, 400) and a height
    // of 200, the picker opens at (308, 200).
    const int height = clock.window() ? clock.window()->height() : frmClock::kHeight;
    clock.Show(this, QPoint(corner.x() + 8, corner.y() - height));
    // Makes the editor the active window again after the picker is shown, so the keyboard stays
    // with the editor's boxes.
    activateWindow();
}

// Runs while no time box has the focus. The picker stays open, and the timer keeps running, as
// long as the foreground window has one of the two titles; any other title closes the picker and
// stops the timer.
void frmReminderEdit::frmClockFocusTimer_Timer()
{
    const QString title = platform::services().desktop->foregroundWindowTitle();
    if (title == QLatin1String("Tolvane Clock") || title == QLatin1String("Tolvane Toolbar"))
        return;
    UnloadClock();
    frmClockFocusTimer.setEnabled(false);
}
