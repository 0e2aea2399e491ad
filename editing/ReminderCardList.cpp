/*
 * Turns a filter text into cards in two passes: the first picks the matching slots from the table,
 * the second reads each reminder and lays its card out. A card's position comes from its place in
 * the result, not from its slot number, so skipped slots leave no holes. The cards are copies of
 * the moment and have to be built again after the table changes.
 */
#include "editing/ReminderCardList.h"

#include "editing/CategoryFilter.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

namespace ReminderCardList {

int scrollMaximum(int count, int innerHeight)
{
    const int height = listHeight(count);
    // Ten cards are 730 high, so a 560 viewport scrolls up to 170; seven cards are 511 high and
    // give 0.
    return height > innerHeight ? height - innerHeight : 0;
}

QString nextRunText(qint32 nextDay, qint32 today)
{
    Q_UNUSED(today);
    if (nextDay == -1)
        return QStringLiteral("( )");
    return QLatin1Char('(') + TimeRoutines::DayNumberToFriendlyText(nextDay) + QLatin1Char(')');
}

CardView viewOf(qint32 slot, int row, qint32 today)
{
    CardView v;
    v.slot = slot;
    v.top = cardTop(row);
    const auto reminder = RemindersModule::reminderAt(slot);
    if (!reminder)
        return v;
    const auto& r = *reminder;
    v.title = r.rs_Title;
    v.text = r.rs_Text;
    v.tickShown = r.rs_Enabled != 0;
    // The field holds a day number, so the note ends by itself when the day changes. It hides the
    // tick but leaves the icon in colour, which follows rs_Enabled alone.
    if (r.rs_DisabledForToday == today) {
        v.noteShown = true;
        v.tickShown = false;
    }
    const qint32 next = r.GetNext_RunDate();
    v.nextRunText = nextRunText(next, today);
    v.nextRunToday = next != -1 && next == today;
    v.icon = r.rs_Icon;
    v.iconGrey = r.rs_Enabled == 0;
    return v;
}

std::vector<qint32> listedSlots(const QString& filterText)
{
    const auto& table = RemindersModule::ReminderTable;
    const bool all = CategoryFilter::isAll(filterText);
    const bool none = !all && CategoryFilter::isNoCategory(filterText);
    std::vector<qint32> out;
    out.reserve(table.size());
    // Reminders lie apart on the heap: the one a few places ahead is fetched while this one is
    // compared.
    constexpr size_t Ahead = 8;
    for (size_t a = 0; a < table.size(); ++a) {
        const auto& s = table[a];
        if (s.InUse != -1 || s.Pending != 0 || !s.Reminder)
            continue;
        if (!all) {
            // Only a hint to the processor: the bound and the null test are needed because the
            // place ahead may lie past the end or be empty.
            if (a + Ahead < table.size())
                if (const ReminderClass* ahead = table[a + Ahead].Reminder.get())
                    __builtin_prefetch(&ahead->rs_Category);
            const QString& category = s.Reminder->rs_Category;
            // listedUnder, with the filter's kind decided once; a case-blind compare of texts of
            // different lengths never finds them equal.
            const bool listed = none ? category.isEmpty()
                                     : category.size() == filterText.size() &&
                                           QString::compare(category, filterText, Qt::CaseInsensitive) == 0;
            if (!listed)
                continue;
        }
        out.push_back(static_cast<qint32>(a));
    }
    return out;
}

std::vector<CardView> build(const QString& filterText, qint32 today)
{
    std::vector<CardView> cards;
    const std::vector<qint32> listed = listedSlots(filterText);
    cards.reserve(listed.size());
    // The size before the push is the row: the third card gets row 2 and top 146.
    for (const qint32 slot : listed)
        cards.push_back(viewOf(slot, static_cast<int>(cards.size()), today));
    return cards;
}

} // namespace ReminderCardList
