#include "engine/ReminderClass.h"

#include "engine/TimeRoutines.h"
#include "platform/Services.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// 31 December 3000, the last day the calendar knows.
constexpr qint64 LastDayNumber = 365616;

struct CalendarDate
{
    qint32 day;
    qint32 month;
    qint32 year;
};

CalendarDate calendarDateOfDay(qint32 dayNumber)
{
    const QDate date = QDate::fromJulianDay(qint64(TimeRoutines::DayNumberToDate(dayNumber)) +
                                            TimeRoutines::kDateSerialZeroJulianDay);
    return {date.day(), date.month(), date.year()};
}

// Week arithmetic in 64 bits: anchors come from files and may hold any value.
qint64 weekOfDay(qint64 day)
{
    return (day + 4) / 7;
}

qint64 mondayOfWeek(qint64 week)
{
    return 7 * week - 4;
}

// 0 Monday .. 6 Sunday.
qint32 weekDayOfDay(qint64 day)
{
    const qint64 r = (day + 4) % 7;
    return static_cast<qint32>(r < 0 ? r + 7 : r);
}

// The fewest steps forward from `from` to a value whose distance from `anchor` is a multiple of
// `step` (> 0), in either direction: the engine's truncating remainder is 0 on both sides.
qint64 stepsToGrid(qint64 from, qint64 anchor, qint64 step)
{
    qint64 r = (from - anchor) % step;
    if (r < 0)
        r += step;
    return r == 0 ? 0 : step - r;
}

// A computed day outside the calendar (from values of a damaged file) is no day.
qint32 toDayNumber(qint64 day)
{
    return day >= 1 && day <= LastDayNumber ? static_cast<qint32>(day) : -1;
}

} // namespace

EngineMoment EngineMoment::fromDateTime(const QDateTime& localTime)
{
    return fromWallTime(platform::WallTime(localTime));
}

EngineMoment EngineMoment::fromWallTime(const platform::WallTime& localTime)
{
    EngineMoment m;
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    m.serial = static_cast<qint32>(date.toJulianDay() - TimeRoutines::kDateSerialZeroJulianDay);
    m.day = TimeRoutines::DateToDayNumber(m.serial);
    m.minute = time.hour() * 60 + time.minute();
    m.dayOfMonth = date.day();
    m.month = date.month();
    m.year = date.year();
    return m;
}

EngineMoment EngineMoment::now()
{
    return fromWallTime(platform::services().clock->wallTime());
}

CheckDay::CheckDay(const EngineMoment& now, const YearlyTable* yearly)
    : m_now(now), m_week(TimeRoutines::DayNumberToWeek(now.day)), m_weekDay(weekDayOfDay(now.day)),
      m_daysInMonth(TimeRoutines::DaysInMonth(now.month, now.year)), m_yearly(yearly)
{}

void CheckDay::fillYearlyTable(const EngineMoment& now, YearlyTable& table)
{
    for (size_t month = 0; month < table.size(); ++month) {
        for (size_t day = 0; day < table[month].size(); ++day) {
            const qint32 number = TimeRoutines::DayNumberFromDate(static_cast<qint32>(day),
                                                                  static_cast<qint32>(month), now.year);
            table[month][day] = number != -1 && number == now.day;
        }
    }
}

bool CheckDay::yearlyDateIsToday(quint8 day, quint8 month) const
{
    if (m_yearly && month < m_yearly->size() && day < (*m_yearly)[0].size())
        return (*m_yearly)[month][day];
    // A date this year lacks (29 February) never matches.
    const qint32 number = TimeRoutines::DayNumberFromDate(day, month, m_now.year);
    return number != -1 && number == m_now.day;
}

qint32 ReminderClass::GetNext_RunDate() const
{
    return GetNext_RunDate(EngineMoment::now());
}

// The first day, today included, on which the engine would run the reminder by its start date
// and date rule: the same test as Engine_CheckDate's start date and rule, solved for the day.
// Enabled, "Disable for today" and the hour setups are not looked at. Reads only the rule
// fields, the start date and the anchors, so a scratch reminder holding just those answers.
qint32 ReminderClass::GetNext_RunDate(const EngineMoment& now) const
{
    const qint64 t = now.day;
    const qint64 start = std::max<qint64>(t, rs_ActivationDay);
    if (start > LastDayNumber)
        return -1;
    const CalendarDate startDate = start == t ? CalendarDate{now.dayOfMonth, now.month, now.year}
                                              : calendarDateOfDay(static_cast<qint32>(start));

    switch (rs_DateType_Used) {
    case 0:
        return rs_REveryDay != 0 ? toDayNumber(start) : -1;
    case 1: {
        if (std::none_of(WeekDayFlags.begin(), WeekDayFlags.begin() + 7, [](quint8 f) { return f != 0; }))
            return -1;
        // Until a week-rule run day sets the anchor week, every week runs.
        const bool grid = rs_ReWeeks != 0 && rs_wDaysArray_LWeek != 0;
        const qint64 step = grid ? std::abs(qint64(rs_ReWeeks)) : 1;
        qint64 week = weekOfDay(start);
        if (grid)
            week += stepsToGrid(week, rs_wDaysArray_LWeek, step);
        // The grid week at or after the start holds a chosen day on or after it, or the next one does.
        for (int pass = 0; pass < 2; ++pass, week += step) {
            for (qint64 k = 0; k < 7; ++k) {
                const qint64 day = mondayOfWeek(week) + k;
                if (WeekDayFlags[static_cast<size_t>(k)] != 0 && day >= start)
                    return toDayNumber(day);
            }
        }
        return -1;
    }
    case 2: {
        if (rs_ReDays == 0)
            return -1;
        // The engine anchors an unset grid at the start date, or at the first day it checks.
        const qint64 anchor =
            rs_FirstRunDate != 0 ? rs_FirstRunDate : (rs_ActivationDay != 0 ? rs_ActivationDay : t);
        return toDayNumber(start + stepsToGrid(start, anchor, std::abs(qint64(rs_ReDays))));
    }
    case 3:
        if (rs_SRYear != 0)
            return rs_SRLongday >= start ? toDayNumber(rs_SRLongday) : -1;
        // A date every year; 29 February comes back within four years. The check compares the
        // day with the date's number in the clock's year, so a day counts only when the clock
        // shows that year on it (from 1 March 2100 the day numbers run a day ahead of the clock).
        for (qint32 year = startDate.year; year <= startDate.year + 4; ++year) {
            const qint32 day = TimeRoutines::DayNumberFromDate(rs_SRDay, rs_SRMonth, year);
            if (day != -1 && day >= start && day <= LastDayNumber && calendarDateOfDay(day).year == year)
                return day;
        }
        return -1;
    case 4: {
        if (rs_REDayOfMonth < 1)
            return -1;
        // Day by day through the clock's calendar, as the check sees it: the first day whose date
        // is the chosen day of its month (or the month's last day, by the month lengths the check
        // uses). Every month has such a day but a February of 2100, so two months always suffice.
        QDate date(startDate.year, startDate.month, startDate.day);
        for (qint64 day = start; day <= std::min<qint64>(start + 92, LastDayNumber); ++day) {
            if (std::min(rs_REDayOfMonth, TimeRoutines::DaysInMonth(date.month(), date.year())) == date.day())
                return toDayNumber(day);
            date = date.addDays(1);
        }
        return -1;
    }
    default:
        return -1;
    }
}

bool ReminderClass::Engine_CheckRunReminder()
{
    return Engine_CheckRunReminder(EngineMoment::now());
}

bool ReminderClass::Engine_CheckRunReminder(const EngineMoment& now)
{
    return Engine_CheckRunReminder(CheckDay(now));
}

bool ReminderClass::Engine_CheckRunReminder(const CheckDay& day)
{
    if (!Engine_CheckDate(day))
        return false;
    return Engine_CheckTime(day.now());
}

bool ReminderClass::Engine_CheckTime()
{
    return Engine_CheckTime(EngineMoment::now());
}

bool ReminderClass::Engine_CheckTime(const EngineMoment& now)
{
    const qint32 minute = now.minute;
    if (now.serial != EngineStateDay) {
        for (HourSetupPlace& place : HourSetupPlaces) {
            place.Done = false;
            place.NextDue = 0;
        }
        EngineStateDay = now.serial;
    }

    // Fires once a minute at most: a fired repeat is next due no earlier than the next minute.
    const auto repeatDue = [&](HourSetupPlace& place, qint32 every) {
        if (minute - place.NextDue + 1 < every)
            return false;
        place.NextDue = minute + 1;
        return true;
    };

    bool result = false;
    // Places beyond the stored ones are empty, so never enabled.
    const qint32 last = lastStoredHourSetupIndex();
    for (qint32 index = 0; index <= last; ++index) {
        HourSetupPlace& place = HourSetupPlaces[static_cast<size_t>(index)];
        const HourSetupEntry& e = place.Setup;
        if (e.Enabled != -1)
            continue;
        const qint32 every = e.EveryXMinutes;
        bool fire = false;
        if (e.StartMinute == -1 && every == 0) {
            // At start up, once: the first check of the day.
            if (!place.Done) {
                place.Done = true;
                fire = true;
            }
        } else if (e.StartMinute == -1 && every > 0) {
            // From start up every N minutes: due at once, then N minutes after each firing.
            if (!place.Done) {
                place.NextDue = minute - every + 1;
                place.Done = true;
            }
            if (minute <= e.EndMinute)
                fire = repeatDue(place, every);
        } else if (e.StartMinute >= 0 && every == 0) {
            // Once at a time, within five minutes of it.
            if (!place.Done && e.StartMinute <= minute && minute <= e.StartMinute + 5) {
                place.Done = true;
                fire = true;
            }
        } else if (e.StartMinute >= 0 && every > 0) {
            // Every N minutes from a time until the end; the window never wraps past midnight.
            if (minute <= e.EndMinute) {
                if (place.NextDue == 0)
                    place.NextDue = e.StartMinute - every + 1;
                fire = repeatDue(place, every);
            }
        }
        if (fire) {
            rs_LastExecutedDate = now.day;
            result = true;
        }
    }
    return result;
}

bool ReminderClass::Check_ReminderWasMissedToday()
{
    return Check_ReminderWasMissedToday(EngineMoment::now());
}

bool ReminderClass::Check_ReminderWasMissedToday(const EngineMoment& now)
{
    if (rs_LastExecutedDate == now.day)
        return false;
    const qint32 last = lastStoredHourSetupIndex();
    for (qint32 index = 0; index <= last; ++index) {
        const HourSetupEntry& e = HourSetupPlaces[static_cast<size_t>(index)].Setup;
        if (e.Enabled != -1)
            continue;
        // At start up, once: the first check of the day delivers it anyway, so it is never missed.
        if (e.StartMinute == -1 && e.EveryXMinutes == 0)
            continue;
        if ((e.EveryXMinutes == 0 && now.minute > e.StartMinute + 5) ||
            (e.EveryXMinutes != 0 && now.minute > e.EndMinute)) {
            rs_LastExecutedDate = now.day;
            return true;
        }
    }
    return false;
}

bool ReminderClass::Engine_CheckDate()
{
    return Engine_CheckDate(EngineMoment::now());
}

bool ReminderClass::Engine_CheckDate(const EngineMoment& now)
{
    return Engine_CheckDate(CheckDay(now));
}

bool ReminderClass::Engine_CheckDate(const CheckDay& day)
{
    const EngineMoment& now = day.now();
    const qint32 t = now.day;
    if (rs_Enabled == 0)
        return false;
    if (rs_DisabledForToday == t)
        return false;
    // Written only when it changes, so that the check leaves the reminders it passes unmodified
    // in memory.
    if (rs_DisabledForToday != 0)
        rs_DisabledForToday = 0;
    if (rs_ActivationDay > t)
        return false;
    if (rs_DateType_Used == 2 && rs_FirstRunDate == 0)
        rs_FirstRunDate = rs_ActivationDay != 0 ? rs_ActivationDay : t;
    if (!dateRuleHolds(day))
        return false;
    if (rs_DateType_Used == 1) {
        rs_wDaysArray_LMonth = 12 * (now.year - 2000) + now.month;
        rs_wDaysArray_LWeek = day.week();
    }
    return true;
}

bool ReminderClass::dateRuleHolds(const CheckDay& day) const
{
    const EngineMoment& now = day.now();
    const qint32 t = now.day;
    switch (rs_DateType_Used) {
    case 0:
        return rs_REveryDay != 0;
    case 1:
        if (rs_ReWeeks != 0 && rs_wDaysArray_LWeek != 0 &&
            (qint64(day.week()) - rs_wDaysArray_LWeek) % rs_ReWeeks != 0)
            return false;
        return WeekDayFlags[static_cast<size_t>(day.weekDay())] != 0;
    case 2: {
        const qint32 anchor =
            rs_FirstRunDate != 0 ? rs_FirstRunDate : (rs_ActivationDay != 0 ? rs_ActivationDay : t);
        return rs_ReDays != 0 && (qint64(t) - anchor) % rs_ReDays == 0;
    }
    case 3:
        if (rs_SRYear == 0)
            return day.yearlyDateIsToday(rs_SRDay, rs_SRMonth);
        return t == rs_SRLongday;
    case 4:
        return std::min(rs_REDayOfMonth, day.daysInMonth()) == now.dayOfMonth;
    default:
        return false;
    }
}

qint32 ReminderClass::GetPrevious_RunDate()
{
    return GetPrevious_RunDate(EngineMoment::now());
}

// The last run day before today, for the list of missed reminders. Anchors an unset every-N-days
// grid as Engine_CheckDate does, and clears it while the start date lies ahead.
qint32 ReminderClass::GetPrevious_RunDate(const EngineMoment& now)
{
    const qint64 t = now.day;
    if (t < rs_ActivationDay) {
        rs_FirstRunDate = 0;
        return -1;
    }

    qint64 result = -1;
    switch (rs_DateType_Used) {
    case 0:
        result = rs_REveryDay != 0 ? t - 1 : -1;
        break;
    case 4: {
        const qint32 thisMonth = std::min(rs_REDayOfMonth, TimeRoutines::DaysInMonth(now.month, now.year));
        if (thisMonth < now.dayOfMonth) {
            result = TimeRoutines::DayNumberFromDate(thisMonth, now.month, now.year);
        } else {
            const qint32 month = now.month == 1 ? 12 : now.month - 1;
            const qint32 year = now.month == 1 ? now.year - 1 : now.year;
            result = TimeRoutines::DayNumberFromDate(
                std::min(TimeRoutines::DaysInMonth(month, year), rs_REDayOfMonth), month, year);
        }
        break;
    }
    case 3:
        if (rs_SRYear != 0) {
            result = rs_SRLongday < t ? rs_SRLongday : -1;
        } else {
            const qint32 day = TimeRoutines::DayNumberFromDate(rs_SRDay, rs_SRMonth, now.year);
            result = day < t ? day : TimeRoutines::DayNumberFromDate(rs_SRDay, rs_SRMonth, now.year - 1);
        }
        break;
    case 2: {
        if (rs_FirstRunDate == 0)
            rs_FirstRunDate = rs_ActivationDay != 0 ? rs_ActivationDay : static_cast<qint32>(t);
        if (rs_ReDays == 0)
            return -1;
        const qint64 first = rs_FirstRunDate;
        const qint64 every = rs_ReDays;
        const qint64 x = (t - first) % every == 0 ? t - 1 : t;
        result = first + every * ((x - first) / every);
        return result < rs_ActivationDay ? -1 : toDayNumber(result);
    }
    case 1: {
        qint64 week0 = weekOfDay(t);
        qint64 week1 = week0 - 1;
        if (rs_ReWeeks != 0) {
            if (rs_wDaysArray_LWeek == 0)
                return -1;
            week0 = rs_ReWeeks * ((week0 - rs_wDaysArray_LWeek) / rs_ReWeeks) + rs_wDaysArray_LWeek;
            week1 = week0 - rs_ReWeeks;
        }
        for (const qint64 week : {week0, week1}) {
            for (qint64 k = 6; k >= 0 && result == -1; --k) {
                const qint64 day = mondayOfWeek(week) + k;
                if (WeekDayFlags[static_cast<size_t>(k)] != 0 && day > rs_LastExecutedDate &&
                    day >= rs_ActivationDay && day < t)
                    result = day;
            }
        }
        break;
    }
    default:
        return -1;
    }
    return result < rs_ActivationDay ? -1 : toDayNumber(result);
}

void ReminderClass::SetDefaultValues()
{
    rs_Enabled = -1;
    rs_REveryDay = -1;
    rs_ActivationDay = 0;
    AddNewHourSetup(-1, 1200, 0, 0);
    rs_Title = QStringLiteral("Reminder");
    rs_Text = QStringLiteral("Insert text here");
    rs_PlaySound = -1;
    rs_SoundPath.clear();
    rs_Reminder_Type = 1;
    rs_DayCreated = TimeRoutines::GetTodayDayNumber();
    SetFuncion(0, 0, 1, QStringLiteral("https://mail.example.com/"), QStringLiteral("Check E-mail"), 0);
}

void ReminderClass::SetFuncion(qint32 Index, qint16 Enabled, quint8 Function_Type,
                               const QString& Function_Path, const QString& Title, qint32 Window_Mode)
{
    if (Index < 0 || Index >= FunctionSlotCount)
        return;
    FunctionSlot slot{Enabled, Function_Type, Function_Path, static_cast<quint8>(Window_Mode), Title};
    const auto i = static_cast<size_t>(Index);
    if (i >= FunctionSlots.size()) {
        // An empty slot beyond the stored ones is already there.
        if (slot == FunctionSlot{})
            return;
        FunctionSlots.resize(i + 1);
    }
    FunctionSlots[i] = std::move(slot);
}

void ReminderClass::GetFuncion(qint32 Index, qint16& Enabled, quint8& Function_Type, QString& Function_Path,
                               QString& Title, qint32& Window_Mode) const
{
    const FunctionSlot slot = functionSlot(Index);
    Enabled = slot.Enabled;
    Function_Type = slot.Function_Type;
    Function_Path = slot.Function_Path;
    Title = slot.Title;
    Window_Mode = slot.Window_Mode;
}

FunctionSlot ReminderClass::functionSlot(qint32 Index) const
{
    if (Index < 0 || Index >= static_cast<qint32>(FunctionSlots.size()))
        return FunctionSlot{};
    return FunctionSlots[static_cast<size_t>(Index)];
}

void ReminderClass::setFunctionSlot(qint32 Index, const FunctionSlot& slot)
{
    SetFuncion(Index, slot.Enabled, slot.Function_Type, slot.Function_Path, slot.Title, slot.Window_Mode);
}

void ReminderClass::replaceFunctionSlots(std::array<FunctionSlot, 4>& actions)
{
    const auto used = std::find_if(actions.rbegin(), actions.rend(), [](const FunctionSlot& slot) {
                          return slot != FunctionSlot{};
                      }).base();
    FunctionSlots.assign(std::make_move_iterator(actions.begin()), std::make_move_iterator(used));
}

void ReminderClass::AddNewHourSetup(qint16 Enabled, qint16 StartMinute, qint16 EndMinute,
                                    qint16 EveryXMinutes)
{
    HourSetupList_Size = lastHourSetupIndex();
    const qint32 index = HourSetupList_Size + 1;
    if (index >= hourSetupCapacity())
        HourSetupRoom += HourSetupGrowth;
    HourSetupPlace place = hourSetupPlace(index);
    place.Setup = HourSetupEntry{Enabled, StartMinute, EndMinute, EveryXMinutes};
    setHourSetupPlace(index, place);
    HourSetupList_Size = index;
}

void ReminderClass::GetHourSetup(qint32 Index, qint16& Enabled, qint16& StartMinute, qint16& EndMinute,
                                 qint16& EveryXMinutes) const
{
    const HourSetupEntry e = hourSetupPlace(Index).Setup;
    Enabled = e.Enabled;
    StartMinute = e.StartMinute;
    EndMinute = e.EndMinute;
    EveryXMinutes = e.EveryXMinutes;
}

void ReminderClass::DeleteHourSetup(qint32 Index)
{
    const qint32 last = lastHourSetupIndex();
    if (Index < 0 || Index > last)
        return;
    // The day's state moves with its setup, so the setups after a deleted one keep theirs.
    for (qint32 i = Index + 1; i <= last; ++i)
        setHourSetupPlace(i - 1, hourSetupPlace(i));
    HourSetupList_Size = last - 1;
}

void ReminderClass::ClearAllHourSetup()
{
    // A fresh list; the engine's state for the places that remain is kept, so a list that is
    // cleared and rebuilt does not deliver again what it already delivered today.
    HourSetupRoom = InitialHourSetupRoom;
    if (HourSetupPlaces.size() > static_cast<size_t>(HourSetupRoom))
        HourSetupPlaces.resize(static_cast<size_t>(HourSetupRoom));
    for (HourSetupPlace& place : HourSetupPlaces)
        place.Setup = HourSetupEntry{};
    HourSetupList_Size = -1;
}

void ReminderClass::SetHourSetup(qint32 Index, qint16 Enabled, qint16 StartMinute, qint16 EndMinute,
                                 qint16 EveryXMinutes)
{
    if (Index < 0 || Index >= hourSetupCapacity())
        return;
    HourSetupPlace place = hourSetupPlace(Index);
    place.Setup = HourSetupEntry{Enabled, StartMinute, EndMinute, EveryXMinutes};
    setHourSetupPlace(Index, place);
}

void ReminderClass::Set_Rs_Rdays(const std::array<quint8, 8>& new_Array)
{
    WeekDayFlags = new_Array;
}

void ReminderClass::Get_Rs_Rdays(std::array<quint8, 8>& new_Array) const
{
    new_Array = WeekDayFlags;
}

void ReminderClass::replaceHourSetups(const std::vector<HourSetupEntry>& entries, qint32 capacity)
{
    resetHourSetups(static_cast<qint32>(entries.size()), capacity);
    for (size_t i = 0; i < entries.size(); ++i)
        HourSetupPlaces[i].Setup = entries[i];
}

void ReminderClass::resetHourSetups(qint32 count, qint32 capacity)
{
    count = std::max(count, qint32(0));
    HourSetupRoom = std::max({capacity, count, qint32(1)});
    HourSetupPlaces.clear();
    HourSetupPlaces.resize(static_cast<size_t>(count));
    EngineStateDay = 0;
    HourSetupList_Size = count - 1;
}

qint32 ReminderClass::lastHourSetupIndex() const
{
    return std::clamp(HourSetupList_Size, qint32(-1), hourSetupCapacity() - 1);
}

qint32 ReminderClass::lastStoredHourSetupIndex() const
{
    // The stored places never reach beyond the room, so the room need not be read.
    return std::min(std::max(HourSetupList_Size, qint32(-1)),
                    static_cast<qint32>(HourSetupPlaces.size()) - 1);
}

ReminderClass::HourSetupPlace ReminderClass::hourSetupPlace(qint32 Index) const
{
    if (Index < 0 || Index >= static_cast<qint32>(HourSetupPlaces.size()))
        return HourSetupPlace{};
    return HourSetupPlaces[static_cast<size_t>(Index)];
}

void ReminderClass::setHourSetupPlace(qint32 Index, const HourSetupPlace& place)
{
    if (Index < 0 || Index >= hourSetupCapacity())
        return;
    const auto i = static_cast<size_t>(Index);
    if (i >= HourSetupPlaces.size()) {
        if (place == HourSetupPlace{})
            return;
        HourSetupPlaces.resize(i + 1);
    }
    HourSetupPlaces[i] = place;
}
