#include "engine/ReminderClass.h"

#include "platform/Services.h"

#include <algorithm>

namespace {
// Julian day of 30 December 1899, day 0 of the system calendar's DateSerial.
constexpr qint64 DateSerialJulianBase = 2415019;
} // namespace

EngineMoment EngineMoment::fromDateTime(const QDateTime& localTime)
{
    EngineMoment m;
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    m.serial = static_cast<qint32>(date.toJulianDay() - DateSerialJulianBase);
    m.day = m.serial - 36525;
    m.minute = time.hour() * 60 + time.minute();
    m.dayOfMonth = date.day();
    m.month = date.month();
    m.year = date.year();
    return m;
}

EngineMoment EngineMoment::now()
{
    return fromDateTime(platform::services().clock->now());
}

ReminderClass::ReminderClass()
{
    resizeHourSetups(InitialHourSetupRoom);
}

qint32 ReminderClass::GetNext_RunDate() const
{
    return GetNext_RunDate(EngineMoment::now());
}

qint32 ReminderClass::GetNext_RunDate(const EngineMoment&) const
{
    return -1;
}

bool ReminderClass::Engine_CheckRunReminder()
{
    return Engine_CheckRunReminder(EngineMoment::now());
}

bool ReminderClass::Engine_CheckRunReminder(const EngineMoment& now)
{
    if (!Engine_CheckDate(now))
        return false;
    return Engine_CheckTime(now);
}

bool ReminderClass::Engine_CheckTime()
{
    return Engine_CheckTime(EngineMoment::now());
}

bool ReminderClass::Engine_CheckTime(const EngineMoment&)
{
    return false;
}

bool ReminderClass::Check_ReminderWasMissedToday()
{
    return Check_ReminderWasMissedToday(EngineMoment::now());
}

bool ReminderClass::Check_ReminderWasMissedToday(const EngineMoment&)
{
    return false;
}

bool ReminderClass::Engine_CheckDate()
{
    return Engine_CheckDate(EngineMoment::now());
}

bool ReminderClass::Engine_CheckDate(const EngineMoment&)
{
    return false;
}

qint32 ReminderClass::GetPrevious_RunDate()
{
    return GetPrevious_RunDate(EngineMoment::now());
}

qint32 ReminderClass::GetPrevious_RunDate(const EngineMoment&)
{
    return -1;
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
    rs_DayCreated = EngineMoment::now().day;
    SetFuncion(0, 0, 1, QStringLiteral("https://mail.example.com/"), QStringLiteral("Check E-mail"), 0);
}

void ReminderClass::SetFuncion(qint32 Index, qint16 Enabled, quint8 Function_Type,
                               const QString& Function_Path, const QString& Title, qint32 Window_Mode)
{
    if (Index < 0 || Index >= static_cast<qint32>(FunctionSlots.size()))
        return;
    FunctionSlot& slot = FunctionSlots[static_cast<size_t>(Index)];
    slot.Enabled = Enabled;
    slot.Function_Type = Function_Type;
    slot.Function_Path = Function_Path;
    slot.Title = Title;
    slot.Window_Mode = static_cast<quint8>(Window_Mode);
}

void ReminderClass::GetFuncion(qint32 Index, qint16& Enabled, quint8& Function_Type, QString& Function_Path,
                               QString& Title, qint32& Window_Mode) const
{
    FunctionSlot slot;
    if (Index >= 0 && Index < static_cast<qint32>(FunctionSlots.size()))
        slot = FunctionSlots[static_cast<size_t>(Index)];
    Enabled = slot.Enabled;
    Function_Type = slot.Function_Type;
    Function_Path = slot.Function_Path;
    Title = slot.Title;
    Window_Mode = slot.Window_Mode;
}

void ReminderClass::AddNewHourSetup(qint16 Enabled, qint16 StartMinute, qint16 EndMinute,
                                    qint16 EveryXMinutes)
{
    HourSetupList_Size = lastHourSetupIndex();
    const qint32 index = HourSetupList_Size + 1;
    if (index >= hourSetupCapacity())
        resizeHourSetups(hourSetupCapacity() + HourSetupGrowth);
    HourSetupList[static_cast<size_t>(index)] =
        HourSetupEntry{Enabled, StartMinute, EndMinute, EveryXMinutes};
    HourSetupList_Size = index;
}

void ReminderClass::GetHourSetup(qint32 Index, qint16& Enabled, qint16& StartMinute, qint16& EndMinute,
                                 qint16& EveryXMinutes) const
{
    HourSetupEntry e;
    if (Index >= 0 && Index < hourSetupCapacity())
        e = HourSetupList[static_cast<size_t>(Index)];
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
    for (qint32 i = Index + 1; i <= last; ++i) {
        const auto to = static_cast<size_t>(i - 1);
        const auto from = static_cast<size_t>(i);
        HourSetupList[to] = HourSetupList[from];
        // The day's state moves with its setup, so the setups after a deleted one keep theirs.
        SetupDone[to] = SetupDone[from];
        SetupNextDue[to] = SetupNextDue[from];
    }
    HourSetupList_Size = last - 1;
}

void ReminderClass::ClearAllHourSetup()
{
    // A fresh list; the engine's state for the places that remain is kept, so a list that is
    // cleared and rebuilt does not deliver again what it already delivered today.
    HourSetupList.assign(static_cast<size_t>(InitialHourSetupRoom), HourSetupEntry{});
    SetupDone.resize(static_cast<size_t>(InitialHourSetupRoom), false);
    SetupNextDue.resize(static_cast<size_t>(InitialHourSetupRoom), 0);
    HourSetupList_Size = -1;
}

void ReminderClass::SetHourSetup(qint32 Index, qint16 Enabled, qint16 StartMinute, qint16 EndMinute,
                                 qint16 EveryXMinutes)
{
    if (Index < 0 || Index >= hourSetupCapacity())
        return;
    HourSetupList[static_cast<size_t>(Index)] =
        HourSetupEntry{Enabled, StartMinute, EndMinute, EveryXMinutes};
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
    const qint32 count = static_cast<qint32>(entries.size());
    const qint32 room = std::max({capacity, count, qint32(1)});
    HourSetupList.assign(static_cast<size_t>(room), HourSetupEntry{});
    std::copy(entries.begin(), entries.end(), HourSetupList.begin());
    SetupDone.assign(static_cast<size_t>(room), false);
    SetupNextDue.assign(static_cast<size_t>(room), 0);
    EngineStateDay = 0;
    HourSetupList_Size = count - 1;
}

qint32 ReminderClass::lastHourSetupIndex() const
{
    return std::clamp(HourSetupList_Size, qint32(-1), hourSetupCapacity() - 1);
}

void ReminderClass::resizeHourSetups(qint32 room)
{
    HourSetupList.resize(static_cast<size_t>(room), HourSetupEntry{});
    SetupDone.resize(static_cast<size_t>(room), false);
    SetupNextDue.resize(static_cast<size_t>(room), 0);
}
