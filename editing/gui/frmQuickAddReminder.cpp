/*
 * Lays out the quick form at fixed pixel positions and keeps its controls in step with a
 * QuickAddModel, which owns the tick state and the pending reminder. A tick goes to the model at
 * once and comes back through showTicks, while texts, category and display mode stay in the
 * controls until readForm copies them, so the Ok, More Options and Run handlers call readForm
 * before they call the model. The constructor builds the controls and Form_Load then opens the
 * model and fills them. The time boxes borrow the program's one frmClock, which has to be let go
 * of whenever this form closes or is destroyed.
 */
#include "editing/gui/frmQuickAddReminder.h"

#include "editing/gui/EditingControls.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/HelpTooltip.h"
#include "widgets/SharedWindow.h"
#include "widgets/frmCalendar.h"
#include "widgets/frmClock.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// The holder is a function static, made on the first call, so Show, instance, Unload and
// closeEvent all speak of the same single form.
SharedWindow<frmQuickAddReminder>& shared()
{
    static SharedWindow<frmQuickAddReminder> window;
    return window;
}

// Indexed like hText. ShowClockPicker stores the name in the clock's LoadedTextBox and compares it
// there to tell whether the picker already serves that box.
const char* const kTimeBoxNames[] = {"htext1", "htext2", "htext3"};

// A "?" picture whose pointer moves reach `moved` in its own pixels.
class HelpPicture : public QWidget
{
public:
    // The callback must not be empty: mouseMoveEvent calls it without a test, and an empty
    // std::function throws.
    HelpPicture(QWidget* parent, const QPoint& at, std::function<void(const QPoint&)> moved)
        : QWidget(parent), m_moved(std::move(moved))
    {
        setGeometry(QRect(at, QSize(13, 13)));
        // Without tracking, Qt sends move events only while a button is held, and the help would
        // not appear on hovering.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Colours are given with red in the lowest byte, so 0x800000 is a dark blue.
        p.setPen(platform::colorFromRef(0x800000));
        p.setBrush(platform::colorFromRef(0xFFFAFA));
        // The half-pixel offset centres the one-pixel outline on whole pixels: a 12 wide ellipse
        // from 0.5 to 12.5, plus half a pen width on each side, covers exactly the 13 pixels of
        // the widget.
        p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
        p.setFont(editinggui::formFont());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_moved(event->position().toPoint()); }

private:
    std::function<void(const QPoint&)> m_moved;
};

} // namespace

frmQuickAddReminder* frmQuickAddReminder::Show(std::shared_ptr<WizardHost> host)
{
    // The factory lambda moves host out of the parameter, so it can serve one construction per
    // call. A form that is already loaded keeps the host it was made with, since m_host is set
    // only in the constructor.
    frmQuickAddReminder* w = editinggui::showShared(
        shared(), [&] { return new frmQuickAddReminder(std::move(host)); },
        [](frmQuickAddReminder* made) { made->Form_Load(); }, QSize(ClientWidth, ClientHeight));
    return w;
}

// Returns null while no form is loaded, so callers have to test the result.
frmQuickAddReminder* frmQuickAddReminder::instance()
{
    return shared().loaded();
}

void frmQuickAddReminder::Unload()
{
    // The pending reminder is cancelled here explicitly, before the form goes, because the body of
    // the destructor deals only with the clock. Does nothing when no form is loaded.
    if (frmQuickAddReminder* w = shared().loaded()) {
        w->model.cancel();
        shared().destroyNow();
    }
}

// The host must not be null: Form_Load and the More Options and Run handlers use it without a
// test.
frmQuickAddReminder::frmQuickAddReminder(std::shared_ptr<WizardHost> host)
    : QWidget(nullptr, editinggui::fixedDialogFlags()), m_host(std::move(host))
{
    editinggui::setUpFixedDialog(this, QString::fromLatin1(Caption), ClientWidth, ClientHeight);
    createControls();
    frmCalendarCopy = new frmCalendar(this);
    // A picked date only changes the text of Text5; the model learns of it at the next readForm.
    connect(frmCalendarCopy, &frmCalendar::DateSelected, this,
            [this](const QString& d) { Text5->setText(d); });
    // The help pictures exist already, but their lambdas look tooltips up when the pointer moves,
    // not when they are built, so creating it after createControls is enough.
    tooltips = new HelpTooltip(this, 200);
    frmClockFocusTimer.setHandler([this] { frmClockFocusTimer_Timer(); });
}

frmQuickAddReminder::~frmQuickAddReminder()
{
    // The clock is shared and outlives this form. It is closed here while the boxes still exist,
    // since the QWidget destructor deletes them only after this body, and the clock would
    // otherwise keep a pointer to a deleted box.
    frmClock& clock = frmClock::instance();
    for (QLineEdit* box : hText) {
        if (clock.wTextBox() == box)
            clock.Close();
    }
}

void frmQuickAddReminder::Form_Load()
{
    // The model is opened first because the date and the ticks shown by the next lines are read
    // from model.form.
    model.open();
    Text5->setText(model.form.onDate);
    showTicks();
    FillCategoryCombo();
    m_host->updateHelpTopic(QString::fromLatin1(HelpPage));
}

void frmQuickAddReminder::createControls()
{
    using editinggui::ClickLabel;
    const auto heading = [this](const QString& text, int y) {
        auto* l = new ClickLabel(this, text, 0x800000, QPoint(8, y));
        l->setFont(editinggui::headingFont());
        // Sized after setFont, so that the label is measured in the heading font.
        l->adjustSize();
    };
    const auto entry = [this](const QRect& r) {
        auto* e = new QLineEdit(this);
        e->setGeometry(r);
        return e;
    };
    const auto button = [this](const QString& caption, const QRect& r) {
        auto* b = new wbButton(this);
        b->setGeometry(r);
        b->setCaption(caption);
        b->applyDialogLook();
        return b;
    };
    const auto help = [this](int n, int y) {
        // Help numbers run from 50 to 55 and are stored from index 0, so help(53, 258) fills
        // TooltipPicture[3]. A number outside that range would index past the array of six.
        TooltipPicture[size_t(n - 50)] =
            new HelpPicture(this, QPoint(288, y), [this, n](const QPoint& local) {
                tooltips->pictureMouseMove(n, TooltipPicture[size_t(n - 50)], local);
            });
    };

    // The position of a box in the table below is the number passed to model.tickBox and
    // model.untickBox and the index into model.form.ticked. Reordering rows would tie captions to
    // the wrong options, and showTicks needs a box for each index below QuickAddModel::Boxes.
    p2Chk = new DrawnCheckGroup(this);
    const struct
    {
        const char* caption;
        int x, y;
    } boxes[] = {{"At Start up", 16, 120}, {"At ", 16, 142},     {"At ", 16, 164}, {"At ", 16, 186},
                 {"Today", 16, 30},        {"Tomorrow", 16, 52}, {"On:", 16, 74}};
    for (const auto& b : boxes)
        p2Chk->add(new DrawnCheckBox(this, b.x, b.y, QString::fromLatin1(b.caption)));
    connect(p2Chk, &DrawnCheckGroup::changed, this, [this](int box) {
        // The box already has its new state when the signal arrives, so ticked() tells which way
        // it was switched.
        if (p2Chk->box(box)->ticked())
            model.tickBox(box);
        else
            model.untickBox(box);
        // The model decides which boxes end up ticked and may have changed others too, so the
        // whole set is shown again rather than just this box.
        showTicks();
    });

    heading(QStringLiteral("Remind me:"), 8);
    help(50, 8);
    Text5 = entry(QRect(64, 70, 90, 20));
    new editinggui::TypingRule(Text5, 12);
    wbButton2 = button(QStringLiteral("Set"), QRect(160, 70, 40, 20));
    connect(wbButton2, &wbButton::Click, this, &frmQuickAddReminder::wbButton2_Click);

    heading(QStringLiteral("Hour Setup:"), 98);
    help(51, 98);
    const char* times[] = {"18:00", "20:00", "22:00"};
    for (int i = 0; i < 3; ++i) {
        // The rows fall at y 138, 160 and 182, four pixels above tick boxes 1 to 3 at 142, 164 and
        // 186. So hText[i] gives the time for tick box i + 1; box 0, "At Start up", has no time.
        QLineEdit* box = entry(QRect(64, 138 + 22 * i, 50, 20));
        box->setText(QString::fromLatin1(times[i]));
        box->setAlignment(Qt::AlignCenter);
        new editinggui::TypingRule(box, 7);
        // eventFilter uses this to open the clock on a click and to run the focus timer as the box
        // gains or loses focus.
        box->installEventFilter(this);
        hText[size_t(i)] = box;
    }

    heading(QStringLiteral("Message:"), 212);
    help(52, 212);
    new ClickLabel(this, QStringLiteral("Title:"), 0x404040, QPoint(16, 234));
    Text1 = entry(QRect(64, 230, 220, 20));
    // Taken from the model's form as constructed, because createControls runs before Form_Load
    // opens the model.
    Text1->setText(model.form.title);
    Text1->installEventFilter(this);
    new ClickLabel(this, QStringLiteral("Text:"), 0x404040, QPoint(16, 258));
    Text3 = new QPlainTextEdit(this);
    Text3->setGeometry(64, 256, 220, 44);
    Text3->setPlainText(QStringLiteral("...\n"));
    help(53, 258);

    heading(QStringLiteral("Category:"), 308);
    Combo1 = new QComboBox(this);
    Combo1->setGeometry(64, 304, 160, 21);
    Combo1->setEditable(true);
    // A category may be typed, and readForm takes the current text whether or not it is in the
    // list. NoInsert keeps Enter from adding the typed text as a new item.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    new ClickLabel(this, QStringLiteral("(Optional)"), 0x808080, QPoint(230, 308));
    help(54, 308);

    heading(QStringLiteral("Display Mode:"), 334);
    help(55, 334);
    const char* modes[] = {"Normal", "Important", "Very Important"};
    for (int i = 0; i < 3; ++i) {
        // The buttons exclude one another because they share a parent; no button group is needed.
        // The index i is also the displayMode that readForm stores.
        Option1[size_t(i)] = new QRadioButton(QString::fromLatin1(modes[i]), this);
        Option1[size_t(i)]->setGeometry(16 + 88 * i, 350, 100, 17);
    }
    editinggui::setTextColor(Option1[2], 0x0000C0);
    Option1[1]->setChecked(true);

    wbButton3 = button(QStringLiteral("Ok"), QRect(8, 372, 56, 21));
    wbButton4 = button(QStringLiteral("Cancel"), QRect(68, 372, 56, 21));
    wbButton1 = button(QStringLiteral("More Options"), QRect(128, 372, 84, 21));
    wbButton10 = button(QStringLiteral("Run"), QRect(246, 372, 56, 21));
    wbButton10->setToolTipTextLabel(QStringLiteral("Test the reminder"));
    connect(wbButton3, &wbButton::Click, this, &frmQuickAddReminder::wbButton3_Click);
    connect(wbButton4, &wbButton::Click, this, &frmQuickAddReminder::wbButton4_Click);
    connect(wbButton1, &wbButton::Click, this, &frmQuickAddReminder::wbButton1_Click);
    connect(wbButton10, &wbButton::Click, this, &frmQuickAddReminder::wbButton10_Click);
}

void frmQuickAddReminder::FillCategoryCombo()
{
    editinggui::fillCategoryChoice(Combo1);
    // A sorted list: "--" sorts before every name.
    Combo1->model()->sort(0);
    // Looked up after the sort, because sorting moves the rows. Were "--" absent, findText would
    // give -1 and nothing would be selected.
    Combo1->setCurrentIndex(Combo1->findText(QStringLiteral("--")));
}

// Copies the controls into model.form, except for the ticks: those reach the model as they change,
// so form.ticked is already current.
void frmQuickAddReminder::readForm()
{
    QuickAddModel::Form& f = model.form;
    f.onDate = Text5->text();
    for (size_t i = 0; i < hText.size(); ++i)
        f.times[i] = hText[i]->text();
    f.title = Text1->text();
    // The edit control gives lines ending in LF, while the model holds CR LF text. The title
    // handler in eventFilter converts back when it shows the text again.
    f.text = editinggui::toCrLf(Text3->toPlainText());
    f.category = Combo1->currentText();
    for (int i = 0; i < 3; ++i) {
        if (Option1[size_t(i)]->isChecked())
            f.displayMode = i;
    }
}

void frmQuickAddReminder::showTicks()
{
    for (int i = 0; i < QuickAddModel::Boxes; ++i)
        p2Chk->box(i)->setTicked(model.form.ticked[size_t(i)]);
}

// ---- Buttons ----------------------------------------------------------------------------------

void frmQuickAddReminder::wbButton3_Click()
{
    readForm();
    // When ok() returns false the form stays open with the entries as they were.
    if (model.ok())
        closeByCode();
}

void frmQuickAddReminder::wbButton4_Click()
{
    // Cancelled before closeByCode, which sets the flag that keeps closeEvent from cancelling a
    // second time.
    model.cancel();
    closeByCode();
}

void frmQuickAddReminder::wbButton1_Click()
{
    readForm();
    const qint32 slot = model.moreOptions();
    closeByCode();
    // A negative slot means there is no reminder to hand over. Otherwise the host is asked to edit
    // it only after this form has been closed.
    if (slot >= 0)
        m_host->editReminder(slot);
}

void frmQuickAddReminder::wbButton10_Click()
{
    readForm();
    // Run leaves the form open, so the same entries can be changed and tried again. A negative
    // slot means there is nothing to deliver.
    const qint32 slot = model.run();
    if (slot >= 0)
        m_host->deliverNow(slot);
}

void frmQuickAddReminder::wbButton2_Click()
{
    // Asking for a date implies the "On:" choice, so that box is ticked through the model even if
    // the calendar is then left without a pick.
    model.tickBox(QuickAddModel::OnBox);
    showTicks();
    // The point is the top right corner of the button, counted from the outer frame: with the
    // button at x 160 and 40 wide, it lies 200 pixels from the frame's left edge.
    const QPoint at(frameGeometry().x() + wbButton2->x() + wbButton2->width(),
                    frameGeometry().y() + wbButton2->y());
    frmCalendarCopy->openFor(this, at, Text5->text());
}

void frmQuickAddReminder::closeByCode()
{
    // Set before close(), which runs closeEvent at once. It tells closeEvent that a button has
    // already settled the pending reminder, so an accepted one is not cancelled.
    m_closingByCode = true;
    close();
}

// The close box drops the pending reminder as Cancel does, so it never lingers unsaved.
void frmQuickAddReminder::closeEvent(QCloseEvent* event)
{
    if (!m_closingByCode)
        model.cancel();
    event->accept();
    tooltips->close();
    frmCalendarCopy->Unload();
    // The timer's handler closes the clock without asking whose box it serves, so a late tick
    // could shut a picker opened by another window.
    frmClockFocusTimer.setEnabled(false);
    frmClock& clock = frmClock::instance();
    // Other windows use the same clock, so it is closed only when it serves one of this form's
    // boxes.
    for (QLineEdit* box : hText) {
        if (clock.wTextBox() == box)
            clock.Close();
    }
    // The test keeps a form that the holder no longer knows from unloading a newer one.
    if (shared().loaded() == this)
        shared().unload();
}

// ---- Clock picker -----------------------------------------------------------------------------

void frmQuickAddReminder::ShowClockPicker(int i)
{
    frmClock& clock = frmClock::instance();
    const QString name = QString::fromLatin1(kTimeBoxNames[i]);
    // Both the name and the box pointer must match. The name alone could be left over from another
    // form or window; the pointer ties it to this form's own box.
    if (clock.LoadedTextBox.compare(name, Qt::CaseInsensitive) == 0 && clock.wTextBox() == hText[size_t(i)])
        return;
    QLineEdit* box = hText[size_t(i)];
    clock.setwTextBox(box);
    clock.LoadedTextBox = name;
    const QRect outer = frameGeometry();
    // outer.height() - height() is the title bar plus the borders above and below. Box 0 ends at x
    // 114 and y 158, so the picker starts at x 122 and its lower edge is level with the lower edge
    // of the box.
    const QPoint at(outer.x() + box->x() + box->width() + 8,
                    outer.y() + (outer.height() - height()) + box->y() + box->height() - frmClock::kHeight);
    clock.Show(this, at);
}

void frmQuickAddReminder::frmClockFocusTimer_Timer()
{
    // Runs while no time box has the focus. If the focus went to the clock itself or to the
    // toolbar, the picker stays and the next tick asks again; anything else in front closes it and
    // stops the timer.
    const QString title = platform::services().desktop->foregroundWindowTitle();
    if (title == QLatin1String("Tolvane Clock") || title == QLatin1String("Tolvane Toolbar"))
        return;
    frmClock::instance().Close();
    frmClockFocusTimer.setEnabled(false);
}

bool frmQuickAddReminder::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != hText[size_t(i)])
            continue;
        // Moving between two time boxes sends FocusOut to the first and then FocusIn to the
        // second, so the timer is started and stopped again before it can tick, and the picker
        // stays open.
        if (event->type() == QEvent::MouseButtonRelease)
            ShowClockPicker(i);
        else if (event->type() == QEvent::FocusIn)
            frmClockFocusTimer.setEnabled(false);
        else if (event->type() == QEvent::FocusOut)
            frmClockFocusTimer.setEnabled(true);
    }
    if (watched == Text1 && event->type() == QEvent::FocusOut) {
        // The model must see the title and text as they stand before titleLeft, which may change
        // form.text in response.
        readForm();
        model.titleLeft();
        // Compared in CR LF form, as the model stores it. The control is rewritten only on a real
        // difference, because setPlainText resets the cursor and the undo history.
        if (editinggui::toCrLf(Text3->toPlainText()) != model.form.text)
            Text3->setPlainText(editinggui::fromCrLf(model.form.text));
    }
    // The filter only watches: the base result lets the event go on to the box, so typing and
    // focus work as usual.
    return QWidget::eventFilter(watched, event);
}

// ---- Drawn check boxes --------------------------------------------------------------------------

void frmQuickAddReminder::Form_MouseDown(Qt::MouseButton Button, const QPoint& p)
{
    p2Chk->mouseDown(Button, p);
}

void frmQuickAddReminder::Form_MouseUp(Qt::MouseButton Button, const QPoint& p)
{
    p2Chk->mouseUp(Button, p);
}

void frmQuickAddReminder::mousePressEvent(QMouseEvent* event)
{
    // The event position is already in this form's pixels, the same system in which the boxes were
    // placed.
    Form_MouseDown(event->button(), event->position().toPoint());
}

void frmQuickAddReminder::mouseReleaseEvent(QMouseEvent* event)
{
    Form_MouseUp(event->button(), event->position().toPoint());
}

void frmQuickAddReminder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), platform::colorFromRef(0xF0F0F0));
}
