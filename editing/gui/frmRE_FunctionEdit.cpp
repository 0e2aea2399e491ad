/*
 * Builds the action dialog and moves its contents between the controls and FunctionEdit, which
 * holds the rules. The handlers follow one pattern: readState takes a snapshot of the ticks and
 * texts, a FunctionEdit function changes it, and showState puts it back. Open sets the id pair and
 * the action index before UpdateView, because those three fields are the dialog's only link to the
 * reminder, and UpdateView and Ok look it up by them afresh. Ok, Cancel and Esc all end in Unload.
 */
#include "editing/gui/frmRE_FunctionEdit.h"

#include "engine/RemindersModule.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "widgets/ContainerMouse.h"
#include "widgets/DesignFont.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/FileOpenDialog.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr quint32 kBackColor = 0xF5F5F5;
constexpr quint32 kBorderColor = 0x800000;
constexpr quint32 kStripColor = 0xDFD2D0;
constexpr quint32 kEntryBack = 0xFFFAFA;
constexpr quint32 kEntryFrame = 0x808080;
constexpr quint32 kNoteColor = 0x808080;

struct BoxPlace
{
    int left;
    int top;
    const char* caption;
};
// The order is the box number used in State.ticked and passed to
// FunctionEdit::UncheckOtherOptions. The first two choose what is opened, the last three the
// window size.
constexpr std::array<BoxPlace, FunctionEdit::kBoxes> kBoxes{{
    {10, 24, "Open page:"},
    {10, 68, "Open file:"},
    {34, 144, "Normal"},
    {98, 144, "Minimized"},
    {174, 144, "Maximized"},
}};
// The two text boxes and the frames drawn one pixel outside them.
constexpr std::array<QRect, 2> kEntries{QRect(65, 45, 249, 15), QRect(65, 89, 249, 15)};

// One holder for the whole program, made on first use; Open, instance and Unload share it.
SharedWindow<frmRE_FunctionEdit>& shared()
{
    static SharedWindow<frmRE_FunctionEdit> window;
    return window;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& place, quint32 color, quint32 back = 0,
                  bool filled = false)
{
    auto* l = new QLabel(parent);
    // Plain text keeps Qt from reading a caption as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(color));
    // A label shows what lies behind it unless it fills its own background, so back counts only
    // when filled is true.
    if (filled) {
        pal.setColor(QPalette::Window, platform::colorFromRef(back));
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
    // An empty size asks for a label that fits its text: QRect(32, 46, 0, 0) gives only the top
    // left corner. A full rectangle, as the strips use, is taken as it is.
    if (place.size().isEmpty()) {
        l->adjustSize();
        l->move(place.topLeft());
    } else {
        l->setGeometry(place);
    }
    return l;
}

} // namespace

frmRE_FunctionEdit::frmRE_FunctionEdit(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    // Closing deletes the dialog rather than hiding it, so nothing may keep a pointer to it past a
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Function Setup"));
    // Part of the reminder editor: no taskbar button of its own.
    platform::keepOffTaskbar(this);
    setFont(widgets::designFont());
    platform::fillBackground(this, platform::colorFromRef(kBackColor));
    setFixedSize(ClientWidth, ClientHeight);

    Label3 = makeLabel(this, QStringLiteral(" Function Setup"), QRect(1, 1, 269, 15), 0, kStripColor, true);
    p0Chk = new DrawnCheckGroup(this);
    for (const BoxPlace& b : kBoxes)
        p0Chk->add(new DrawnCheckBox(this, b.left, b.top, QLatin1String(b.caption)));
    new ContainerMouse(this, p0Chk);
    connect(p0Chk, &DrawnCheckGroup::changed, this, &frmRE_FunctionEdit::boxChanged);

    makeLabel(this, QStringLiteral("URL:"), QRect(32, 46, 0, 0), 0);
    makeLabel(this, QStringLiteral("Path:"), QRect(32, 90, 0, 0), 0);
    // Only the texts of the initial state are used here. The ticks are set when Open calls
    // UpdateView.
    const FunctionEdit::State initial = FunctionEdit::initialState();
    for (size_t i = 0; i < Text10.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setGeometry(kEntries[i]);
        // The box has no frame of its own; paintEvent draws one around it on the dialog.
        e->setFrame(false);
        e->setTextMargins(0, 0, 0, 0);
        QPalette entry = e->palette();
        entry.setColor(QPalette::Base, platform::colorFromRef(kEntryBack));
        e->setPalette(entry);
        e->setText(initial.text[i]);
        Text10[i] = e;
    }
    makeLabel(this, QStringLiteral("  Start size:"), QRect(1, 120, 61, 13), 0, kStripColor, true);
    QLabel* note = makeLabel(this, QStringLiteral("(Some software may not support this setting)"),
                             QRect(64, 120, 0, 0), kNoteColor);
    QFont small = note->font();
    small.setPointSizeF(7);
    note->setFont(small);
    // makeLabel measured the note in the larger design font, so it is measured again after the
    // change of font.
    note->adjustSize();

    auto button = [this](const QRect& place, const QString& caption, void (frmRE_FunctionEdit::*click)()) {
        auto* b = new wbButton(this);
        b->setGeometry(place);
        b->setCaption(caption);
        b->applyDialogLook();
        connect(b, &wbButton::Click, this, click);
        return b;
    };
    wbButton3 = button(QRect(316, 88, 20, 17), QStringLiteral("..."), &frmRE_FunctionEdit::wbButton3_Click);
    wbButton1 = button(QRect(272, 116, 66, 21), QStringLiteral("Ok"), &frmRE_FunctionEdit::wbButton1_Click);
    wbButton2 =
        button(QRect(272, 140, 66, 21), QStringLiteral("Cancel"), &frmRE_FunctionEdit::wbButton2_Click);
}

frmRE_FunctionEdit::~frmRE_FunctionEdit() = default;

frmRE_FunctionEdit* frmRE_FunctionEdit::Open(QWidget* owner, qint32 tableSlot, qint32 index)
{
    using RemindersModule::ReminderTable;
    // The sign is tested before the cast, since a negative slot would turn into a huge index. An
    // unusable slot returns here, before an open dialog is touched.
    if (tableSlot < 0 || size_t(tableSlot) >= ReminderTable.size() ||
        !ReminderTable[size_t(tableSlot)].Reminder)
        return nullptr;
    frmRE_FunctionEdit* open = shared().loaded();
    // A dialog belongs to the owner it was made with. For another owner it is destroyed at once,
    // so that the get() below makes a new one instead of returning the old.
    if (open && open->parentWidget() != owner) {
        shared().destroyNow();
        open = nullptr;
    }
    bool made = false;
    frmRE_FunctionEdit* dialog = shared().get([owner] { return new frmRE_FunctionEdit(owner); }, &made);
    const ReminderClass& r = *ReminderTable[size_t(tableSlot)].Reminder;
    // These are set for a reused dialog too, and before UpdateView, which finds the reminder
    // through them.
    dialog->WorkID = r.rs_ID;
    dialog->WorkID2 = r.rs_ID2;
    dialog->WIndex = index;
    dialog->UpdateView();
    // Only a new dialog is centred; one already open keeps its place when it is turned to another
    // action.
    if (made)
        dialog->centreOnOwner();
    widgets::showOnTop(dialog);
    return dialog;
}

frmRE_FunctionEdit* frmRE_FunctionEdit::instance()
{
    return shared().loaded();
}

void frmRE_FunctionEdit::Unload()
{
    shared().unload();
}

void frmRE_FunctionEdit::centreOnOwner()
{
    if (QWidget* owner = parentWidget()) {
        const QRect over = owner->frameGeometry();
        // Centring over an owner near the screen's edge can put part of the dialog outside, so
        // keepOnScreen has to come after the move.
        move(platform::centredTopLeft(over, size()));
        widgets::keepOnScreen(this);
    }
}

void frmRE_FunctionEdit::UpdateView()
{
    const qint32 slot = RemindersModule::FindReminderById(WorkID, WorkID2);
    // The reminder has gone: the controls keep what they show.
    if (slot < 0)
        return;
    // Starts from what the controls show, so whatever FunctionEdit::UpdateView leaves alone is
    // shown again unchanged.
    FunctionEdit::State state = readState();
    FunctionEdit::UpdateView(state, *RemindersModule::ReminderTable[size_t(slot)].Reminder, WIndex);
    showState(state);
}

FunctionEdit::State frmRE_FunctionEdit::readState() const
{
    FunctionEdit::State state;
    for (int i = 0; i < FunctionEdit::kBoxes; ++i)
        state.ticked[size_t(i)] = p0Chk->box(i)->ticked();
    for (size_t i = 0; i < Text10.size(); ++i)
        state.text[i] = Text10[i]->text();
    return state;
}

void frmRE_FunctionEdit::showState(const FunctionEdit::State& state)
{
    for (int i = 0; i < FunctionEdit::kBoxes; ++i)
        p0Chk->box(i)->setTicked(state.ticked[size_t(i)]);
    for (size_t i = 0; i < Text10.size(); ++i) {
        // Unchanged text is not set again, because setText moves the cursor to the end and drops
        // the selection and the undo history.
        if (Text10[i]->text() != state.text[i])
            Text10[i]->setText(state.text[i]);
    }
}

void frmRE_FunctionEdit::boxChanged(int box)
{
    // Only a new tick affects the other boxes. An untick passes without a change, so a group may
    // be left with no box ticked at this point.
    if (!p0Chk->box(box)->ticked())
        return;
    FunctionEdit::State state = readState();
    FunctionEdit::UncheckOtherOptions(state, box);
    showState(state);
}

void frmRE_FunctionEdit::wbButton1_Click()
{
    // The reminder is found again by its id pair: it may have moved, or gone, since "Edit".
    const qint32 slot = RemindersModule::FindReminderById(WorkID, WorkID2);
    if (slot >= 0) {
        FunctionEdit::State state = readState();
        // The write goes through reminderForChange, while UpdateView reads ReminderTable directly;
        // a new write to the reminder should take the same way.
        FunctionEdit::applyOk(state, *RemindersModule::reminderForChange(slot), WIndex);
        showState(state);
        // Sent after the slot is written and before Unload, so receivers find the new values and a
        // dialog that still exists. If the reminder has gone, nothing is written or sent and the
        // dialog just closes.
        emit slotWritten(slot, WIndex);
    }
    Unload();
}

void frmRE_FunctionEdit::wbButton2_Click()
{
    Unload();
}

void frmRE_FunctionEdit::wbButton3_Click()
{
    // Request is shared by the users of the file dialog, so the filter and title are set again
    // before each ShowOpen.
    FileOpenDialog::Request.lpstrFilter = FileOpenDialog::filterText({{"All Files (*.*)", "*.*"}});
    FileOpenDialog::Request.lpstrTitle = QStringLiteral("Open File");
    const FileOpenDialog::OpenFileResult result = FileOpenDialog::ShowOpen(this, true);
    if (result.Cancelled || result.FileNames.isEmpty())
        return;
    FunctionEdit::State state = readState();
    // Only the first name is used. It is joined to Directory without a separator, so Directory has
    // to end in one. When applyBrowse returns false the controls stay as they were.
    if (FunctionEdit::applyBrowse(state, result.Directory + result.FileNames[0]))
        showState(state);
}

void frmRE_FunctionEdit::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget does not close on Esc as a QDialog does, so the key is sent through the
    // Cancel handler here.
    if (event->key() == Qt::Key_Escape) {
        wbButton2_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmRE_FunctionEdit::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    p.setPen(platform::colorFromRef(kEntryFrame));
    // A one-pixel drawRect reaches one pixel beyond the rectangle's width and height. The entry at
    // 65, 45 sized 249 by 15 becomes 64, 44 sized 250 by 16, so the lines fall at x 64 and 314 and
    // y 44 and 60, just outside the box.
    for (const QRect& e : kEntries)
        p.drawRect(e.adjusted(-1, -1, 0, 0));
    p.setPen(platform::colorFromRef(kBorderColor));
    // Shrunk by one for the same reason: at a width of 341 the right line falls on x 340, the last
    // visible column.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
