#include "engine/ReminderRecord.h"

#include "platform/SafeFile.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using platform::BinaryReader;
using platform::BinaryWriter;

namespace ReminderRecord {

namespace {

constexpr qint64 kHourSetupBytes = 8;
// The hour-setup list read from a record has room for this many entries beyond the last one.
constexpr qint32 kHourSetupSpare = 10;

bool readTextPair(BinaryReader& in, QString& a, QString& b)
{
    return ReadLongString(in, a) && ReadLongString(in, b);
}

} // namespace

bool WriteLongString(BinaryWriter& FileN, const QString& text)
{
    FileN.text32(text);
    return FileN.ok();
}

bool ReadLongString(BinaryReader& FileN, QString& text)
{
    text.clear();
    return FileN.text32(text);
}

bool SaveData_To_File(const ReminderClass& r, BinaryWriter& out)
{
    out.raw(kTag);
    out.raw(kVersion003);
    out.i16(r.rs_Enabled);
    out.i32(r.rs_ID);
    out.i32(r.rs_ID2);
    out.u8(r.rs_Reminder_Type);
    out.i16(r.rs_Minimize_Apps);
    out.u8(r.rs_DateType_Used);
    out.i32(r.rs_DisabledForToday);
    out.i16(r.rs_REveryDay);
    std::array<quint8, 8> days{};
    r.Get_Rs_Rdays(days);
    out.raw(reinterpret_cast<const char*>(days.data()), static_cast<qsizetype>(days.size()));
    WriteLongString(out, r.rs_Title);
    WriteLongString(out, r.rs_Text);
    out.i16(r.rs_ReWeeks);
    out.i16(r.rs_ReMonths);
    out.i16(r.rs_ReDays);
    out.i32(r.rs_FirstRunDate);
    out.u8(r.rs_SRDay);
    out.u8(r.rs_SRMonth);
    out.i16(r.rs_SRYear);
    out.i32(r.rs_SRLongday);
    out.i32(r.rs_ActivationDay);
    out.i32(r.rs_wDaysArray_LMonth);
    out.i32(r.rs_wDaysArray_LWeek);
    out.i16(r.rs_PlaySound);
    WriteLongString(out, r.rs_SoundPath);
    for (qint32 i = 0; i < 4; ++i) {
        qint16 enabled = 0;
        quint8 type = 0;
        QString path;
        QString title;
        qint32 windowMode = 0;
        r.GetFuncion(i, enabled, type, path, title, windowMode);
        out.i16(enabled);
        out.u8(type);
        out.text16(path);
        out.u8(static_cast<quint8>(windowMode));
        out.text16(title);
    }
    // Only the setups that exist: a size beyond the list's room is cut to it.
    const qint32 last = std::clamp(r.HourSetupList_Size, qint32(-1), r.hourSetupCapacity() - 1);
    out.i32(last);
    for (qint32 i = 0; i <= last; ++i) {
        HourSetupEntry e;
        r.GetHourSetup(i, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
        out.i16(e.Enabled);
        out.i16(e.StartMinute);
        out.i16(e.EndMinute);
        out.i16(e.EveryXMinutes);
    }
    // A failed write of the category or the icon fails the record like any other field.
    WriteLongString(out, r.rs_Category);
    WriteLongString(out, r.rs_Icon);
    out.i32(r.rs_LastExecutedDate);
    out.i32(r.rs_REDayOfMonth);
    out.i32(r.rs_DayCreated);
    out.i32(r.rs_SFReserved3);
    return out.ok();
}

QByteArray recordBytes(const ReminderClass& reminder)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::BinaryWriter out(buffer);
    SaveData_To_File(reminder, out);
    return bytes;
}

bool SaveData_To_File(const ReminderClass& reminder, const QString& FileName)
{
    return platform::writeFileSafely(FileName, [&reminder](QIODevice& device) {
        BinaryWriter out(device);
        return SaveData_To_File(reminder, out);
    });
}

qint32 LoadRecord_V001(ReminderClass& r, BinaryReader& in)
{
    std::array<quint8, 8> days{};
    bool ok = in.i16(r.rs_Enabled) && in.i32(r.rs_ID) && in.i32(r.rs_ID2) && in.u8(r.rs_Reminder_Type) &&
              in.i16(r.rs_Minimize_Apps) && in.u8(r.rs_DateType_Used) && in.i32(r.rs_DisabledForToday) &&
              in.i16(r.rs_REveryDay);
    for (quint8& d : days)
        ok = ok && in.u8(d);
    if (!ok)
        return -1;
    r.Set_Rs_Rdays(days);
    if (!readTextPair(in, r.rs_Title, r.rs_Text))
        return -1;
    if (!(in.i16(r.rs_ReWeeks) && in.i16(r.rs_ReMonths) && in.i16(r.rs_ReDays) && in.i32(r.rs_FirstRunDate) &&
          in.u8(r.rs_SRDay) && in.u8(r.rs_SRMonth) && in.i16(r.rs_SRYear) && in.i32(r.rs_SRLongday) &&
          in.i32(r.rs_ActivationDay) && in.i32(r.rs_wDaysArray_LMonth) && in.i32(r.rs_wDaysArray_LWeek) &&
          in.i16(r.rs_PlaySound) && in.sharedText32(r.rs_SoundPath)))
        return -1;

    // Read into their places and handed over together: slot by slot through SetFuncion, clearing
    // them first, took a seventh of the parse of a file of 100,000 reminders with one slot each.
    std::array<FunctionSlot, 4> actions;
    for (FunctionSlot& slot : actions) {
        if (!(in.i16(slot.Enabled) && in.u8(slot.Function_Type) && in.sharedText16(slot.Function_Path) &&
              in.u8(slot.Window_Mode) && in.sharedText16(slot.Title)))
            return -1;
    }
    r.replaceFunctionSlots(actions);

    qint32 n = 0;
    if (!in.i32(n))
        return -1;
    // -1 is the empty list; anything lower, or more entries than the bytes left can hold, is a
    // damaged record (and would otherwise size the list from the file).
    if (n < -1 || !in.canHold(qint64(n) + 1, kHourSetupBytes)) {
        in.fail();
        return -1;
    }
    // Stored in as many places as the file holds; the spare room is kept as a number.
    r.resetHourSetups(n + 1, n + 1 + kHourSetupSpare);
    for (qint32 i = 0; i <= n; ++i) {
        HourSetupEntry e;
        if (!(in.i16(e.Enabled) && in.i16(e.StartMinute) && in.i16(e.EndMinute) && in.i16(e.EveryXMinutes)))
            return -1;
        r.SetHourSetup(i, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    }
    return 0;
}

qint32 LoadRecord_V002(ReminderClass& r, BinaryReader& in)
{
    if (LoadRecord_V001(r, in) != 0)
        return -1;
    if (!(in.sharedText32(r.rs_Category) && in.sharedText32(r.rs_Icon)))
        return -1;
    // The editor's filter entries, stored by mistake in old records, mean no category.
    static constexpr QLatin1String kAll("-- (all)");
    static constexpr QLatin1String kNone("--");
    const qsizetype length = r.rs_Category.size();
    if ((length == kAll.size() && r.rs_Category.compare(kAll, Qt::CaseInsensitive) == 0) ||
        (length == kNone.size() && r.rs_Category == kNone))
        r.rs_Category.clear();
    return 0;
}

qint32 LoadRecord_V003(ReminderClass& r, BinaryReader& in)
{
    if (LoadRecord_V002(r, in) != 0)
        return -1;
    if (!(in.i32(r.rs_LastExecutedDate) && in.i32(r.rs_REDayOfMonth) && in.i32(r.rs_DayCreated) &&
          in.i32(r.rs_SFReserved3)))
        return -1;
    return 0;
}

namespace {

using RecordReader = qint32 (*)(ReminderClass&, BinaryReader&);

// The reader of the record version that follows, or nothing (-2 in `result`).
RecordReader recordReader(BinaryReader& in, qint32& result)
{
    result = -1;
    if (!in.expect(kTag))
        return nullptr;
    QByteArrayView tag;
    if (!in.view(3, tag))
        return nullptr;
    result = -2;
    if (tag == kVersion001)
        return LoadRecord_V001;
    if (tag == kVersion002)
        return LoadRecord_V002;
    if (tag == kVersion003)
        return LoadRecord_V003;
    return nullptr;
}

} // namespace

bool SkipRecord(BinaryReader& in)
{
    qint32 result = -1;
    const RecordReader reader = recordReader(in, result);
    if (!reader)
        return false;
    // The fixed fields of LoadRecord_V001 around its texts: 28 bytes before the title, 32 between
    // the text and the sound path; each action slot is 3 bytes, a text16, 1 byte and a text16.
    bool ok = in.skip(28) && in.skipText32() && in.skipText32() && in.skip(32) && in.skipText32();
    for (qint32 i = 0; ok && i < 4; ++i)
        ok = in.skip(3) && in.skipText16() && in.skip(1) && in.skipText16();
    qint32 n = 0;
    if (!(ok && in.i32(n)) || n < -1 || !in.canHold(qint64(n) + 1, kHourSetupBytes))
        return false;
    if (!in.skip((qsizetype(n) + 1) * kHourSetupBytes))
        return false;
    if (reader == LoadRecord_V001)
        return true;
    // LoadRecord_V002 adds the category and the icon, LoadRecord_V003 four numbers.
    if (!(in.skipText32() && in.skipText32()))
        return false;
    return reader == LoadRecord_V002 || in.skip(16);
}

qsizetype FindRecordStart(const QByteArray& data, qsizetype from)
{
    for (qsizetype at = data.indexOf(kTag, from); at >= 0; at = data.indexOf(kTag, at + 1)) {
        BinaryReader probe(data, at);
        if (SkipRecord(probe))
            return at;
    }
    return data.size();
}

qint32 LoadNewRecord_From_File(ReminderClass& fresh, BinaryReader& in)
{
    qint32 result = -1;
    const RecordReader reader = recordReader(in, result);
    if (!reader)
        return result;
    if (reader(fresh, in) != 0)
        return -1;
    if (fresh.rs_DayCreated == 0)
        fresh.rs_DayCreated = 1;
    return 0;
}

qint32 LoadData_From_File(ReminderClass& reminder, BinaryReader& in)
{
    // Filled on a copy, so a damaged record leaves the reminder as it was.
    ReminderClass loaded = reminder;
    const qint32 result = LoadNewRecord_From_File(loaded, in);
    if (result != 0)
        return result;
    reminder = std::move(loaded);
    return 0;
}

qint32 LoadData_From_File(ReminderClass& reminder, const QString& FileName)
{
    const std::optional<QByteArray> data = platform::readWholeFile(FileName);
    if (!data)
        return -1;
    BinaryReader in(*data);
    return LoadData_From_File(reminder, in);
}

} // namespace ReminderRecord
