#include "shell/frmMissedReminders.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "widgets/DesignFont.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <utility>

namespace {

SharedWindow<frmMissedReminders> g_window;

constexpr quint32 kBackColor = 0xF0F0F0;
// Room the window gives beside the widest row, in pixels (the whole window).
constexpr int kWidthBesideText = 40;
// Rows the window is sized for: one more than listed, at least 2, at most 10 (the list scrolls).
constexpr int kFewestRows = 2;
constexpr int kMostRows = 10;
// Client height beyond the rows: the label and the margins.
constexpr int kHeightBesideRows = 20;
// Smaller than this in either direction the layout is left as it is.
constexpr int kSmallestLaidOut = 50;
// How many places ahead the scan for missed reminders fetches a reminder.
constexpr size_t kFetchAhead = 16;

// The reminder text on one line: each CR LF pair, and any CR or LF on its own (texts from other
// editors), becomes " - ".
QString singleLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" - "));
    line.replace(QLatin1Char('\r'), QLatin1String(" - "));
    line.replace(QLatin1Char('\n'), QLatin1String(" - "));
    return line;
}

// Whether any enabled hour setup can be missed at all. An "At start up, once" setup is delivered
// by the first check of the day whenever the program runs, so it never counts; a reminder with
// no enabled setup is never due.
bool hasMissableSetup(const ReminderClass& r)
{
    for (qint32 i = 0; i <= r.HourSetupList_Size; ++i) {
        qint16 enabled = 0, start = 0, end = 0, every = 0;
        r.GetHourSetup(i, enabled, start, end, every);
        if (enabled == -1 && !(start == -1 && every == 0))
            return true;
    }
    return false;
}

} // namespace

std::vector<MissedEntry> frmMissedReminders::collectMissedReminders(const EngineMoment& now)
{
    const qint32 t = now.day;
    std::vector<MissedEntry> rows;
    const std::vector<RemindersModule::ReminderSlot>& table = RemindersModule::ReminderTable;
    for (size_t i = 0; i < table.size(); ++i) {
        // The reminders were just read on other threads: fetching the front of one a few places
        // ahead lets the memory work while this one is looked at.
        if (i + kFetchAhead < table.size()) {
            if (const ReminderClass* ahead = table[i + kFetchAhead].Reminder.get())
                ahead->prefetchForCheck();
        }
        const RemindersModule::ReminderSlot& slot = table[i];
        if (slot.InUse != -1 || slot.Pending != 0 || !slot.Reminder)
            continue;
        if (slot.Reminder->rs_Enabled != -1 || slot.Reminder->rs_LastExecutedDate == t)
            continue;
        // The questions write the engine's fields of the reminder; a change when they wrote any.
        RemindersModule::lookWithEngine(static_cast<qint32>(i), [&](ReminderClass& r) {
            // The date rule first: its answer decides which question follows, and both have side
            // effects on the reminder.
            if (r.Engine_CheckDate(now) && r.Check_ReminderWasMissedToday(now)) {
                rows.push_back({QStringLiteral("Today: ") + singleLine(r.rs_Text), r.rs_ID, r.rs_ID2, t});
                return;
            }
            const qint32 p = r.GetPrevious_RunDate(now);
            // Only a day before today counts: the every-N-days rule may answer today or later.
            if (p == -1 || p <= r.rs_LastExecutedDate || p >= t || p < r.rs_DayCreated ||
                !hasMissableSetup(r))
                return;
            r.rs_LastExecutedDate = t;
            const QString label = p == t - 1 ? QStringLiteral("Yesterday: ")
                                             : TimeRoutines::DayNumberToDateText(p) + QStringLiteral(": ");
            rows.push_back({label + singleLine(r.rs_Text), r.rs_ID, r.rs_ID2, p});
        });
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MissedEntry& a, const MissedEntry& b) { return a.Day > b.Day; });
    return rows;
}

frmMissedReminders::frmMissedReminders()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the list must not end the program while the toolbar runs.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_placer = new widgets::PlaceWhenFramed(this, [this] { placeNextToToolbar(); });
    setWindowTitle(QString::fromLatin1(Caption));
    // It shows itself at start-up: the keyboard stays where the user types.
    platform::showWithoutTakingFocus(this);
    setFont(widgets::designFont());
    platform::fillBackground(this, platform::colorFromRef(kBackColor));

    List1 = new QListWidget(this);
    List1->move(ListLeft, ListTop);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setUniformItemSizes(true);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setWordWrap(false);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { List1_DblClick(); });

    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("Double click to view"));
    Label1->adjustSize();
    Label1->move(ListLeft, 0);

    GetWidthLabel = new QLabel(this);
    GetWidthLabel->setTextFormat(Qt::PlainText);
    GetWidthLabel->hide();
}

frmMissedReminders* frmMissedReminders::instance()
{
    return g_window.loaded();
}

void frmMissedReminders::Unload()
{
    g_window.destroyNow();
}

void frmMissedReminders::LoadAndShow_MissedReminders()
{
    loadWith(collectMissedReminders(EngineMoment::now()));
}

bool frmMissedReminders::ShowIfAnyMissed()
{
    std::vector<MissedEntry> rows = collectMissedReminders(EngineMoment::now());
    if (rows.empty())
        return false;
    loadWith(std::move(rows));
    return true;
}

void frmMissedReminders::LoadHidden()
{
    loadWith({});
}

void frmMissedReminders::loadWith(std::vector<MissedEntry> rows)
{
    bool made = false;
    frmMissedReminders& form = *g_window.get([] { return new frmMissedReminders(); }, &made);
    // The list lives no longer than the toolbar it was placed next to.
    if (made) {
        if (MainForm* toolbar = MessageWinRoutines::toolbar())
            connect(toolbar, &QObject::destroyed, &form, [] { frmMissedReminders::Unload(); });
    }
    form.MissedList = std::move(rows);
    form.showRows();
    if (!form.MissedList.empty())
        widgets::showAboveWithoutFocus(&form);
}

int frmMissedReminders::measureText(const QString& text)
{
    return GetWidthLabel->fontMetrics().horizontalAdvance(text);
}

void frmMissedReminders::showRows()
{
    List1->clear();
    int widest = MinimumTextWidth;
    for (const MissedEntry& row : MissedList) {
        auto* item = new QListWidgetItem(row.Text, List1);
        const int width = measureText(row.Text);
        item->setSizeHint(QSize(width, RowHeight));
        widest = std::max(widest, width);
    }
    m_textWidth = widest;
    const int rows = std::clamp(static_cast<int>(MissedList.size()) + 1, kFewestRows, kMostRows);
    m_clientHeight = rows * RowHeight + kHeightBesideRows;
    m_placer->place();
}

void frmMissedReminders::placeNextToToolbar()
{
    const QRect toolbar =
        MessageWinRoutines::toolbar() ? MessageWinRoutines::toolbar()->placedGeometry() : QRect();
    const QRect screen = platform::services().screens->primaryGeometry();
    const QSize frame = widgets::frameExtra(this);

    const int windowHeight = m_clientHeight + frame.height();
    int top = toolbar.top() + toolbar.height() + ToolbarGap;
    if (top + windowHeight > screen.top() + screen.height())
        top = toolbar.top() - ToolbarGap - windowHeight;
    const int left = toolbar.left();
    int width = m_textWidth + kWidthBesideText;
    if (left + width > screen.left() + screen.width())
        width = screen.left() + screen.width() - left;

    resize(std::max(1, width - frame.width()), m_clientHeight);
    move(left, top);
    widgets::keepOnScreen(this);
}

void frmMissedReminders::List1_DblClick()
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = List1->row(selected.front());
    if (row < 0 || static_cast<size_t>(row) >= MissedList.size())
        return;
    const MissedEntry& entry = MissedList[size_t(row)];
    const qint32 slot = RemindersModule::FindReminderById(entry.rs_ID, entry.rs_ID2);
    if (slot != -1)
        MessageWinRoutines::ShowReminder(slot);
}

void frmMissedReminders::Form_Resize()
{
    if (isMinimized() || width() < kSmallestLaidOut || height() < kSmallestLaidOut)
        return;
    Label1->move(Label1->x(), height() - (Label1->height() + 2));
    List1->resize(width() - 6, Label1->y() - ListTop);
}

void frmMissedReminders::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMissedReminders::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}
