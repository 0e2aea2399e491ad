#pragma once

#include "engine/InlineList.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

// One time condition of a reminder. A StartMinute of -1 starts with the program (at the first
// check of the day); an EveryXMinutes of 0 means once. Flags are -1 for true, 0 for false.
struct HourSetupEntry
{
    qint16 Enabled = 0;
    qint16 StartMinute = 0;
    qint16 EndMinute = 0;
    qint16 EveryXMinutes = 0;

    friend bool operator==(const HourSetupEntry&, const HourSetupEntry&) = default;
};

// One of the four action buttons of a reminder.
struct FunctionSlot
{
    qint16 Enabled = 0;
    quint8 Function_Type = 0; // 0 none, 1 open a web page, 2 open a file
    QString Function_Path;
    quint8 Window_Mode = 0; // 0 normal, 1 minimised, 2 maximised
    QString Title;

    friend bool operator==(const FunctionSlot&, const FunctionSlot&) = default;
};

// One reading of the clock in the units the scheduling engine works with. A check reads the
// clock once and hands the same moment to the date rule and the hour setups, so a check that
// straddles midnight cannot test one day's rule and fire on the next day's minute.
struct EngineMoment
{
    qint32 serial = 0;     // today's DateSerial
    qint32 day = 0;        // today's DayNumber
    qint32 minute = 0;     // the current MinuteOfDay
    qint32 dayOfMonth = 0; // today's calendar day, month and year
    qint32 month = 0;
    qint32 year = 0;

    static EngineMoment fromDateTime(const QDateTime& localTime);
    static EngineMoment fromWallTime(const platform::WallTime& localTime);
    // Reads platform::services().clock once.
    static EngineMoment now();
};

// What the date rules ask of the calendar on the day of one moment, worked out once for a whole
// pass of the reminder check instead of once for each reminder: the week and its day, the month's
// length and, when a table is given, which day-and-month pairs of the clock's year are today.
class CheckDay
{
public:
    // [month 0..12][day 0..31]: DayNumberFromDate(day, month, year) is today.
    using YearlyTable = std::array<std::array<bool, 32>, 13>;

    explicit CheckDay(const EngineMoment& now, const YearlyTable* yearly = nullptr);
    // Fills `table` for the day of `now`.
    static void fillYearlyTable(const EngineMoment& now, YearlyTable& table);

    const EngineMoment& now() const { return m_now; }
    qint32 week() const { return m_week; }
    qint32 weekDay() const { return m_weekDay; } // 0 Monday .. 6 Sunday
    qint32 daysInMonth() const { return m_daysInMonth; }
    // True when the yearly date `day` of `month` falls on today in the clock's year.
    bool yearlyDateIsToday(quint8 day, quint8 month) const;

private:
    EngineMoment m_now;
    qint32 m_week = 0;
    qint32 m_weekDay = 0;
    qint32 m_daysInMonth = 0;
    const YearlyTable* m_yearly = nullptr;
};

// One reminder: what it says, how it is shown, its date rule, its hour setups, its action
// buttons and the scheduling engine's state for the current day. The editors write the public
// fields directly; the table of reminders owns the objects.
class alignas(64) ReminderClass
{
    // One place of the hour-setup list with the engine's state for it today, side by side so the
    // reminder check reads one small block per reminder.
    struct HourSetupPlace
    {
        HourSetupEntry Setup;
        qint32 NextDue = 0;
        bool Done = false;

        friend bool operator==(const HourSetupPlace&, const HourSetupPlace&) = default;
    };

public:
    ReminderClass() = default;

    // Flags are -1 for true and 0 for false; days are DayNumbers.
    //
    // The fields are ordered by what the once-a-second check reads, and the object starts on a
    // cache line. The first line holds all that the date rules read and write, so a reminder
    // that does not run today costs the check that line only. The second line holds the hour
    // setups with the engine's state for them, up to three setups, read on run days. Then comes
    // what the check never reads.
    qint16 rs_Enabled = 0;
    quint8 rs_DateType_Used = 0; // 0 every day, 1 week days, 2 every N days, 3 exact/yearly, 4 day of month
    quint8 rs_SRDay = 0;
    qint16 rs_REveryDay = 0;
    quint8 rs_SRMonth = 0;
    quint8 rs_Reminder_Type = 0; // 0 toolbar line, 1 window beside the toolbar, 2 centred window
    qint32 rs_DisabledForToday = 0;
    qint32 rs_ActivationDay = 0;
    qint16 rs_ReWeeks = 0;
    qint16 rs_ReDays = 0;
    qint16 rs_SRYear = 0;
    qint16 rs_Minimize_Apps = 0;
    qint32 rs_wDaysArray_LWeek = 0;
    qint32 rs_wDaysArray_LMonth = 0;
    qint32 rs_FirstRunDate = 0;
    qint32 rs_SRLongday = 0;
    qint32 rs_REDayOfMonth = 0;

private:
    std::array<quint8, 8> WeekDayFlags{};

public:
    qint32 rs_LastExecutedDate = -1;
    // Index of the last hour setup; -1 when there is none. Writing -1 empties the list and keeps
    // its room and the engine's state, so a list rebuilt entry by entry does not fire again.
    qint32 HourSetupList_Size = -1;

private:
    // The day the engine's state in HourSetupPlaces belongs to.
    qint32 EngineStateDay = 0;
    // Most reminders have one to three hour setups: they are kept inside the object, on the line
    // after what the check reads before them, so the check finds them without a further block.
    InlineList<HourSetupPlace, 3> HourSetupPlaces;
    // The room of the hour-setup list (how far GetHourSetup and SetHourSetup reach). Only the
    // first HourSetupPlaces.size() places are stored; those after them are empty.
    qint32 HourSetupRoom = InitialHourSetupRoom;

public:
    qint32 rs_ID = 0;
    qint32 rs_ID2 = 0;
    qint16 rs_ReMonths = 0;
    qint16 rs_PlaySound = 0;
    qint32 rs_DayCreated = 0;
    qint32 rs_SFReserved3 = 0;
    QString rs_Title;
    QString rs_Text;
    QString rs_SoundPath;
    QString rs_Category;
    QString rs_Icon;

    // Scheduling. Each overload without a moment reads the clock once and calls the other.

    // The first day, today included, on which the reminder check would run the reminder by its
    // start date and date rule (not looking at enabled, "Disable for today" or the hour setups);
    // -1 when there is none. Writes nothing and reads only the rule fields, the start date and
    // the anchors, so the editors may ask a scratch reminder.
    qint32 GetNext_RunDate() const;
    qint32 GetNext_RunDate(const EngineMoment& now) const;
    // Asked once a second by the reminder check: true when the reminder is due now, which the
    // caller delivers once. Tests the date rule and, on run days only, the hour setups.
    bool Engine_CheckRunReminder();
    bool Engine_CheckRunReminder(const EngineMoment& now);
    // The same with the calendar of the moment's day worked out already.
    bool Engine_CheckRunReminder(const CheckDay& day);
    // For the reminder check, a few reminders ahead of the one it asks, in three steps: start
    // fetching into the processor's cache the line the date rules read, then the line of the hour
    // setups' state, then, for several setups (found through that line), the stored setups.
    // Changes nothing.
    void prefetchForCheck() const { __builtin_prefetch(this); }
    void prefetchTimeStateForCheck() const
    {
        __builtin_prefetch(reinterpret_cast<const char*>(this) + CheckedLineBytes);
    }
    void prefetchHourSetupsForCheck() const
    {
        // A few setups lie in the object already.
        if (!HourSetupPlaces.inside())
            __builtin_prefetch(HourSetupPlaces.data());
    }
    // True when an enabled hour setup fires at this check; keeps the day's state and writes
    // rs_LastExecutedDate on firing. The state starts afresh on the first check of another day.
    bool Engine_CheckTime();
    bool Engine_CheckTime(const EngineMoment& now);
    // For the missed list at start-up: true, once a day, when the time of an enabled setup has
    // passed today without a delivery; then marks today in rs_LastExecutedDate.
    bool Check_ReminderWasMissedToday();
    bool Check_ReminderWasMissedToday(const EngineMoment& now);
    // The stored fields that the engine's questions below write (and GetPrevious_RunDate), so a
    // caller can tell whether one of them wrote any.
    std::array<qint32, 5> engineWrittenFields() const
    {
        return {rs_DisabledForToday, rs_wDaysArray_LWeek, rs_wDaysArray_LMonth, rs_FirstRunDate,
                rs_LastExecutedDate};
    }
    // True when today is a run day. Clears a "Disable for today" of another day and writes the
    // every-N-days anchor and, on week-rule run days, the week anchors.
    bool Engine_CheckDate();
    bool Engine_CheckDate(const EngineMoment& now);
    bool Engine_CheckDate(const CheckDay& day);
    // For the missed list: the last run day before today, not before the start date; -1 when
    // there is none. Anchors the every-N-days grid like Engine_CheckDate.
    qint32 GetPrevious_RunDate();
    qint32 GetPrevious_RunDate(const EngineMoment& now);

    // Fills a new reminder with the defaults an editor starts from.
    void SetDefaultValues();
    // Action slots 0..3; other indexes are ignored (a read gives an empty slot).
    void SetFuncion(qint32 Index, qint16 Enabled, quint8 Function_Type, const QString& Function_Path,
                    const QString& Title, qint32 Window_Mode);
    void GetFuncion(qint32 Index, qint16& Enabled, quint8& Function_Type, QString& Function_Path,
                    QString& Title, qint32& Window_Mode) const;
    // The same slot as one value, and written back whole.
    FunctionSlot functionSlot(qint32 Index) const;
    void setFunctionSlot(qint32 Index, const FunctionSlot& slot);
    void AddNewHourSetup(qint16 Enabled, qint16 StartMinute, qint16 EndMinute, qint16 EveryXMinutes);
    // Read and write any place of the list's room, also beyond HourSetupList_Size; an index
    // outside the room reads zeros and writes nothing.
    void GetHourSetup(qint32 Index, qint16& Enabled, qint16& StartMinute, qint16& EndMinute,
                      qint16& EveryXMinutes) const;
    // The later setups move down, with their state for today; an index outside the list does nothing.
    void DeleteHourSetup(qint32 Index);
    // A fresh list with room for 21; the state for today stays, as when -1 is written to the size.
    void ClearAllHourSetup();
    void SetHourSetup(qint32 Index, qint16 Enabled, qint16 StartMinute, qint16 EndMinute,
                      qint16 EveryXMinutes);
    // The eight week-day flag bytes, 0 Monday .. 6 Sunday; byte 7 is carried along.
    void Set_Rs_Rdays(const std::array<quint8, 8>& new_Array);
    void Get_Rs_Rdays(std::array<quint8, 8>& new_Array) const;

    // For the record reader: replaces the hour setups with `entries` in a list with room for
    // `capacity` entries (at least as many as given) and starts the engine's state afresh.
    void replaceHourSetups(const std::vector<HourSetupEntry>& entries, qint32 capacity);
    // The same with `count` empty entries (filled by SetHourSetup), stored in exactly `count`
    // places: the rest of the room is held only as a number until it is written.
    void resetHourSetups(qint32 count, qint32 capacity);
    // For the record reader: the four action slots as read, taken over whole (those after the
    // last one that is not empty take no room).
    void replaceFunctionSlots(std::array<FunctionSlot, 4>& actions);
    // Room of the hour-setup list.
    qint32 hourSetupCapacity() const { return HourSetupRoom; }
    // The DateSerial of the day the engine's state belongs to; 0 before the first check.
    qint32 engineStateDay() const { return EngineStateDay; }

private:
    static constexpr qint32 InitialHourSetupRoom = 21;
    static constexpr qint32 HourSetupGrowth = 20;
    // The length of a cache line: the second one of the object holds the hour setups' state.
    static constexpr int CheckedLineBytes = 64;

    // The date rule alone on the day, with an unset every-N-days anchor taken as the date check
    // sets it. Writes nothing.
    bool dateRuleHolds(const CheckDay& day) const;

    // The last index in use, clamped to the list's room.
    qint32 lastHourSetupIndex() const;
    // The same among the stored places (those beyond are empty), which the check reads.
    qint32 lastStoredHourSetupIndex() const;

    // The place at Index of the room; a place of the room beyond the stored ones is empty.
    HourSetupPlace hourSetupPlace(qint32 Index) const;
    // Writes a place of the room, storing places up to it only when the value is not empty.
    void setHourSetupPlace(qint32 Index, const HourSetupPlace& place);

    static constexpr qint32 FunctionSlotCount = 4;
    // The action slots up to the last one that is not empty; those after it are empty. Most
    // reminders use one slot or none, so the others take no room.
    std::vector<FunctionSlot> FunctionSlots;

    // Pins the two cache lines the check reads (below).
    struct Layout;
    // True when the field at `offset` of `size` bytes lies wholly in cache line `line`.
    static constexpr bool fieldInLine(std::size_t offset, std::size_t size, std::size_t line)
    {
        return offset >= line * CheckedLineBytes && offset + size <= (line + 1) * CheckedLineBytes;
    }
};

// The once-a-second check relies on this layout: the object starts on a cache line, everything
// the date rules read and write lies in the first line, and the hour setups with the engine's
// state for them fill the second. A field added or moved so that it breaks this stops the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored                                                                               \
    "-Winvalid-offsetof" // the class is not standard-layout; g++ lays it out in order
struct ReminderClass::Layout
{
    static constexpr std::size_t kLine = CheckedLineBytes;

    static_assert(alignof(ReminderClass) == kLine);

    // The first line: what the date rules read and write, with the hour-setup size and day.
    static_assert(offsetof(ReminderClass, rs_Enabled) == 0);
    static_assert(fieldInLine(offsetof(ReminderClass, rs_Enabled), sizeof(rs_Enabled), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_DateType_Used), sizeof(rs_DateType_Used), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_SRDay), sizeof(rs_SRDay), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_REveryDay), sizeof(rs_REveryDay), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_SRMonth), sizeof(rs_SRMonth), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_Reminder_Type), sizeof(rs_Reminder_Type), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_DisabledForToday), sizeof(rs_DisabledForToday), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_ActivationDay), sizeof(rs_ActivationDay), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_ReWeeks), sizeof(rs_ReWeeks), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_ReDays), sizeof(rs_ReDays), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_SRYear), sizeof(rs_SRYear), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_Minimize_Apps), sizeof(rs_Minimize_Apps), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_wDaysArray_LWeek), sizeof(rs_wDaysArray_LWeek), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_wDaysArray_LMonth), sizeof(rs_wDaysArray_LMonth),
                              0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_FirstRunDate), sizeof(rs_FirstRunDate), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_SRLongday), sizeof(rs_SRLongday), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_REDayOfMonth), sizeof(rs_REDayOfMonth), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, WeekDayFlags), sizeof(WeekDayFlags), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, rs_LastExecutedDate), sizeof(rs_LastExecutedDate), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, HourSetupList_Size), sizeof(HourSetupList_Size), 0));
    static_assert(fieldInLine(offsetof(ReminderClass, EngineStateDay), sizeof(EngineStateDay), 0));

    // The second line: the hour setups, up to three inside the object, with their state.
    static_assert(offsetof(ReminderClass, HourSetupPlaces) == kLine);
    static_assert(sizeof(HourSetupPlaces) == kLine);
    static_assert(sizeof(HourSetupPlace) * 3 <= kLine);
};
#pragma GCC diagnostic pop
