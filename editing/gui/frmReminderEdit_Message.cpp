// The Message page of the reminder editor: title and text (copied into the card and the
// reminder while the user types), the display mode with its minimise box, and the four action
// rows with their "Edit" buttons that open the action dialog.

#include "editing/MessagePage.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/frmRE_FunctionEdit.h"
#include "editing/gui/frmReminderEdit.h"
#include "platform/gui/Colors.h"
#include "widgets/ContainerMouse.h"
#include "widgets/DesignFont.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <array>

namespace {

// Builds the page's controls and moves their values to and from the selected reminder. readPage
// gathers the controls into a MessagePage::State, the MessagePage functions apply their rules to
// it, and showRows or showMinimize put the result back. Title, text and action ticks go to the
// reminder as they change; a picked display mode changes the minimise box here and reaches
// MessagePage::commit when SaveMessagePage runs. createMessagePage has to come first, since
// loading, saving and resetting use the controls it creates.
constexpr quint32 kBandFill = 0xFFFAFA;
constexpr quint32 kBandBorder = 0xC0C0C0;
// The low byte is red and the third byte blue, so 0x800000 is a dark blue and 0x0000FF below is
// pure red.
constexpr quint32 kNavy = 0x800000;
constexpr quint32 kNote = 0x404040;
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kCaptionFrame = 0x808080;
constexpr int kFirstRowTop = 327;
constexpr int kRowStep = 60;
// Not derived from the row step: the rows start at 327, 387, 447 and 507, which puts the numbers
// 5, 1, 1 and 5 pixels lower. One entry is needed for each action row.
constexpr std::array<int, 4> kRowNumberTops{332, 388, 448, 512};

// Both the WindowText/Window and the Text/Base roles are set, so the helper works for labels and
// for line edits alike. back has no effect unless filled is true.
void setColours(QWidget* w, quint32 fore, quint32 back = 0, bool filled = false)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(fore));
    pal.setColor(QPalette::Text, platform::colorFromRef(fore));
    if (filled) {
        pal.setColor(QPalette::Window, platform::colorFromRef(back));
        pal.setColor(QPalette::Base, platform::colorFromRef(back));
        w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
}

void band(QWidget* page, int top, const QString& heading)
{
    auto* shape = new ShapeWidget(page, QRect(0, top, 349, 21));
    shape->setBorder(kBandBorder);
    shape->setFill(kBandFill);
    shape->setFillSolid(true);
    QLabel* l = EditorControls::label(page, heading, 4, top + 3, kNavy);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->adjustSize();
}

// Calls `handler` when the watched widget loses the focus or takes a left click.
class FocusAndClick : public QObject
{
public:
    FocusAndClick(QObject* parent, std::function<void()> onFocusOut, std::function<void()> onClick)
        : QObject(parent), m_onFocusOut(std::move(onFocusOut)), m_onClick(std::move(onClick))
    {}
    // Returning false lets the watched widget handle the event as usual; true would swallow its
    // focus and mouse handling. An empty function leaves that event without a reaction.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && m_onFocusOut)
            m_onFocusOut();
        if (event->type() == QEvent::MouseButtonRelease && m_onClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_onClick();
        return false;
    }

private:
    std::function<void()> m_onFocusOut;
    std::function<void()> m_onClick;
};

// The page as its controls show it.
MessagePage::State readPage(const frmReminderEdit& w)
{
    MessagePage::State s;
    s.title = w.Text9->text();
    s.text = MessagePage::fromBoxText(w.Text8->toPlainText());
    s.displayMode = w.Option2Group->checkedId();
    const DrawnCheckBox* minimize = w.p6Chk->box(MessagePage::kMinimizeBox);
    s.minimizeEnabled = !minimize->isDisabled();
    s.minimizeTicked = minimize->ticked();
    for (int i = 0; i < MessagePage::kActionRows; ++i) {
        MessagePage::ActionRow& row = s.rows[size_t(i)];
        row.ticked = w.p6Chk->box(i)->ticked();
        row.caption = w.Text10[size_t(i)]->text();
        row.description = w.Label32[size_t(i)]->text();
    }
    return s;
}

// The action rows of `s` into the controls (without the tick handler).
void showRows(frmReminderEdit& w, const MessagePage::State& s)
{
    for (int i = 0; i < MessagePage::kActionRows; ++i) {
        const MessagePage::ActionRow& row = s.rows[size_t(i)];
        w.p6Chk->box(i)->setTicked(row.ticked);
        // setText would move the cursor to the end, so a caption that already matches is left
        // alone.
        if (w.Text10[size_t(i)]->text() != row.caption)
            w.Text10[size_t(i)]->setText(row.caption);
        w.Label32[size_t(i)]->setText(row.description);
    }
}

// The minimise box as the display mode leaves it.
void showMinimize(frmReminderEdit& w, const MessagePage::State& s)
{
    DrawnCheckBox* minimize = w.p6Chk->box(MessagePage::kMinimizeBox);
    if (s.minimizeEnabled) {
        minimize->enable();
        minimize->setTicked(s.minimizeTicked);
    } else {
        minimize->disable();
    }
}

// textChanged also fires for setText, so loading a reminder passes through here too and writes to
// whichever reminder is selected at that moment.
void text9Changed(frmReminderEdit& w)
{
    w.setSelectedCardTitle(w.Text9->text());
    w.State.storeIntoSelected(&ReminderClass::rs_Title, w.Text9->text());
}

void text8Changed(frmReminderEdit& w)
{
    // The card's text box stores the text into the reminder and, being the same, ends the mirror.
    w.setSelectedCardText(MessagePage::fromBoxText(w.Text8->toPlainText()));
}

void text9LostFocus(frmReminderEdit& w)
{
    MessagePage::State s = readPage(w);
    // Just the text box is rewritten when the rule reports a change; setPlainText fires
    // text8Changed, which carries the new text to the card.
    if (MessagePage::titleLostFocus(s))
        w.Text8->setPlainText(MessagePage::toBoxText(s.text));
}

void text8Clicked(frmReminderEdit& w)
{
    if (!MessagePage::selectsPlaceholderOnClick(MessagePage::fromBoxText(w.Text8->toPlainText())))
        return;
    QTextCursor c = w.Text8->textCursor();
    c.setPosition(0);
    // characterCount includes the closing paragraph mark, hence the minus 1: a 30 character text
    // counts 31 and gets 30 steps. Longer texts are selected up to 100 characters.
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor,
                   std::min(100, int(w.Text8->document()->characterCount()) - 1));
    w.Text8->setTextCursor(c);
}

} // namespace

void frmReminderEdit::createMessagePage()
{
    using EditorControls::label;
    QWidget* page = Picture6;
    band(page, 0, QStringLiteral("Title:"));
    band(page, 64, QStringLiteral("Text:"));
    band(page, 200, QStringLiteral("Display mode:"));
    band(page, 296, QStringLiteral("Buttons:"));
    // The "?" pictures at the right end of the bands they explain.
    for (const auto& [index, top] : {std::array<int, 2>{8, 0}, {9, 64}, {10, 200}, {11, 296}})
        makeTooltipPicture(index, page, 324, top + 2);

    Text9 = new QLineEdit(page);
    Text9->setGeometry(20, 32, 253, 21);
    connect(Text9, &QLineEdit::textChanged, this, [this] { text9Changed(*this); });
    Text9->installEventFilter(new FocusAndClick(Text9, [this] { text9LostFocus(*this); }, {}));

    Text8 = new QPlainTextEdit(page);
    Text8->setGeometry(20, 96, 253, 93);
    connect(Text8, &QPlainTextEdit::textChanged, this, [this] { text8Changed(*this); });
    // Mouse events of a QPlainTextEdit arrive at its viewport, so a filter on Text8 itself would
    // miss the click.
    Text8->viewport()->installEventFilter(new FocusAndClick(Text8, {}, [this] { text8Clicked(*this); }));

    Option2Group = new QButtonGroup(this);
    const std::array<QString, 3> modes{QStringLiteral("Show inside toolbar"),
                                       QStringLiteral("Separate window, next to toolbar"),
                                       QStringLiteral("Separate window, centered")};
    const std::array<QString, 3> notes{QStringLiteral("(Normal)"), QStringLiteral("(Important)"),
                                       QStringLiteral("(Very important)")};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(modes[size_t(i)], page);
        option->setGeometry(20, 224 + 19 * i, 233, 17);
        // The button id is the display mode that readPage gets back from checkedId.
        Option2Group->addButton(option, i);
        Option2[size_t(i)] = option;
        label(page, notes[size_t(i)], 256, 224 + 19 * i, i == 2 ? kRed : kNote);
    }
    // idClicked comes from clicks and not from setChecked, so loading a reminder does not run
    // Option2_Click.
    connect(Option2Group, &QButtonGroup::idClicked, this, &frmReminderEdit::Option2_Click);

    p6Chk = new DrawnCheckGroup(this);
    for (int i = 0; i < MessagePage::kActionRows; ++i) {
        const int y = kFirstRowTop + kRowStep * i;
        QLabel* number = label(page, QStringLiteral("%1-").arg(i + 1), 4, kRowNumberTops[size_t(i)], 0);
        number->setFont(widgets::designFont(QStringLiteral("Times New Roman"), 12, true));
        number->adjustSize();
        // The order of add gives the box its index: the action rows come first, and the minimise
        // box is added after them to land on kMinimizeBox.
        p6Chk->add(new DrawnCheckBox(page, 26, y + 1, QStringLiteral("Caption:")));
        p6Chk->box(i)->caption()->move(44, y);
        auto* function = new ClickLabel(page, QStringLiteral("Function:"));
        function->adjustSize();
        function->move(44, y + 21);
        setColours(function, DrawnCheckBox::CaptionColor);
        connect(function, &ClickLabel::clicked, this, [this, i] { p6Chk->captionClick(i); });

        // One pixel larger than the line edit on every side: row 0 has the frame at 92,326 with
        // 203 by 17 and the edit at 93,327 with 201 by 15.
        auto* frame = new ShapeWidget(page, QRect(92, y - 1, 203, 17));
        frame->setBorder(kCaptionFrame);
        auto* caption = new QLineEdit(page);
        caption->setGeometry(93, y, 201, 15);
        caption->setFrame(false);
        caption->setTextMargins(0, 0, 0, 0);
        setColours(caption, 0, kBandFill, true);
        Text10[size_t(i)] = caption;

        QLabel* target = label(page, QString(), 92, y + 21, kNavy, 201, 29, true);
        setColours(target, kNavy, kBandFill, true);
        target->setToolTip(QStringLiteral("Click the edit button to change"));
        Label32[size_t(i)] = target;

        auto* edit = new wbButton(page);
        edit->setGeometry(296, y + 21, 50, 17);
        edit->setCaption(QStringLiteral("Edit"));
        edit->applyDialogLook();
        connect(edit, &wbButton::Click, this, [this, i] { wbButton3_Click(i); });
        wbButton3[size_t(i)] = edit;
    }
    p6Chk->add(new DrawnCheckBox(page, 42, 280, QStringLiteral("Minimize all running applications")));
    setColours(p6Chk->box(MessagePage::kMinimizeBox)->caption(), kNavy);
    p6Chk->box(MessagePage::kMinimizeBox)->disable();
    label(page, QStringLiteral("(Not available in normal style)"), 52, 300, kNote);
    connect(p6Chk, &DrawnCheckGroup::changed, this, &frmReminderEdit::FunctionCheck_Changed);
    new ContainerMouse(page, p6Chk);
}

// Covers every box of the group, the minimise box included.
void frmReminderEdit::ClearMessageChecks()
{
    for (int i = 0; i < p6Chk->count(); ++i)
        p6Chk->box(i)->setTicked(false);
}

void frmReminderEdit::ResetMessagePage()
{
    MessagePage::State s = readPage(*this);
    MessagePage::reset(s);
    showRows(*this, s);
    // showRows stops at the action rows, so the minimise box is cleared separately.
    p6Chk->box(MessagePage::kMinimizeBox)->setTicked(false);
}

void frmReminderEdit::UpdateFunctions(const ReminderClass& wOBJ, bool UpdateTitle)
{
    // Starts from the controls so that whatever the call leaves untouched is written back
    // unchanged.
    MessagePage::State s = readPage(*this);
    MessagePage::UpdateFunctions(wOBJ, s, UpdateTitle);
    showRows(*this, s);
}

void frmReminderEdit::FunctionCheck_Changed(qint32 i)
{
    // The minimise box is in the same group, and its index lies past the action rows, so it ends
    // here.
    if (i < 0 || i >= MessagePage::kActionRows)
        return;
    if (const auto r = State.SelectedReminderForChange())
        MessagePage::FunctionCheck_Changed(*r, i, p6Chk->box(i)->ticked());
}

void frmReminderEdit::Option2_Click(qint32 Index)
{
    MessagePage::State s = readPage(*this);
    MessagePage::selectDisplayMode(s, Index);
    showMinimize(*this, s);
}

void frmReminderEdit::wbButton3_Click(qint32 Index)
{
    const qint32 slot = State.SelectedSlot();
    frmRE_FunctionEdit* dialog = frmRE_FunctionEdit::Open(this, slot, Index);
    if (!dialog)
        return;
    // If Open returns a dialog that is already connected, a second connection would refresh the
    // rows twice for one write.
    disconnect(dialog, &frmRE_FunctionEdit::slotWritten, this, nullptr);
    // A write to a slot that is no longer selected must not change the rows shown.
    connect(dialog, &frmRE_FunctionEdit::slotWritten, this, [this](qint32 tableSlot, qint32) {
        // The caption boxes keep what the user typed; ticks and descriptions follow the slots.
        if (tableSlot == State.SelectedSlot())
            if (const auto r = State.SelectedReminder())
                UpdateFunctions(*r, false);
    });
}

void frmReminderEdit::LoadMessagePage(const ReminderClass& reminder)
{
    Text9->setText(reminder.rs_Title);
    const QString shown = MessagePage::toBoxText(reminder.rs_Text);
    // setPlainText resets the cursor and the undo history, so equal text is not set again.
    if (Text8->toPlainText() != shown)
        Text8->setPlainText(shown);
    UpdateFunctions(reminder, true);
    MessagePage::State s = readPage(*this);
    MessagePage::load(reminder, s);
    // An exclusive group does not let its checked button be unchecked. With the rule lifted, mode
    // 1 gives off, on, off, and a value outside 0 to 2 leaves all three off.
    Option2Group->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        Option2[size_t(i)]->setChecked(i == s.displayMode);
    Option2Group->setExclusive(true);
    showMinimize(*this, s);
}

void frmReminderEdit::SaveMessagePage(ReminderClass& reminder)
{
    MessagePage::commit(readPage(*this), reminder);
}

// Called before another row is selected and before a reminder is deleted, so the dialog does not
// outlive the selection it was opened for.
void frmReminderEdit::UnloadActionDialog()
{
    frmRE_FunctionEdit::Unload();
}
