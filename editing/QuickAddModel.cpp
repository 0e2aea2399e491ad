/*
 * Keeps one pending reminder in step with the form by its id pair. Opening the form puts a
 * filled-in reminder into a table slot marked pending, and later steps look that slot up again
 * through the ids rather than remembering its index. The form reaches the reminder through one
 * write routine, which Ok, Run and More Options share. Ok and More Options then clear the pending
 * mark and forget the id, after which lookups give -1; Run leaves both as they are, so the same
 * form can be applied again.
 */
#include "editing/QuickAddModel.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

bool isDayBox(int box)
{
    return box >= QuickAddModel::TodayBox && box <= QuickAddModel::OnBox;
}

void exclamation(const QString& text)
{
    platform::services().dialogs->msgBox(text, platform::vbOKOnly + platform::vbExclamation);
}

} // namespace

qint32 QuickAddModel::open()
{
    form.onDate = TimeRoutines::DateFormat;
    const int slot = RemindersModule::takeFreeSlot();
    auto r = std::make_shared<ReminderClass>();
    r->rs_DayCreated = TimeRoutines::GetTodayDayNumber();
    r->rs_ID = RemindersModule::NewReminderId(r->rs_ID2);
    m_id = r->rs_ID;
    m_id2 = r->rs_ID2;
    r->rs_Enabled = -1;
    r->rs_Reminder_Type = 0;
    r->rs_Title = QStringLiteral("New Reminder");
    r->rs_Text = QStringLiteral("...");
    r->rs_PlaySound = -1;
    r->rs_SoundPath.clear();
    // In use and pending: the card list skips slots whose Pending is not 0, so the reminder stays
    // out of it until Ok or More Options.
    RemindersModule::placeReminder(slot, r, -1, -1);
    return slot;
}

qint32 QuickAddModel::pendingSlot() const
{
    // A negative m_id means the model holds nothing, which is the state before open() and after
    // the form has let its reminder go.
    return m_id < 0 ? -1 : RemindersModule::FindReminderById(m_id, m_id2);
}

std::shared_ptr<ReminderClass> QuickAddModel::pendingReminder() const
{
    return RemindersModule::reminderForChange(pendingSlot());
}

// ---- Check boxes ---------------------------------------------------------------------------------

bool QuickAddModel::groupHasTick(int box) const
{
    const int first = isDayBox(box) ? TodayBox : 0;
    const int last = isDayBox(box) ? OnBox : 3;
    for (int i = first; i <= last; ++i) {
        if (form.ticked[size_t(i)])
            return true;
    }
    return false;
}

void QuickAddModel::tickBox(int box)
{
    if (box < 0 || box >= Boxes)
        return;
    form.ticked[size_t(box)] = true;
    if (isDayBox(box)) {
        for (int i = TodayBox; i <= OnBox; ++i)
            form.ticked[size_t(i)] = i == box;
    }
}

void QuickAddModel::untickBox(int box)
{
    if (box < 0 || box >= Boxes)
        return;
    form.ticked[size_t(box)] = false;
    // Tested after the box is cleared, so the box itself does not count. With only box 1 ticked
    // among 0 to 3, unticking it finds no tick and sets it again; with boxes 1 and 2 ticked, it
    // stays clear.
    if (!groupHasTick(box))
        form.ticked[size_t(box)] = true;
}

void QuickAddModel::toggleBox(int box)
{
    if (box < 0 || box >= Boxes)
        return;
    if (form.ticked[size_t(box)])
        untickBox(box);
    else
        tickBox(box);
}

void QuickAddModel::titleLeft()
{
    // The line break belongs to the comparison: it is the form's initial text, and text the user
    // has edited is kept.
    if (form.title != QLatin1String("New Reminder") && form.text == QLatin1String("...\r\n"))
        form.text = form.title;
}

// ---- Writing the reminder --------------------------------------------------------------------------

bool QuickAddModel::ApplyForm_ToReminder(bool Silent)
{
    const std::shared_ptr<ReminderClass> r = pendingReminder();
    if (!r)
        return false;

    const qint32 today = TimeRoutines::GetTodayDayNumber();
    qint32 d = -1;
    if (form.ticked[TodayBox]) {
        d = today;
    } else if (form.ticked[TomorrowBox]) {
        d = today + 1;
    } else {
        qint32 day = 0, month = 0, year = 0;
        if (TimeRoutines::ParseDateText(form.onDate, day, month, year, TimeRoutines::DateFormat, true) == 0)
            d = TimeRoutines::DayNumberFromDate(day, month, year);
    }
    // An unreadable date in a silent write leaves the stored date fields alone and goes on with
    // the rest.
    if (d != -1) {
        qint32 day = 0, month = 0, year = 0;
        TimeRoutines::DayNumberToCalendarDate(d, day, month, year);
        r->rs_SRDay = static_cast<quint8>(day);
        r->rs_SRMonth = static_cast<quint8>(month);
        r->rs_SRYear = static_cast<qint16>(year);
        r->rs_SRLongday = d;
        r->rs_DateType_Used = 3;
    } else if (!Silent) {
        exclamation(QStringLiteral("Invalid date: \r\n") + form.onDate);
        return false;
    }

    r->rs_Title = form.title;
    r->rs_Text = form.text;
    // Clamped before narrowing: -1 becomes 0 here, where the bare cast would give 255.
    r->rs_Reminder_Type = static_cast<quint8>(std::clamp(form.displayMode, 0, 2));

    // Emptied first, because the form may be written more than once and the hours would otherwise
    // pile up.
    r->ClearAllHourSetup();
    if (form.ticked[StartUpBox])
        r->AddNewHourSetup(-1, -1, 0, 0);
    for (size_t i = 0; i < form.times.size(); ++i) {
        // Box 0 has no time text, so times[0] belongs to box 1.
        if (!form.ticked[i + 1])
            continue;
        const qint32 t = TimeRoutines::ParseTimeText(form.times[i]);
        // A start of -1 is how the start-up entry above is stored, so an unreadable time must not
        // get through as one.
        if (t != -1) {
            r->AddNewHourSetup(-1, static_cast<qint16>(t), 0, 0);
        } else if (!Silent) {
            exclamation(QStringLiteral("Invalid time: ") + form.times[i]);
            return false;
        }
    }

    r->rs_Category = storedCategory(form.category);
    r->rs_Icon.clear();
    if (!r->rs_Category.isEmpty()) {
        if (const qint32 i = RemindersModule::FindCategory(r->rs_Category); i != -1)
            r->rs_Icon = RemindersModule::CategoryTable[size_t(i)].Icon;
    }
    return true;
}

QString QuickAddModel::storedCategory(const QString& text)
{
    QString name = RemindersModule::NormalizeCategoryName(text);
    if (name == QLatin1String("--"))
        return {};
    // One capital anywhere keeps the name as typed: "shopping list" becomes "Shopping List", "my
    // PC" stays. Only a blank starts a new word, so "on-call" becomes "On-call".
    if (name == name.toLower()) {
        bool wordStart = true;
        for (QChar& c : name) {
            if (wordStart)
                c = c.toUpper();
            wordStart = c == u' ';
        }
    }
    return name;
}

// ---- Buttons -----------------------------------------------------------------------------------

bool QuickAddModel::ok()
{
    if (pendingSlot() < 0)
        return true;
    if (!ApplyForm_ToReminder(false))
        return false;
    // The slot is needed before m_id is cleared; once it is, a later cancel() finds nothing to
    // drop.
    RemindersModule::setSlotState(pendingSlot(), -1, 0);
    m_id = -1;
    return true;
}

bool QuickAddModel::cancel()
{
    const qint32 slot = pendingSlot();
    if (slot >= 0) {
        // Only a reminder still being filled in is dropped here; Ok or More Options made it the
        // user's.
        if (RemindersModule::ReminderTable[size_t(slot)].Pending != 0)
            RemindersModule::placeReminder(slot, nullptr, 0, 0);
    }
    m_id = -1;
    return true;
}

qint32 QuickAddModel::moreOptions()
{
    const qint32 slot = pendingSlot();
    if (slot < 0)
        return -1;
    // The result is ignored: values that cannot be read are skipped and the reminder still goes on
    // to the editor.
    ApplyForm_ToReminder(true);
    RemindersModule::setSlotState(slot, -1, 0);
    m_id = -1;
    return slot;
}

qint32 QuickAddModel::run()
{
    if (!ApplyForm_ToReminder(false))
        return -1;
    return pendingSlot();
}
