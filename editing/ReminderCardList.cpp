#include "editing/ReminderCardList.h"

#include "editing/CategoryFilter.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

namespace ReminderCardList {

int scrollMaximum(int count, int innerHeight)
{
    const int height = listHeight(count);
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
    const auto& r = *RemindersModule::ReminderTable[static_cast<size_t>(slot)].Reminder;
    v.title = r.rs_Title;
    v.text = r.rs_Text;
    v.tickShown = r.rs_Enabled != 0;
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

std::vector<CardView> build(const QString& filterText, qint32 today)
{
    std::vector<CardView> cards;
    const auto& table = RemindersModule::ReminderTable;
    for (size_t a = 0; a < table.size(); ++a) {
        const auto& s = table[a];
        if (s.InUse != -1 || s.Pending != 0 || !s.Reminder)
            continue;
        if (!CategoryFilter::listedUnder(filterText, s.Reminder->rs_Category))
            continue;
        cards.push_back(viewOf(static_cast<qint32>(a), static_cast<int>(cards.size()), today));
    }
    return cards;
}

} // namespace ReminderCardList
