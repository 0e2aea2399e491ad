/*
 * Turns the tick boxes, options and texts of the date page into the date fields of a ReminderClass
 * and back. Reset and then LoadDateSetup fill `state` from a reminder, and the click handlers keep
 * its ticks from contradicting each other while the user works. buildDateSetup goes the other way:
 * SaveDateSetup runs it on a copy and takes over the date fields when nothing is refused, while
 * UpdateNextRunView runs it on a scratch reminder to preview the next run. Days travel as
 * DayNumbers, with -1 for a day that could not be worked out and 0 for no start day.
 */
#include "editing/DateSetupPage.h"

#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"
#include "platform/Clock.h"
#include "platform/LeadingNumber.h"
#include "platform/Services.h"

#include <QDate>

#include <cmath>

namespace {

// Indexes into state.ticked. Their order matters: DateCheck_Changed picks a group by comparing
// with its last index, clear and firstTicked work on index ranges, and the weekday boxes are
// reached as Monday's index plus 0..6.
constexpr int EveryDay = 0, FirstWeekDay = 1, LastWeekDay = 7, Weeks = 8, DayOfMonth = 9, EveryXDays = 10;
constexpr int ExactToday = 11, ExactTomorrow = 12, ExactOn = 13, ExactMonday = 14, ExactSunday = 20;
constexpr int EveryYear = 21, AlwaysActive = 22, StartTomorrow = 23, StartOn = 24, StartMonday = 25,
              StartSunday = 31;

const QString kCrLf = QStringLiteral("\r\n");

QDate today()
{
    return platform::services().clock->now().date();
}

qint32 currentYear()
{
    return today().year();
}

struct CalendarDate
{
    qint32 day = 0, month = 0, year = 0;
};

// The date of a DayNumber in the DayNumber calendar, the one the date boxes are read in.
CalendarDate dateOfDay(qint32 dayNumber)
{
    CalendarDate date;
    TimeRoutines::DayNumberToCalendarDate(dayNumber, date.day, date.month, date.year);
    return date;
}

// The value of Text1 or Text3: the number the text starts with, halves to even; nothing when it
// lies outside lo..hi (checked before the conversion, so a huge number cannot overflow).
std::optional<qint32> boxNumber(const QString& text, qint32 lo, qint32 hi)
{
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    const double v = std::nearbyint(platform::leadingNumber(text.trimmed()));
    // Written as a negated range test so that a NaN is refused too.
    if (!(v >= lo && v <= hi))
        return std::nullopt;
    return static_cast<qint32>(v);
}

// The value of Text2: its digits joined in order ("2nd" gives 2); nothing outside lo..hi.
std::optional<qint32> digitNumber(const QString& text, qint32 lo, qint32 hi)
{
    bool ok = false;
    // Twelve digits always fit a qlonglong, so a long text fails the range test instead of
    // overflowing. A text without digits leaves `ok` false.
    const qlonglong v = TimeRoutines::DigitsOnly(text).left(12).toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return static_cast<qint32>(v);
}

bool refuse(PageRefusal* refusal, const QString& message, int frame)
{
    // Callers that do not want the reason may pass null. The result is always false, so a failing
    // check can return this call directly.
    if (refusal)
        *refusal = PageRefusal{message, frame, -1};
    return false;
}

// A typed date as a DayNumber, or -1. The year is optional only where `yearOptional` says; a
// year-less date is taken in `yearIfNone`. Day 0, which the day arithmetic reads as the last day
// of the month before, is no date a user can mean and is refused.
qint32 typedDay(const QString& text, bool yearOptional, qint32 yearIfNone, qint32* day = nullptr,
                qint32* month = nullptr, bool* yearless = nullptr)
{
    qint32 d = 0, m = 0, y = 0;
    // The out parameters are written only after this test, so a refused text leaves the caller's
    // values as they were.
    if (TimeRoutines::ParseDateText(text, d, m, y, QString(), yearOptional) != 0 || d < 1)
        return -1;
    if (yearless)
        *yearless = y == 0;
    if (day)
        *day = d;
    if (month)
        *month = m;
    return TimeRoutines::DayNumberFromDate(d, m, y == 0 ? yearIfNone : y);
}

} // namespace

void DateSetupPage::Reset()
{
    state.ticked.fill(false);
    state.Text1 = QStringLiteral("2");
    state.Text2 = QStringLiteral("2nd");
    state.Text3 = QStringLiteral("2");
    const QString format = TimeRoutines::DateFormat;
    state.Text4 = {format, format};
    state.Option1.fill(false);
}

// Needs a Reset first: apart from the every-day and weekday boxes it only sets ticks, so older
// ones would stay. Returns true when the reminder has a monthly repeat, which has no box here and
// which buildDateSetup sets to 0.
bool DateSetupPage::LoadDateSetup(const ReminderClass& r)
{
    state.ticked[EveryDay] = r.rs_REveryDay != 0;
    std::array<quint8, 8> flags{};
    r.Get_Rs_Rdays(flags);
    // Box 1 (Monday) is flags[0] and box 7 is flags[6]; the eighth entry is not used.
    for (int d = FirstWeekDay; d <= LastWeekDay; ++d)
        state.ticked[size_t(d)] = flags[size_t(d - 1)] != 0;
    if (r.rs_ReWeeks != 0) {
        state.ticked[Weeks] = true;
        state.Text1 = QString::number(r.rs_ReWeeks);
    }
    if (r.rs_ReDays != 0) {
        state.ticked[EveryXDays] = true;
        state.Text3 = QString::number(r.rs_ReDays);
    }
    if (r.rs_REDayOfMonth != 0) {
        state.ticked[DayOfMonth] = true;
        state.Text2 = TimeRoutines::OrdinalText(r.rs_REDayOfMonth);
    }
    // Only the resulting date is stored, not the box it came from, so a reminder saved with
    // "today" ticked comes back as a typed date. A stored year of 0 marks a date that repeats
    // every year.
    if (r.rs_SRLongday != 0) {
        state.ticked[ExactOn] = true;
        state.Text4[0] = TimeRoutines::FormatDateText(r.rs_SRDay, r.rs_SRMonth, r.rs_SRYear, true);
        state.ticked[EveryYear] = r.rs_SRYear == 0;
    }
    if (r.rs_ActivationDay != 0) {
        state.ticked[StartOn] = true;
        state.Text4[1] = TimeRoutines::DayNumberToDateText(r.rs_ActivationDay);
    } else {
        state.ticked[AlwaysActive] = true;
    }
    return r.rs_ReMonths != 0;
}

void DateSetupPage::clear(int from, int to, int exceptA, int exceptB)
{
    for (int i = from; i <= to; ++i)
        if (i != exceptA && i != exceptB)
            state.ticked[size_t(i)] = false;
}

int DateSetupPage::firstTicked(int from, int to) const
{
    for (int i = from; i <= to; ++i)
        if (state.ticked[size_t(i)])
            return i;
    return -1;
}

// Ticks box `a` and clears whatever cannot stand beside it. The first value returned is true only
// when a start box was refused because an exact day is ticked; the second is false for that
// refusal and for an index out of range.
DateCheckOutcome DateSetupPage::DateCheck_Changed(int a)
{
    if (a < 0 || a >= DatePageState::BoxCount)
        return {false, false};
    state.ticked[size_t(a)] = true;
    if (a == EveryDay) {
        clear(1, EveryYear);
    } else if (a <= Weeks) {
        // The weekday boxes and the weeks box may be ticked together, so only the groups around
        // them are cleared. The start boxes are left alone.
        clear(EveryDay, EveryDay);
        clear(DayOfMonth, EveryYear);
    } else if (a <= EveryXDays) {
        clear(EveryDay, EveryYear, a);
    } else if (a <= ExactSunday) {
        // An exact day rules out a later start, so the start boxes are cleared as well and "always
        // active" takes their place. The every-year tick survives.
        clear(EveryDay, StartSunday, a, EveryYear);
        state.ticked[AlwaysActive] = true;
        // A weekday means nothing until this or next week is chosen, so this week is taken. That
        // choice unticks days already past, which can include the box just ticked.
        if (a >= ExactMonday && !state.Option1[0] && !state.Option1[1])
            Option1_Click(0);
    } else if (a == EveryYear) {
        // The conversion must run before the clearing, because it finds the chosen day by its
        // tick. The day then lives on as yearless text under ExactOn; with no readable day, the
        // every-year tick is taken back.
        if (SetExactDate_EveryYear(true) != 0) {
            clear(EveryDay, ExactSunday);
            state.ticked[ExactOn] = true;
        } else {
            state.ticked[EveryYear] = false;
        }
    } else if (a == AlwaysActive) {
        clear(StartTomorrow, StartSunday);
    } else {
        if (firstTicked(ExactToday, ExactSunday) != -1) {
            state.ticked[size_t(a)] = false;
            return {true, false};
        }
        clear(AlwaysActive, StartSunday, a);
        if (a >= StartMonday && !state.Option1[2] && !state.Option1[3])
            Option1_Click(2);
    }
    return {false, true};
}

void DateSetupPage::DateCheck_Unticked(int box)
{
    if (box >= 0 && box < DatePageState::BoxCount)
        state.ticked[size_t(box)] = false;
    if (box == EveryYear)
        SetExactDate_EveryYear(false);
}

// Options 0 and 1 are this and next week for the exact days, 2 and 3 the same for the start days.
// On a Wednesday d is 2, so option 0 disables and unticks boxes 14 and 15 and leaves Wednesday's
// own box usable; option 1 enables all seven.
void DateSetupPage::Option1_Click(int i)
{
    if (i < 0 || i > 3)
        return;
    const int pairFirst = i < 2 ? 0 : 2;
    state.Option1[size_t(pairFirst)] = i == pairFirst;
    state.Option1[size_t(pairFirst + 1)] = i != pairFirst;
    const int g = i < 2 ? ExactMonday : StartMonday;
    const bool next = i % 2 == 1;
    const int d = today().dayOfWeek() - 1; // Monday 0
    for (int k = 0; k < 7; ++k) {
        const size_t box = size_t(g + k);
        const bool passed = !next && k < d;
        state.disabled[box] = passed;
        if (passed)
            state.ticked[box] = false;
    }
}

// Not for ExactOn, whose day comes from the typed text; callers handle that box first. For a
// weekday box the day number runs from 1 for Monday, so box 16 gives 3.
qint32 DateSetupPage::exactBoxDay(int box) const
{
    if (box == ExactToday)
        return TimeRoutines::GetTodayDayNumber();
    if (box == ExactTomorrow)
        return TimeRoutines::GetTodayDayNumber() + 1;
    return TimeRoutines::DayNumberOfWeekday(state.Option1[1], box - ExactMonday + 1);
}

// Rewrites the exact-date text without a year, or with the current year when MakeYearless is
// false, and returns 1 when it did. Ticks are left to the caller.
qint32 DateSetupPage::SetExactDate_EveryYear(bool MakeYearless)
{
    const int box = firstTicked(ExactToday, ExactSunday);
    if (box == -1)
        return 0;
    qint32 day = -1;
    if (box == ExactOn) {
        day = typedDay(state.Text4[0], true, currentYear());
    } else {
        // Only a typed date has a text to give its year back to; the other boxes have nothing to
        // undo.
        if (!MakeYearless)
            return 0;
        day = exactBoxDay(box);
    }
    if (day == -1)
        return 0;
    const CalendarDate date = dateOfDay(day);
    state.Text4[0] =
        TimeRoutines::FormatDateText(date.day, date.month, MakeYearless ? 0 : currentYear(), true);
    return 1;
}

DateCheckOutcome DateSetupPage::Text4_SetDate_FromCalendar(int Index, const QString& NewDate)
{
    if (Index != 0 && Index != 1)
        return {false, false};
    state.Text4[size_t(Index)] = NewDate;
    // The picked date carries a year, so the every-year rule is applied again to strip it.
    if (Index == 0 && state.ticked[EveryYear])
        return DateCheck_Changed(EveryYear);
    return {false, true};
}

// 0 means active from the outset, also when no start box is ticked. StartDayError means a start
// day was chosen but could not be worked out, and `refusal` then says why.
qint32 DateSetupPage::GetStartDay(PageRefusal* refusal) const
{
    if (state.ticked[AlwaysActive])
        return 0;
    const int box = firstTicked(StartTomorrow, StartSunday);
    if (box == -1)
        return 0;
    if (box == StartTomorrow)
        return TimeRoutines::GetTodayDayNumber() + 1;
    if (box == StartOn) {
        const qint32 day = typedDay(state.Text4[1], false, 0);
        if (day == -1) {
            refuse(refusal, QStringLiteral("Invalid (Days setup) start date: ") + kCrLf + state.Text4[1],
                   StartDateFrame);
            return StartDayError;
        }
        return day;
    }
    const qint32 day = TimeRoutines::DayNumberOfWeekday(state.Option1[3], box - StartMonday + 1);
    if (day == -1) {
        refuse(refusal, QStringLiteral("Selected (days setup) start day is invalid"), 6);
        return StartDayError;
    }
    return day;
}

// Writes into `w` as it goes, so a refusal leaves it half filled; callers must pass a reminder
// they can throw away. When several groups are ticked, the first branch that matches wins.
bool DateSetupPage::buildDateSetup(ReminderClass& w, PageRefusal* refusal) const
{
    // Read before the reset below wipes it; the end of the method compares it with the new start
    // day.
    const qint32 oldStart = w.rs_ActivationDay;
    w.Set_Rs_Rdays({});
    w.rs_REveryDay = 0;
    w.rs_ReWeeks = 0;
    w.rs_ReMonths = 0;
    w.rs_ReDays = 0;
    w.rs_SRDay = 0;
    w.rs_SRMonth = 0;
    w.rs_SRYear = 0;
    w.rs_SRLongday = 0;
    w.rs_ActivationDay = 0;
    w.rs_REDayOfMonth = 0;

    bool everyNWeeks = false;
    const int exactBox = firstTicked(ExactToday, ExactSunday);
    if (state.ticked[EveryDay]) {
        w.rs_DateType_Used = 0;
        w.rs_REveryDay = -1;
    } else if (firstTicked(FirstWeekDay, LastWeekDay) != -1) {
        std::array<quint8, 8> flags{};
        for (int d = FirstWeekDay; d <= LastWeekDay; ++d)
            flags[size_t(d - 1)] = state.ticked[size_t(d)] ? 1 : 0;
        w.Set_Rs_Rdays(flags);
        w.rs_DateType_Used = 1;
        if (state.ticked[Weeks]) {
            const auto n = boxNumber(state.Text1, 1, 99);
            if (!n)
                return refuse(refusal, QStringLiteral("Invalid Every X weeks value"), 0);
            w.rs_ReWeeks = static_cast<qint16>(*n);
            everyNWeeks = true;
        }
    } else if (state.ticked[EveryXDays]) {
        w.rs_DateType_Used = 2;
        const auto n = boxNumber(state.Text3, 1, MaxEveryXDays);
        if (!n)
            return refuse(refusal, QStringLiteral("Invalid Every X days value"), 2);
        w.rs_ReDays = static_cast<qint16>(*n);
    } else if (state.ticked[DayOfMonth]) {
        w.rs_DateType_Used = 4;
        const auto n = digitNumber(state.Text2, 1, 31);
        if (!n)
            return refuse(refusal, QStringLiteral("Invalid Every X days value"), 1);
        w.rs_REDayOfMonth = *n;
    } else if (exactBox != -1) {
        w.rs_DateType_Used = 3;
        qint32 day = -1;
        if (exactBox == ExactOn) {
            qint32 d = 0, m = 0;
            bool yearless = false;
            day = typedDay(state.Text4[0], true, currentYear(), &d, &m, &yearless);
            if (day == -1)
                return refuse(refusal,
                              QStringLiteral("Invalid (Days setup) Exact date: ") + kCrLf + state.Text4[0],
                              ExactDateFrame);
            // A yearless date is stored with year 0, while rs_SRLongday gets its day in the
            // current year, because LoadDateSetup takes a nonzero value there as the sign that a
            // date is set. The -2 skips the block below, which would store the year.
            if (yearless) {
                w.rs_SRDay = static_cast<quint8>(d);
                w.rs_SRMonth = static_cast<quint8>(m);
                w.rs_SRYear = 0;
                w.rs_SRLongday = day;
                day = -2; // done
            }
        } else {
            day = exactBoxDay(exactBox);
            if (day == -1)
                return refuse(refusal, QStringLiteral("Selected (Days setup->Exact date) day is invalid"), 4);
        }
        if (day >= 0) {
            const CalendarDate date = dateOfDay(day);
            w.rs_SRDay = static_cast<quint8>(date.day);
            w.rs_SRMonth = static_cast<quint8>(date.month);
            w.rs_SRYear = static_cast<qint16>(date.year);
            w.rs_SRLongday = day;
        }
    } else {
        // With nothing ticked, or the weeks box without a weekday, the reminder runs every day.
        w.rs_DateType_Used = 0;
        w.rs_REveryDay = -1;
    }

    const qint32 start = GetStartDay(refusal);
    if (start == StartDayError)
        return false;
    w.rs_ActivationDay = start;
    const qint32 todayNumber = TimeRoutines::GetTodayDayNumber();
    // An unchanged start day keeps the progress of the repeats, so saving again does not restart
    // the count of weeks; the week is only filled in when it was still 0. A new start day begins
    // the count afresh from that day, or from today when there is none.
    if (start == oldStart) {
        if (everyNWeeks && w.rs_wDaysArray_LWeek == 0)
            w.rs_wDaysArray_LWeek = TimeRoutines::DayNumberToWeek(todayNumber);
    } else {
        const qint32 from = start == 0 ? todayNumber : start;
        const CalendarDate date = dateOfDay(from);
        w.rs_FirstRunDate = from;
        w.rs_wDaysArray_LWeek = TimeRoutines::DayNumberToWeek(from);
        // Months are counted through from the year 2000: March 2025 gives 12 * 25 + 3 = 303.
        w.rs_wDaysArray_LMonth = 12 * (date.year - 2000) + date.month;
    }
    return true;
}

bool DateSetupPage::SaveDateSetup(ReminderClass& target, PageRefusal* refusal) const
{
    // The copy keeps `target` untouched when the page is refused.
    ReminderClass work = target;
    if (!buildDateSetup(work, refusal))
        return false;
    copyDateFields(work, target);
    return true;
}

// Must list every field buildDateSetup writes; one left out here would be changed in the copy and
// then lost on saving.
void DateSetupPage::copyDateFields(const ReminderClass& from, ReminderClass& to)
{
    std::array<quint8, 8> flags{};
    from.Get_Rs_Rdays(flags);
    to.Set_Rs_Rdays(flags);
    to.rs_REveryDay = from.rs_REveryDay;
    to.rs_ReWeeks = from.rs_ReWeeks;
    to.rs_ReMonths = from.rs_ReMonths;
    to.rs_ReDays = from.rs_ReDays;
    to.rs_REDayOfMonth = from.rs_REDayOfMonth;
    to.rs_SRDay = from.rs_SRDay;
    to.rs_SRMonth = from.rs_SRMonth;
    to.rs_SRYear = from.rs_SRYear;
    to.rs_SRLongday = from.rs_SRLongday;
    to.rs_DateType_Used = from.rs_DateType_Used;
    to.rs_ActivationDay = from.rs_ActivationDay;
    to.rs_FirstRunDate = from.rs_FirstRunDate;
    to.rs_wDaysArray_LWeek = from.rs_wDaysArray_LWeek;
    to.rs_wDaysArray_LMonth = from.rs_wDaysArray_LMonth;
}

// An `n` of -1 means there is no next run. The date appears in label27 for week days (type 1) and
// in label36 for every N days (type 2); the label that does not apply shows "--".
NextRunView DateSetupPage::nextRunView(qint32 n, qint32 dateType)
{
    NextRunView v;
    v.nextRun = n;
    v.cardText = n == -1
                     ? QStringLiteral("( )")
                     : QStringLiteral("(") + TimeRoutines::DayNumberToFriendlyText(n) + QStringLiteral(")");
    v.cardColor = n != -1 && n == TimeRoutines::GetTodayDayNumber() ? 0xFF0000u : 0x000000u;
    const QString t = n == -1 ? QStringLiteral("--") : TimeRoutines::DayNumberToDateText(n);
    const QString none = QStringLiteral("Next run on: --");
    v.label27 = dateType == 1 ? QStringLiteral("Next run on: ") + t : none;
    v.label36 = dateType == 2 ? QStringLiteral("Next run on: ") + t : none;
    v.dateType = dateType;
    return v;
}

NextRunView DateSetupPage::UpdateNextRunView(const ReminderClass& selected) const
{
    // The scratch reminder gets the start day and the progress fields of the selected one, since
    // buildDateSetup decides from them whether the count goes on or restarts. The preview thus
    // matches what saving would give, without touching the selected reminder.
    ReminderClass scratch;
    scratch.rs_ActivationDay = selected.rs_ActivationDay;
    scratch.rs_FirstRunDate = selected.rs_FirstRunDate;
    scratch.rs_wDaysArray_LMonth = selected.rs_wDaysArray_LMonth;
    scratch.rs_wDaysArray_LWeek = selected.rs_wDaysArray_LWeek;
    PageRefusal refusal;
    if (buildDateSetup(scratch, &refusal))
        return nextRunView(scratch.GetNext_RunDate(), scratch.rs_DateType_Used);
    // The date type is set ahead of each check that can refuse, so it is right even after a failed
    // build.
    return nextRunView(-1, scratch.rs_DateType_Used);
}

std::optional<QRect> DateSetupPage::HighlightDateType(qint32 DateType)
{
    // Indexed by rs_DateType_Used, not by position on the page, which is why day of the month (4)
    // comes last.
    static const std::array<QRect, 5> frames = {
        QRect(12, 28, 337, 21),   // Shape5, every day
        QRect(12, 56, 337, 141),  // Shape7, week days
        QRect(12, 228, 337, 21),  // Shape14, every N days
        QRect(12, 256, 337, 157), // Shape8, exact date
        QRect(12, 202, 337, 21),  // Shape32, day of the month
    };
    if (DateType < 0 || DateType > 4)
        return std::nullopt;
    // Widened by 3 pixels on each side: the first frame becomes left 9, top 25, width 343, height
    // 27.
    return frames[size_t(DateType)].adjusted(-3, -3, 3, 3);
}
