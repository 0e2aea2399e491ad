/*
 * Builds one reminder in two independent forms from the same RecordValues: recordBytes lays it out
 * as stored bytes, while reminderFrom fills a ReminderClass through its public interface. A test
 * can load the bytes and check the outcome against an object with expectSameReminder. fileBytes
 * puts a file header in front of finished records. Numbers are stored little-endian without
 * padding and texts carry a length prefix, so the order and width of the calls in recordBytes are
 * the format itself.
 */
#pragma once

#include "engine/ReminderClass.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace recordtest {

// Builds file bytes by hand, field by field, independently of the program's writer.
class Bytes
{
public:
    // Adds no length and no terminator, which suits tags and versions of a fixed width. Returning
    // the object lets a record be written as one chain in stored order.
    Bytes& raw(const QByteArray& b)
    {
        m_data += b;
        return *this;
    }
    Bytes& u8(quint8 v)
    {
        m_data += char(v);
        return *this;
    }
    Bytes& i16(qint16 v)
    {
        // The byte order is fixed here, so the result is the same on any host: -3 is stored as FD
        // FF.
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
        return *this;
    }
    Bytes& i32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    // Length-prefixed texts; the bytes are given as they are stored.
    Bytes& text32(const QByteArray& bytes) { return i32(qint32(bytes.size())).raw(bytes); }
    // The prefix counts bytes, not characters, and is a signed 16-bit number, so a text given here
    // must stay within 32767 bytes.
    Bytes& text16(const QByteArray& bytes) { return i16(qint16(bytes.size())).raw(bytes); }

    const QByteArray& data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

// The members stand in stored order, and the brace lists in RecordValues::actions rely on that
// order.
struct SlotValues
{
    qint16 enabled = 0;
    quint8 type = 0;
    QByteArray path;
    quint8 windowMode = 0;
    QByteArray title;
};

// Every stored field of a record, in the form the file holds it.
struct RecordValues
{
    // Has to be three bytes long, since the offsets of the fields after it count on that; it also
    // decides where recordBytes stops.
    QByteArray version = "003";
    qint16 enabled = -1;
    qint32 id = 7;
    qint32 id2 = -123456789;
    quint8 reminderType = 2;
    qint16 minimizeApps = -1;
    quint8 dateType = 3;
    qint32 disabledForToday = 9001;
    qint16 everyDay = 0;
    // Values such as 255 and 5 show whether the bytes are kept as they are; a reader that reduced
    // them to 0 or 1 would fail the comparison.
    std::array<quint8, 8> weekDays{1, 0, 255, 0, 1, 0, 1, 5};
    QByteArray title = "Dentist";
    // The line break is stored as two bytes and counts in the length, so the prefix is 4 + 2 + 9 =
    // 15.
    QByteArray text = "Call\r\nbefore 10";
    qint16 reWeeks = 2;
    qint16 reMonths = -3;
    qint16 reDays = 14;
    qint32 firstRunDate = 8800;
    quint8 srDay = 29;
    quint8 srMonth = 2;
    qint16 srYear = 2028;
    qint32 srLongday = 10287;
    qint32 activationDay = 8790;
    qint32 lMonth = 12 * 24 + 5;
    qint32 lWeek = 1257;
    qint16 playSound = -1;
    QByteArray soundPath = "/home/u/sounds/ding.wav";
    std::array<SlotValues, 4> actions{{
        {-1, 1, "https://www.example.org/mail", 2, "Mail"},
        {0, 2, "/usr/bin/true", 1, "Run"},
        {0, 0, "", 0, ""},
        {-1, 1, "x", 0, "Last one"},
    }};
    std::vector<HourSetupEntry> setups{{-1, 540, 1020, 30}, {0, -1, 0, 0}};
    // "002" and later
    QByteArray category = "Work";
    QByteArray icon = "Write";
    // "003"
    qint32 lastExecuted = 8999;
    qint32 dayOfMonth = 31;
    qint32 dayCreated = 8700;
    qint32 reserved3 = 77;
};

// The record laid out as the format table gives it; a "001" record ends after the hour setups
// and a "002" record after the icon. `setupCount` overrides the stored HourSetupList_Size.
inline QByteArray recordBytes(const RecordValues& v)
{
    Bytes b;
    b.raw("rObj").raw(v.version);
    b.i16(v.enabled).i32(v.id).i32(v.id2).u8(v.reminderType).i16(v.minimizeApps).u8(v.dateType);
    b.i32(v.disabledForToday).i16(v.everyDay);
    for (quint8 d : v.weekDays)
        b.u8(d);
    // The fields before this take 35 bytes: 7 for tag and version, 20 for the numbers and 8 for
    // the day flags. The title's length therefore stands at offset 35, where the damage tests for
    // large files overwrite it; a change above moves it.
    b.text32(v.title).text32(v.text);
    b.i16(v.reWeeks).i16(v.reMonths).i16(v.reDays).i32(v.firstRunDate).u8(v.srDay).u8(v.srMonth);
    b.i16(v.srYear).i32(v.srLongday).i32(v.activationDay).i32(v.lMonth).i32(v.lWeek).i16(v.playSound);
    b.text32(v.soundPath);
    for (const SlotValues& s : v.actions)
        b.i16(s.enabled).u8(s.type).text16(s.path).u8(s.windowMode).text16(s.title);
    // The file holds the index of the last setup, not the count: two setups store 1 and an empty
    // list stores -1.
    b.i32(qint32(v.setups.size()) - 1);
    for (const HourSetupEntry& e : v.setups)
        b.i16(e.Enabled).i16(e.StartMinute).i16(e.EndMinute).i16(e.EveryXMinutes);
    if (v.version == "001")
        return b.data();
    b.text32(v.category).text32(v.icon);
    if (v.version == "002")
        return b.data();
    b.i32(v.lastExecuted).i32(v.dayOfMonth).i32(v.dayCreated).i32(v.reserved3);
    return b.data();
}

// A reminders file around `records`: tag, file version, count.
inline QByteArray fileBytes(const QList<QByteArray>& records, std::optional<qint32> count = std::nullopt,
                            QByteArray version = "001")
{
    Bytes b;
    // The header is 9 + 3 + 4 = 16 bytes, with the count at offset 12 and the first record at 16.
    // Passing `count` lets a test store a number that disagrees with the records that follow.
    b.raw("RSaveFile").raw(version).i32(count.value_or(qint32(records.size())));
    for (const QByteArray& r : records)
        b.raw(r);
    return b.data();
}

// Every public field, the week-day flags, the action slots and the hour setups of two reminders
// are the same.
inline void expectSameReminder(const ReminderClass& a, const ReminderClass& b)
{
    // EXPECT rather than ASSERT, so that one run reports each field that differs.
    EXPECT_EQ(a.rs_Enabled, b.rs_Enabled);
    EXPECT_EQ(a.rs_ID, b.rs_ID);
    EXPECT_EQ(a.rs_ID2, b.rs_ID2);
    EXPECT_EQ(a.rs_Reminder_Type, b.rs_Reminder_Type);
    EXPECT_EQ(a.rs_Minimize_Apps, b.rs_Minimize_Apps);
    EXPECT_EQ(a.rs_DateType_Used, b.rs_DateType_Used);
    EXPECT_EQ(a.rs_DisabledForToday, b.rs_DisabledForToday);
    EXPECT_EQ(a.rs_REveryDay, b.rs_REveryDay);
    EXPECT_EQ(a.rs_Title, b.rs_Title);
    EXPECT_EQ(a.rs_Text, b.rs_Text);
    EXPECT_EQ(a.rs_ReWeeks, b.rs_ReWeeks);
    EXPECT_EQ(a.rs_ReMonths, b.rs_ReMonths);
    EXPECT_EQ(a.rs_ReDays, b.rs_ReDays);
    EXPECT_EQ(a.rs_FirstRunDate, b.rs_FirstRunDate);
    EXPECT_EQ(a.rs_SRDay, b.rs_SRDay);
    EXPECT_EQ(a.rs_SRMonth, b.rs_SRMonth);
    EXPECT_EQ(a.rs_SRYear, b.rs_SRYear);
    EXPECT_EQ(a.rs_SRLongday, b.rs_SRLongday);
    EXPECT_EQ(a.rs_ActivationDay, b.rs_ActivationDay);
    EXPECT_EQ(a.rs_wDaysArray_LMonth, b.rs_wDaysArray_LMonth);
    EXPECT_EQ(a.rs_wDaysArray_LWeek, b.rs_wDaysArray_LWeek);
    EXPECT_EQ(a.rs_PlaySound, b.rs_PlaySound);
    EXPECT_EQ(a.rs_SoundPath, b.rs_SoundPath);
    EXPECT_EQ(a.rs_Category, b.rs_Category);
    EXPECT_EQ(a.rs_Icon, b.rs_Icon);
    EXPECT_EQ(a.rs_LastExecutedDate, b.rs_LastExecutedDate);
    EXPECT_EQ(a.rs_REDayOfMonth, b.rs_REDayOfMonth);
    EXPECT_EQ(a.rs_DayCreated, b.rs_DayCreated);
    EXPECT_EQ(a.rs_SFReserved3, b.rs_SFReserved3);
    EXPECT_EQ(a.HourSetupList_Size, b.HourSetupList_Size);
    std::array<quint8, 8> da{}, db{};
    a.Get_Rs_Rdays(da);
    b.Get_Rs_Rdays(db);
    EXPECT_EQ(da, db);
    for (qint32 i = 0; i < 4; ++i) {
        FunctionSlot sa, sb;
        // The window mode comes back through a separate 32-bit output, so the Window_Mode members
        // of sa and sb are never filled and need this comparison of their own.
        qint32 wa = 0, wb = 0;
        a.GetFuncion(i, sa.Enabled, sa.Function_Type, sa.Function_Path, sa.Title, wa);
        b.GetFuncion(i, sb.Enabled, sb.Function_Type, sb.Function_Path, sb.Title, wb);
        EXPECT_EQ(sa, sb) << "action slot " << i;
        EXPECT_EQ(wa, wb) << "action slot " << i;
    }
    // Stops at the end of the shorter list, as a difference in length has already been reported
    // above.
    for (qint32 i = 0; i <= a.HourSetupList_Size && i <= b.HourSetupList_Size; ++i) {
        HourSetupEntry ea, eb;
        a.GetHourSetup(i, ea.Enabled, ea.StartMinute, ea.EndMinute, ea.EveryXMinutes);
        b.GetHourSetup(i, eb.Enabled, eb.StartMinute, eb.EndMinute, eb.EveryXMinutes);
        EXPECT_EQ(ea, eb) << "hour setup " << i;
    }
}

// A reminder holding `v`'s values, made through the object's own interface.
inline ReminderClass reminderFrom(const RecordValues& v)
{
    ReminderClass r;
    r.rs_Enabled = v.enabled;
    r.rs_ID = v.id;
    r.rs_ID2 = v.id2;
    r.rs_Reminder_Type = v.reminderType;
    r.rs_Minimize_Apps = v.minimizeApps;
    r.rs_DateType_Used = v.dateType;
    r.rs_DisabledForToday = v.disabledForToday;
    r.rs_REveryDay = v.everyDay;
    r.Set_Rs_Rdays(v.weekDays);
    // The bytes are read as UTF-8. Invalid sequences would turn into replacement characters and no
    // longer match what recordBytes writes.
    r.rs_Title = QString::fromUtf8(v.title);
    r.rs_Text = QString::fromUtf8(v.text);
    r.rs_ReWeeks = v.reWeeks;
    r.rs_ReMonths = v.reMonths;
    r.rs_ReDays = v.reDays;
    r.rs_FirstRunDate = v.firstRunDate;
    r.rs_SRDay = v.srDay;
    r.rs_SRMonth = v.srMonth;
    r.rs_SRYear = v.srYear;
    r.rs_SRLongday = v.srLongday;
    r.rs_ActivationDay = v.activationDay;
    r.rs_wDaysArray_LMonth = v.lMonth;
    r.rs_wDaysArray_LWeek = v.lWeek;
    r.rs_PlaySound = v.playSound;
    r.rs_SoundPath = QString::fromUtf8(v.soundPath);
    for (qint32 i = 0; i < 4; ++i) {
        const SlotValues& s = v.actions[size_t(i)];
        // The setter takes the title before the window mode, the reverse of their order in
        // SlotValues and in the file.
        r.SetFuncion(i, s.enabled, s.type, QString::fromUtf8(s.path), QString::fromUtf8(s.title),
                     s.windowMode);
    }
    // Each call appends to the fresh object's empty list, so two entries leave HourSetupList_Size
    // at 1, the same number recordBytes stores.
    for (const HourSetupEntry& e : v.setups)
        r.AddNewHourSetup(e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    // These last six fields are set whatever the version says, whereas recordBytes leaves them all
    // out of a "001" record and the final four out of a "002" one. The two forms carry the same
    // values only for "003".
    r.rs_Category = QString::fromUtf8(v.category);
    r.rs_Icon = QString::fromUtf8(v.icon);
    r.rs_LastExecutedDate = v.lastExecuted;
    r.rs_REDayOfMonth = v.dayOfMonth;
    r.rs_DayCreated = v.dayCreated;
    r.rs_SFReserved3 = v.reserved3;
    return r;
}

} // namespace recordtest
