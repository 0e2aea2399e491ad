#include "shell/frmImportantRWin.h"

#include "engine/RemindersModule.h"
#include "platform/Services.h"
#include "platform/ShellOpen.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "widgets/DesignFont.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/WholeLines.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr quint32 kWindowBack = 0x00F2F5F5;
constexpr quint32 kTextBack = 0x00F0F5F5;
constexpr quint32 kFrameColor = 0x00808080;
constexpr int kTextLeft = 4;
constexpr int kTextTop = 4;
constexpr int kTextWidth = 245;
constexpr int kTextHeight = 49;
// The text's room inside its box: as many whole lines as fit below a 4-pixel top, 4 pixels in
// from each side.
constexpr QMargins kTextRoom(4, 4, 4, 0);
constexpr int kActionLeft = 4;
constexpr int kActionDesignWidth = 98;
constexpr int kOptionsLeft = 168;
constexpr int kOptionsWidth = 58;
constexpr int kCloseLeft = 232;
constexpr int kCloseWidth = 15;

// The look of "Options" and "X": the default face, black text, blue borders.
void applyWindowButtonLook(wbButton* b)
{
    b->setForeColor(0x000000);
    b->HMouseover = true;
    b->setHBorderColor(0xFF8080);
    b->setHForeColor(0x000000);
    b->setbordercolor(0xC00000);
}

// The top of action button row k (0 the first).
int rowTop(int k)
{
    return k * frmImportantRWin::ButtonHeight + k * frmImportantRWin::RowGap +
           frmImportantRWin::FirstButtonTop;
}

// The reminder text as the box shows it: line breaks of any kind become one line feed.
QString boxText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A caption's width in pixels, measured as the toolbar line measures its texts.
int captionWidth(const QString& caption, const QFont& fallbackFont)
{
    if (MainForm* form = MessageWinRoutines::toolbar()) {
        form->SizeCheckLabel->setText(caption);
        form->SizeCheckLabel->adjustSize();
        return form->SizeCheckLabel->width();
    }
    return QFontMetrics(fallbackFont).horizontalAdvance(caption);
}

} // namespace

frmImportantRWin::frmImportantRWin(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Reminder"));
    // It appears by itself: the keyboard stays where the user types, and no taskbar lists it.
    platform::showWithoutTakingFocus(this);
    platform::keepOffTaskbar(this);
    // Of one size, whatever the window manager or another program asks.
    platform::refuseImposedGeometry(this);
    // Nothing to drag it by: all of it, its "X" too, stays on a screen.
    widgets::setScreenKeeping(this, widgets::ScreenKeeping::WhollyInside);
    setFont(designFont());
    platform::fillBackground(this, platform::colorFromRef(kWindowBack));
    setFixedSize(DesignWidth, DesignHeight);

    Text1 = new widgets::WholeLinesBox(this, kTextRoom);
    Text1->setGeometry(kTextLeft, kTextTop, kTextWidth, kTextHeight);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette textPal = Text1->palette();
    textPal.setColor(QPalette::Base, platform::colorFromRef(kTextBack));
    Text1->setPalette(textPal);
    // The text can be typed in, but it takes the keyboard (and shows its caret) only when
    // clicked: a reminder that appears shows no caret.
    Text1->setFocusPolicy(Qt::ClickFocus);

    wbButton* first = actionButton(0);
    first->hide();

    wbButton2 = new wbButton(this);
    wbButton2->setGeometry(kOptionsLeft, FirstButtonTop, kOptionsWidth, ButtonHeight);
    wbButton2->setCaption(QStringLiteral("Options"));
    applyWindowButtonLook(wbButton2);
    connect(wbButton2, &wbButton::Click, this, &frmImportantRWin::wbButton2_Click);

    wbButton3 = new wbButton(this);
    wbButton3->setGeometry(kCloseLeft, FirstButtonTop, kCloseWidth, ButtonHeight);
    wbButton3->setCaption(QStringLiteral("X"));
    applyWindowButtonLook(wbButton3);
    connect(wbButton3, &wbButton::Click, this, &frmImportantRWin::wbButton3_Click);
}

frmImportantRWin::~frmImportantRWin() = default;

QFont frmImportantRWin::designFont()
{
    return widgets::designFont();
}

int frmImportantRWin::wrappedLineCount(const QString& text, const QFont& font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int here = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++here;
        }
        layout.endLayout();
        lines += std::max(here, 1);
    }
    return lines;
}

bool frmImportantRWin::textScrollBarShown() const
{
    return Text1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

wbButton* frmImportantRWin::actionButton(int k)
{
    while (int(wbButton1.size()) <= k) {
        const int index = int(wbButton1.size());
        auto* b = new wbButton(this);
        b->setGeometry(kActionLeft, rowTop(0), kActionDesignWidth, ButtonHeight);
        b->applyDialogLook();
        b->setFont(designFont());
        b->hide();
        connect(b, &wbButton::Click, this, [this, index] { wbButton1_Click(index); });
        wbButton1.push_back(b);
    }
    return wbButton1[size_t(k)];
}

void frmImportantRWin::AddReminder(qint32 ReminderIndex)
{
    m_queuedList.push_back(ReminderIndex);
    wbButton3->setCaption(QStringLiteral(" >"));
}

void frmImportantRWin::UpdateWindow(qint32 SlotIndex)
{
    const std::shared_ptr<const ReminderClass> held = RemindersModule::reminderAt(SlotIndex);
    if (!held)
        return;
    const ReminderClass& r = *held;
    r_ID = r.rs_ID;
    r_ID2 = r.rs_ID2;

    // The title is not shown, only the text.
    const QString text = boxText(r.rs_Text);
    Text1->setPlainText(text);
    // The window itself holds the keyboard, so no caret shows in the new text.
    setFocus(Qt::OtherFocusReason);
    // The scroll bar comes for a text of more lines than the box shows whole.
    const int textWidth = Text1->width() - kTextRoom.left() - kTextRoom.right();
    const int contentHeight =
        widgets::textLinePitch(Text1->font()) * wrappedLineCount(text, Text1->font(), textWidth);
    const int shownHeight = widgets::textLinePitch(Text1->font()) * Text1->linesShown();
    Text1->setVerticalScrollBarPolicy(contentHeight > shownHeight ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);

    int n = 0;
    int widest = 0;
    for (qint32 i = 0; i < 4; ++i) {
        qint16 enabled = 0;
        quint8 type = 0;
        QString path;
        QString title;
        qint32 mode = 0;
        r.GetFuncion(i, enabled, type, path, title, mode);
        if (enabled == 0)
            continue;
        wbButton* b = actionButton(n);
        b->move(kActionLeft, rowTop(n));
        b->setCaption(title);
        // The caption may hide where the button leads: its tooltip tells.
        b->setToolTipTextLabel(path);
        ButtonFunctionType[size_t(n)] = type;
        ButtonFunctionPath[size_t(n)] = path;
        ButtonWindowMode[size_t(n)] = quint8(mode);
        widest = std::max(widest, captionWidth(title, b->font()));
        ++n;
    }
    const int width = std::min(widest + 20, MaxActionButtonWidth);
    for (int k = 0; k < int(wbButton1.size()); ++k) {
        wbButton* b = wbButton1[size_t(k)];
        if (k < n) {
            b->resize(width, ButtonHeight);
            b->show();
        } else {
            b->hide();
        }
    }
    // Without action buttons "Options" and "X" stay on the first row.
    const int rows = std::max(n, 1);
    wbButton2->move(kOptionsLeft, rowTop(rows - 1));
    wbButton3->move(kCloseLeft, rowTop(rows - 1));

    Shape1.setHeight(rows * ButtonHeight + rows * RowGap + FirstButtonTop + 1);
    setFixedSize(Shape1.width(), Shape1.height());
    update();
}

void frmImportantRWin::freeEntry(qint32 place)
{
    if (place < 0)
        return;
    if (IsVIReminder) {
        if (size_t(place) < MessageWinRoutines::CenteredWindowQueue.size())
            MessageWinRoutines::CenteredWindowQueue[size_t(place)].InUse = 0;
    } else if (size_t(place) < MessageWinRoutines::MessageWindowTable.size()) {
        MessageWinRoutines::MessageWindowEntry& e = MessageWinRoutines::MessageWindowTable[size_t(place)];
        e.InUse = 0;
        e.Window = nullptr;
    }
}

void frmImportantRWin::wbButton3_Click()
{
    if (m_unloading)
        return;
    // A waiting reminder is found again by its id pair: one that moved to another slot is still
    // shown, one that was deleted is skipped.
    while (!m_queuedList.empty()) {
        const qint32 e = m_queuedList.front();
        m_queuedList.erase(m_queuedList.begin());
        freeEntry(CurListIndex);
        CurListIndex = e;
        qint32 rs_ID = 0;
        qint32 rs_ID2 = 0;
        bool known = false;
        if (IsVIReminder) {
            if (e >= 0 && size_t(e) < MessageWinRoutines::CenteredWindowQueue.size()) {
                const auto& entry = MessageWinRoutines::CenteredWindowQueue[size_t(e)];
                known = entry.InUse != 0;
                rs_ID = entry.rs_ID;
                rs_ID2 = entry.rs_ID2;
            }
        } else if (e >= 0 && size_t(e) < MessageWinRoutines::MessageWindowTable.size()) {
            auto& entry = MessageWinRoutines::MessageWindowTable[size_t(e)];
            known = entry.InUse != 0;
            entry.Joined = qint16(m_queuedList.size());
            entry.IsJoined = 0;
            rs_ID = entry.rs_ID;
            rs_ID2 = entry.rs_ID2;
        }
        const qint32 slot = known ? RemindersModule::FindReminderById(rs_ID, rs_ID2) : -1;
        if (slot < 0)
            continue;
        if (IsVIReminder)
            MessageWinRoutines::CenteredWindowQueue[size_t(e)].SlotIndex = slot;
        else
            MessageWinRoutines::MessageWindowTable[size_t(e)].SlotIndex = slot;
        UpdateWindow(slot);
        wbButton3->setCaption(m_queuedList.empty() ? QStringLiteral(" X") : QStringLiteral(" >"));
        return;
    }
    // Nothing (left) to show: the window goes, rather than keep the reminder just dismissed.
    Unload();
}

void frmImportantRWin::wbButton2_Click()
{
    const qint32 slot = RemindersModule::FindReminderById(r_ID, r_ID2);
    if (slot < 0) {
        platform::services().dialogs->msgBox(QStringLiteral("The reminder shown in this window was deleted."),
                                             platform::vbExclamation);
        return;
    }
    MessageWinRoutines::runWindowOptionsMenu(slot, this,
                                             wbButton2->mapToGlobal(QPoint(0, wbButton2->height())));
}

void frmImportantRWin::wbButton1_Click(int Index)
{
    if (Index < 0 || Index >= int(ButtonFunctionPath.size()))
        return;
    const QString& path = ButtonFunctionPath[size_t(Index)];
    if (path.isEmpty())
        return;
    // Pages and files open alike; a path that cannot be opened is named in a message and leaves
    // the window as it is.
    ShellOpen::openPathOrSay(path, ButtonWindowMode[size_t(Index)]);
}

void frmImportantRWin::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    freeEntry(CurListIndex);
    for (qint32 e : m_queuedList)
        freeEntry(e);
    m_queuedList.clear();
    hide();
    // Deferred: the click of one of its own buttons may have brought us here.
    deleteLater();
}

void frmImportantRWin::closeEvent(QCloseEvent* event)
{
    // Closed from the desktop: its reminders must not stay marked as on show.
    if (!m_unloading)
        Unload();
    event->accept();
}

void frmImportantRWin::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(platform::colorFromRef(kFrameColor));
    p.drawRect(Shape1.adjusted(0, 0, -1, -1));
}
