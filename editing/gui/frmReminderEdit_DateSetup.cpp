// The Date Setup page of the reminder editor: its 32 drawn boxes, five text boxes, the two
// "This:"/"Next:" pairs, the calendar buttons, the next-run preview and the refusal label.
//
// The rules live in DatePage (editing/DateSetupPage.h); the controls only mirror its state. The
// commit builds the rule on the scratch copy it is given, and a refused rule leaves that copy,
// and so the reminder in the table, exactly as it was.

#include "editing/gui/EditorControls.h"
#include "editing/gui/SetupPageControls.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "platform/Sound.h"
#include "platform/gui/Colors.h"
#include "widgets/ContainerMouse.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/frmCalendar.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

struct BoxPlace
{
    int left;
    int top;
    const char* caption;
};

// The frames' top-left corners on the page, by box index.
constexpr std::array<BoxPlace, DatePageState::BoxCount> kBoxes = {{
    {30, 32, "Every Day"},  {30, 80, "Monday"},       {30, 100, "Tuesday"},       {30, 120, "Wednesday"},
    {122, 80, "Thursday"},  {122, 100, "Friday"},     {122, 120, "Saturday"},     {206, 80, "Sunday"},
    {170, 160, "Weeks"},    {30, 206, "Every"},       {30, 232, "Every"},         {30, 288, "Today"},
    {90, 288, "Tomorrow"},  {170, 288, "On:"},        {58, 344, "Monday"},        {58, 364, "Tuesday"},
    {58, 384, "Wednesday"}, {150, 344, "Thursday"},   {150, 364, "Friday"},       {150, 384, "Saturday"},
    {234, 344, "Sunday"},   {214, 308, "Every year"}, {14, 448, "Always active"}, {30, 476, "Tomorrow"},
    {170, 476, "On:"},      {58, 528, "Monday"},      {58, 548, "Tuesday"},       {58, 568, "Wednesday"},
    {150, 528, "Thursday"}, {150, 548, "Friday"},     {150, 568, "Saturday"},     {234, 528, "Sunday"},
}};

// The red error frames of the page's checks (left, top, width, height).
constexpr std::array<std::array<int, 4>, 7> kErrorFrames = {{
    {152, 156, 109, 21},
    {40, 198, 145, 29},
    {40, 224, 117, 29},
    {156, 276, 177, 37},
    {16, 336, 273, 73},
    {160, 464, 169, 37},
    {24, 520, 261, 69},
}};

constexpr quint32 kDateBoxBack = 0xFFC0C0;
const QString kNextRunTip = QStringLiteral("To change the next run date, set a new START date");

QRadioButton* option(QWidget* parent, const QString& text, int left, int top)
{
    auto* b = new QRadioButton(text, parent);
    b->setGeometry(left, top, 54, 13);
    return b;
}

} // namespace

using namespace SetupPageControls;

void frmReminderEdit::createDateSetupPage()
{
    using EditorControls::label;
    QWidget* page = Picture2;

    // Drawn behind every group frame; HighlightDateType moves and shows it.
    dateTypeHLBox = shape(page, QRect(0, 0, 10, 10), 0xF0F0F0, 0xFFF2F0);
    dateTypeHLBox->hide();

    shape(page, QRect(0, 0, 349, 21), 0xC0C0C0, 0xFFFAFA);
    shape(page, QRect(0, 416, 349, 21), 0xC0C0C0, 0xFFFAFA);
    heading(page, QStringLiteral("Remind me:"), 6, 4);
    heading(page, QStringLiteral("Start:"), 6, 420);
    for (const QRect& r : {QRect(12, 28, 337, 21), QRect(12, 56, 337, 141), QRect(12, 202, 337, 21),
                           QRect(12, 228, 337, 21), QRect(12, 256, 337, 157), QRect(12, 468, 337, 122)})
        shape(page, r, 0x800000);
    for (const QRect& r : {QRect(12, 56, 113, 17), QRect(140, 136, 205, 57), QRect(12, 256, 113, 17),
                           QRect(28, 320, 121, 17), QRect(28, 504, 121, 17)})
        shape(page, r, 0x808080, 0xFAFAFA);
    label(page, QStringLiteral("Each:"), 16, 58, 0x404040);
    label(page, QStringLiteral("Every:"), 144, 140, 0x404040);
    label(page, QStringLiteral("(Optional)"), 184, 140, 0x808080);
    label(page, QStringLiteral("Exact date:"), 16, 258, 0x404040);
    label(page, QStringLiteral("of month"), 112, 206, 0x404040);
    label(page, QStringLiteral("day(s)"), 119, 232, 0x404040);

    p2Chk = new DrawnCheckGroup(this);
    for (int i = 0; i < DatePageState::BoxCount; ++i) {
        const BoxPlace& b = kBoxes[size_t(i)];
        auto* box = new DrawnCheckBox(page, b.left, b.top, QString::fromLatin1(b.caption));
        if (i == 21) {
            QPalette pal = box->caption()->palette();
            pal.setColor(QPalette::WindowText, platform::colorFromRef(0x800000));
            box->caption()->setPalette(pal);
        }
        p2Chk->add(box);
    }
    // The weeks box shows the four digits it takes; its caption stays five pixels after it.
    Text1 = valueBox(page, 190, 160, 17, 4, kDateBoxBack);
    holdWidest(Text1, QStringLiteral("0000"));
    p2Chk->box(8)->caption()->move(Text1->x() + Text1->width() + 5, 160);
    Text2 = valueBox(page, 80, 206, 29, 5, kDateBoxBack);
    // Wide enough for the largest count of days, 32767.
    Text3 = valueBox(page, 80, 232, 36, 5, kDateBoxBack);
    Text4[0] = valueBox(page, 212, 288, 69, 12, kDateBoxBack);
    Text4[1] = valueBox(page, 212, 476, 69, 12, kDateBoxBack);
    for (QLineEdit* e : {Text1, Text2, Text3, Text4[0], Text4[1]})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (m_dateSync > 0)
                return;
            readDatePage();
            UpdateNextRunView();
        });

    for (int i = 0; i < 2; ++i) {
        auto* b = new wbButton(page);
        b->setGeometry(288, i == 0 ? 286 : 474, 30, 17);
        b->setCaption(QStringLiteral("Set"));
        b->setBackColor(0xE0E0E0);
        b->setForeColor(0x404000);
        b->setbordercolor(0x808080);
        b->HMouseover = true;
        b->setHBorderColor(0xFF8080);
        b->setHForeColor(0x000000);
        b->setHLcolor(0xFFFFFF);
        wbButton2[size_t(i)] = b;
        connect(b, &wbButton::Click, this, [this, i] { wbButton2_Click(i); });
    }

    Option1[0] = option(page, QStringLiteral("This:"), 32, 323);
    Option1[1] = option(page, QStringLiteral("Next:"), 88, 323);
    Option1Group = new QButtonGroup(this);
    Option1Group->addButton(Option1[0], 0);
    Option1Group->addButton(Option1[1], 1);
    // The start pair sits in its own panel, so that it is an option group of its own.
    Picture8 = new QWidget(page);
    Picture8->setGeometry(28, 504, 121, 17);
    Option1[2] = option(Picture8, QStringLiteral("This:"), 4, 3);
    Option1[3] = option(Picture8, QStringLiteral("Next:"), 60, 3);
    Option1StartGroup = new QButtonGroup(this);
    Option1StartGroup->addButton(Option1[2], 2);
    Option1StartGroup->addButton(Option1[3], 3);
    for (int i = 0; i < 4; ++i)
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });

    Label27 = label(page, QStringLiteral("Next run on: --"), 152, 176, 0x400000);
    Label36 = label(page, QStringLiteral("Next run on: --"), 152, 232, 0x400000);
    Label27->setToolTip(kNextRunTip);
    Label36->setToolTip(kNextRunTip);

    ErrLabel = label(page, QStringLiteral("You can't use a start date with an Exact date reminder."), 192,
                     440, 0x000000, 157, 29, true);
    ErrLabel->setFrameShape(QFrame::Box);
    ErrLabel->setAlignment(Qt::AlignCenter);
    ErrLabel->setAutoFillBackground(true);
    QPalette pal = ErrLabel->palette();
    pal.setColor(QPalette::Window, platform::colorFromRef(0xC0C0FF));
    ErrLabel->setPalette(pal);
    ErrLabel->hide();

    // The "?" pictures, at the right end of the group each one explains.
    for (const auto& [index, left, top] : {std::array<int, 3>{0, 326, 30},
                                           {1, 326, 58},
                                           {13, 322, 160},
                                           {17, 326, 204},
                                           {2, 326, 230},
                                           {3, 326, 258},
                                           {4, 326, 446},
                                           {14, 326, 472}})
        makeTooltipPicture(index, page, left, top);

    for (int n = 0; n < int(kErrorFrames.size()); ++n) {
        const auto& f = kErrorFrames[size_t(n)];
        makeErrorShape(n, page, QRect(f[0], f[1], f[2], f[3]), true);
    }

    new ContainerMouse(page, p2Chk);
    connect(p2Chk, &DrawnCheckGroup::changed, this, [this](int i) {
        if (p2Chk->box(i)->ticked())
            DateCheck_Changed(i);
        else
            DateCheck_Unticked(i);
    });
    DatePage.Reset();
    showDatePage();
}

void frmReminderEdit::readDatePage()
{
    if (!Text1)
        return;
    DatePageState& s = DatePage.state;
    s.Text1 = Text1->text();
    s.Text2 = Text2->text();
    s.Text3 = Text3->text();
    s.Text4 = {Text4[0]->text(), Text4[1]->text()};
}

void frmReminderEdit::showDatePage()
{
    if (!p2Chk)
        return;
    ++m_dateSync;
    const DatePageState& s = DatePage.state;
    for (int i = 0; i < DatePageState::BoxCount; ++i) {
        DrawnCheckBox* box = p2Chk->box(i);
        if (s.disabled[size_t(i)] != box->isDisabled()) {
            if (s.disabled[size_t(i)])
                box->disable();
            else
                box->enable();
        }
        box->setTicked(s.ticked[size_t(i)]);
    }
    const auto setText = [](QLineEdit* e, const QString& t) {
        if (e->text() != t)
            e->setText(t);
    };
    setText(Text1, s.Text1);
    setText(Text2, s.Text2);
    setText(Text3, s.Text3);
    setText(Text4[0], s.Text4[0]);
    setText(Text4[1], s.Text4[1]);
    // An exclusive group cannot be left with nothing chosen, so it is opened for the moment.
    for (QButtonGroup* g : {Option1Group, Option1StartGroup}) {
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons())
            b->setChecked(s.Option1[size_t(g->id(b))]);
        g->setExclusive(true);
    }
    --m_dateSync;
}

void frmReminderEdit::ClearDateChecks()
{
    // With the page's starting texts and options, as the reset before every load wants them.
    DatePage.Reset();
    showDatePage();
}

void frmReminderEdit::DateCheck_Changed(qint32 Box)
{
    readDatePage();
    const DateCheckOutcome out = DatePage.DateCheck_Changed(Box);
    showDatePage();
    if (out.refused) {
        // The start box stays clear; the label says why for 8 seconds from the latest refusal.
        platform::services().sound->beep();
        ErrLabel->show();
        ErrLabel->raise();
        HideErrLabelTimer.setEnabled(false);
        HideErrLabelTimer.setEnabled(true);
        return;
    }
    if (out.preview)
        UpdateNextRunView();
}

void frmReminderEdit::DateCheck_Unticked(qint32 Box)
{
    readDatePage();
    DatePage.DateCheck_Unticked(Box);
    showDatePage();
    UpdateNextRunView();
}

void frmReminderEdit::Option1_Click(qint32 Index)
{
    readDatePage();
    DatePage.Option1_Click(Index);
    showDatePage();
}

qint32 frmReminderEdit::SetExactDate_EveryYear(bool Enable)
{
    readDatePage();
    const qint32 result = DatePage.SetExactDate_EveryYear(Enable);
    showDatePage();
    return result;
}

void frmReminderEdit::Text4_SetDate_FromCalendar(qint32 Index, const QString& NewDate)
{
    readDatePage();
    const DateCheckOutcome out = DatePage.Text4_SetDate_FromCalendar(Index, NewDate);
    showDatePage();
    if (out.preview)
        UpdateNextRunView();
}

void frmReminderEdit::wbButton2_Click(qint32 Index)
{
    if (Index != 0 && Index != 1)
        return;
    const int onBox = Index == 0 ? 13 : 24;
    DateCheck_Changed(onBox);
    // A start date refused while an exact date is ticked: the label says why, and a date the
    // calendar gave could not be used, so it does not open.
    if (!DatePage.state.ticked[size_t(onBox)])
        return;

    // The calendar shows the box's date (a year-less date in the current year) with its day
    // chosen, or the current month with no day chosen.
    QString shown;
    qint32 d = 0, m = 0, y = 0;
    if (TimeRoutines::ParseDateText(Text4[size_t(Index)]->text(), d, m, y, QString(), Index == 0) == 0) {
        if (y == 0)
            y = platform::services().clock->now().date().year();
        if (d >= 1 && TimeRoutines::DayNumberFromDate(d, m, y) != -1)
            shown = TimeRoutines::FormatDateText(d, m, y, false);
    }
    frmCalendar& cal = calendar();
    cal.UpdateREonExit = true;
    cal.WorkI = Index;
    cal.setHost(this);
    const QPoint at = frameGeometry().topLeft() + QPoint(480, wbButton2[size_t(Index)]->y() - 100);
    cal.openFor(this, at, shown);
}

void frmReminderEdit::LoadDateSetupPage(const ReminderClass& reminder)
{
    // The load itself warns of an every-X-months rule.
    DatePage.LoadDateSetup(reminder);
    showDatePage();
}

bool frmReminderEdit::SaveDateSetup(ReminderClass& reminder, bool ShowMessages)
{
    readDatePage();
    PageRefusal refusal;
    if (DatePage.SaveDateSetup(reminder, &refusal))
        return true;
    if (ShowMessages) {
        platform::services().dialogs->msgBox(refusal.message, platform::vbExclamation);
        ShowErrorShape(refusal.frame);
    }
    return false;
}

void frmReminderEdit::UpdateNextRunView()
{
    if (State.SelectedRow == -1 || State.LoadingReminder)
        return;
    const auto reminder = State.SelectedReminder();
    if (!reminder)
        return;
    readDatePage();
    const NextRunView v = DatePage.UpdateNextRunView(*reminder);
    setSelectedCardNextRun(v.nextRun);
    Label27->setText(v.label27);
    Label27->adjustSize();
    Label36->setText(v.label36);
    Label36->adjustSize();
    HighlightDateType(v.dateType);
}

void frmReminderEdit::HighlightDateType(qint32 DateType)
{
    const auto r = DateSetupPage::HighlightDateType(DateType);
    if (!r) {
        dateTypeHLBox->hide();
        return;
    }
    dateTypeHLBox->setGeometry(*r);
    dateTypeHLBox->lower();
    dateTypeHLBox->show();
}
