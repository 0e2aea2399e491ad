/*
 * Checks how one reminder is turned into bytes and back by ReminderRecord. Expected bytes come
 * from recordBytes and expected objects from reminderFrom, both fed with the same RecordValues, so
 * writer and reader are each compared with the test's own model and not just with each other. A
 * load returns 0, -1 for damaged or short input, or -2 for an unknown version, and a failed load
 * must leave the target object unchanged. Versions "001" and "002" are read and upgraded, while a
 * save produces "003".
 */
#include "engine/ReminderRecord.h"
#include "FailDevice.h"
#include "RecordBytes.h"
#include "TempEnv.h"
#include "platform/SafeFile.h"

#include <QBuffer>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
// write the caller gets the bytes written so far.
QByteArray write(const ReminderClass& r)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::BinaryWriter out(buffer);
    EXPECT_TRUE(ReminderRecord::SaveData_To_File(r, out));
    return bytes;
}

// A record with a value in every field that differs from the construction value, and texts
// that are not ASCII.
RecordValues fullValues()
{
    RecordValues v;
    // Six characters but nine bytes: 3 for "Caf", 2 for the accented letter, 1 for the space and 3
    // for the euro sign. Stored lengths count bytes, so a length taken from the characters would
    // be wrong.
    v.title = "Caf\xC3\xA9 \xE2\x82\xAC"; // "Café €"
    v.actions[2].title = "\xD0\x96";      // Cyrillic Zhe
    return v;
}

TEST(ReminderRecord, WritesTheVersion003LayoutByteForByte)
{
    const RecordValues v = fullValues();
    const QByteArray bytes = write(reminderFrom(v));
    // Hex text makes a difference readable in the failure message.
    EXPECT_EQ(bytes.toHex(' '), recordBytes(v).toHex(' '));

    // Spot checks of the fixed offsets.
    EXPECT_EQ(bytes.left(7), QByteArray("rObj003"));
    // These literals don't pass through recordBytes, so a mistake shared by the helper and the
    // writer would still show. The explicit lengths are needed because the data contains NUL
    // bytes.
    EXPECT_EQ(bytes.mid(27, 8), QByteArray("\x01\x00\xFF\x00\x01\x00\x01\x05", 8));
    EXPECT_EQ(bytes.mid(35, 4), QByteArray("\x09\x00\x00\x00", 4)); // "Café €" is 9 UTF-8 bytes
    EXPECT_EQ(bytes.mid(39, 9), QByteArray("Caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST(ReminderRecord, SmallestRecordsHaveTheirMinimumSize)
{
    // A newly constructed reminder has no texts and no hour setups to write, so what remains is
    // the fixed part of the layout.
    ReminderClass empty;
    EXPECT_EQ(write(empty).size(), ReminderRecord::kMinSize003);
    RecordValues v;
    v.title = v.text = v.soundPath = v.category = v.icon = "";
    v.actions = {};
    v.setups.clear();
    for (const char* version : {"001", "002", "003"}) {
        v.version = version;
        // The minimum sizes must match the layout exactly, so a field added to or taken from a
        // version has to change its constant too.
        const qint64 expected = v.version == "001"   ? ReminderRecord::kMinSize001
                                : v.version == "002" ? ReminderRecord::kMinSize002
                                                     : ReminderRecord::kMinSize003;
        EXPECT_EQ(recordBytes(v).size(), expected) << version;
    }
}

// One case of the round trip. The change is applied to fullValues before the object and the
// expected bytes are made, so both follow from the same values.
struct RoundTripRow
{
    const char* name;
    std::function<void(RecordValues&)> change;
    // Read into an object that already holds other values instead of a fresh one.
    bool intoUsedObject = false;
};

class RecordRoundTrip : public ::testing::TestWithParam<RoundTripRow>
{};

TEST_P(RecordRoundTrip, GivesBackEveryField)
{
    RecordValues v = fullValues();
    GetParam().change(v);
    const ReminderClass original = reminderFrom(v);
    // The writer is checked against the model first. The read below then starts from bytes known
    // to be right, so a failure there points to the reader.
    const QByteArray bytes = write(original);
    EXPECT_EQ(bytes, recordBytes(v));

    ReminderClass loaded;
    // Old values in the target would survive if the reader skipped an empty text, an unused action
    // slot or a shorter list.
    if (GetParam().intoUsedObject)
        loaded = reminderFrom(fullValues());
    platform::BinaryReader in(bytes);
    ASSERT_EQ(ReminderRecord::LoadData_From_File(loaded, in), 0);
    // Leftover bytes would mean that the next record in a file starts at the wrong place.
    EXPECT_TRUE(in.atEnd());
    expectSameReminder(loaded, original);
    // The list read from a record has room for ten more setups.
    EXPECT_EQ(loaded.hourSetupCapacity(), qint32(v.setups.size()) + 10);
    EXPECT_EQ(loaded.engineStateDay(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecordRoundTrip,
    ::testing::Values(
        RoundTripRow{"EveryField", [](RecordValues&) {}},
        RoundTripRow{"EmptyTextsIntoAnObjectHoldingTexts",
                     [](RecordValues& v) {
                         v.title = v.text = v.soundPath = v.category = v.icon = "";
                         for (SlotValues& s : v.actions)
                             s.path = s.title = "";
                     },
                     true},
        RoundTripRow{"OneActionSlotIntoAnObjectHoldingFour",
                     [](RecordValues& v) {
                         // Slots 1 to 3 become blank, so the texts that the target holds in them
                         // must be cleared.
                         for (size_t i = 1; i < v.actions.size(); ++i)
                             v.actions[i] = {};
                     },
                     true},
        RoundTripRow{"NoHourSetups", [](RecordValues& v) { v.setups.clear(); }},
        RoundTripRow{"OneHourSetup",
                     [](RecordValues& v) {
                         v.setups = {{-1, -1, 0, 0}};
                     }},
        RoundTripRow{
            "FortyHourSetups",
            [](RecordValues& v) {
                v.setups.clear();
                // The setups differ from one another, so a swapped or repeated entry shows. The
                // last one, i = 39, is {0, 1170, 1400, 39}.
                for (qint16 i = 0; i < 40; ++i)
                    v.setups.push_back({qint16(i % 2 ? 0 : -1), qint16(i * 30), qint16(1439 - i), i});
            }},
        RoundTripRow{"WeekDayFlagsWithIndex7",
                     [](RecordValues& v) { v.weekDays = {0, 0, 0, 0, 0, 0, 0, 0xAB}; }},
        RoundTripRow{"NonAsciiTextsEverywhere",
                     [](RecordValues& v) {
                         // The literal is split because a hex escape takes in all hex digits that
                         // follow: without the split, the "b" would become part of \x9C.
                         v.title = "\xC3\x9C"
                                   "berweisung \xF0\x9F\x98\x80"; // Überweisung + emoji
                         v.text = "Zeile 1\r\n\xE2\x80\x9E"
                                  "Zitat\xE2\x80\x9C";                                    // „Zitat“
                         v.soundPath = "/home/\xC3\xA5sa/\xE2\x99\xAB.mp3";               // åsa/♫
                         v.category = "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x82\xD0\xB0"; // Работа
                         v.icon = "Write";
                         v.actions[0].path = "https://example.org/\xC3\xB1";
                         v.actions[1].title = "\xE6\x97\xA5\xE6\x9C\xAC"; // 日本
                     }},
        RoundTripRow{"ExtremeNumbers",
                     [](RecordValues& v) {
                         // Limits of the field types and flag values out of the ordinary must pass
                         // through unclamped, as saving and loading are not the place where they
                         // are judged.
                         v.id = std::numeric_limits<qint32>::max();
                         v.id2 = std::numeric_limits<qint32>::min();
                         v.enabled = 1;
                         v.reminderType = 255;
                         v.srYear = -32768;
                         v.lastExecuted = -1;
                         v.reserved3 = -2;
                         v.actions[3].windowMode = 255;
                     }}),
    [](const ::testing::TestParamInfo<RoundTripRow>& row) { return std::string(row.param.name); });

TEST(ReminderRecord, ReadsOlderVersionsAndBringsThemUpToDate)
{
    // Version "001" must yield the upgrade values for the fields checked below, although v holds
    // others for them.
    RecordValues v = fullValues();
    v.version = "001";
    ReminderClass r;
    const QByteArray record1 = recordBytes(v);
    platform::BinaryReader in1(record1);
    ASSERT_EQ(ReminderRecord::LoadData_From_File(r, in1), 0);
    EXPECT_TRUE(in1.atEnd());
    EXPECT_EQ(r.rs_Title, QString::fromUtf8(v.title));
    EXPECT_EQ(r.HourSetupList_Size, 1);
    EXPECT_EQ(r.rs_Category, "");
    EXPECT_EQ(r.rs_Icon, "");
    EXPECT_EQ(r.rs_LastExecutedDate, -1);
    EXPECT_EQ(r.rs_REDayOfMonth, 0);
    EXPECT_EQ(r.rs_SFReserved3, 0);
    EXPECT_EQ(r.rs_DayCreated, 1);
    // The next save writes it as "003" with the upgraded values.
    RecordValues upgraded = v;
    upgraded.version = "003";
    upgraded.category = upgraded.icon = "";
    upgraded.lastExecuted = -1;
    upgraded.dayOfMonth = 0;
    upgraded.dayCreated = 1;
    upgraded.reserved3 = 0;
    EXPECT_EQ(write(r), recordBytes(upgraded));

    v.version = "002";
    const struct
    {
        QByteArray stored;
        QString loaded;
    } categories[] = {{"-- (ALL)", ""}, {"--", ""}, {"-- (all) ", "-- (all) "}, {"Garden", "Garden"}};
    for (const auto& c : categories) {
        v.category = c.stored;
        ReminderClass r2;
        const QByteArray record2 = recordBytes(v);
        platform::BinaryReader in2(record2);
        ASSERT_EQ(ReminderRecord::LoadData_From_File(r2, in2), 0) << c.stored.constData();
        EXPECT_TRUE(in2.atEnd());
        EXPECT_EQ(r2.rs_Category, c.loaded) << c.stored.constData();
        EXPECT_EQ(r2.rs_Icon, "Write");
        EXPECT_EQ(r2.rs_LastExecutedDate, -1);
        EXPECT_EQ(r2.rs_DayCreated, 1);
    }

    v = fullValues();
    // A day created of 0 is replaced by 1 in version "003" too. The last executed date is not
    // reset there, unlike in the older versions.
    v.dayCreated = 0;
    ReminderClass r3;
    const QByteArray record3 = recordBytes(v);
    platform::BinaryReader in3(record3);
    ASSERT_EQ(ReminderRecord::LoadData_From_File(r3, in3), 0);
    EXPECT_EQ(r3.rs_DayCreated, 1);
    EXPECT_EQ(r3.rs_LastExecutedDate, v.lastExecuted);
}

TEST(ReminderRecord, ReadsWindows1252TextsOfTheOldProgram)
{
    RecordValues v = fullValues();
    // 0xE9 would start a three-byte UTF-8 sequence, but "t" can't continue one, so the text fails
    // as UTF-8 and is read as Windows-1252, where 0x80 is the euro sign.
    v.title = "\xE9t\xE9 \x80"; // "été €" in Windows-1252, not valid UTF-8
    ReminderClass r;
    const QByteArray record = recordBytes(v);
    platform::BinaryReader in(record);
    ASSERT_EQ(ReminderRecord::LoadData_From_File(r, in), 0);
    EXPECT_EQ(r.rs_Title, QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"));
}

// A record that changes the length or count field at `offset` to `value`.
QByteArray withI32At(QByteArray bytes, qsizetype offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

TEST(ReminderRecord, DamagedRecordsFailAndLeaveTheReminderAsItWas)
{
    RecordValues v = fullValues();
    const QByteArray good = recordBytes(v);
    const qsizetype titleLength = 35;
    // The title is 9 bytes long, so the text's length field is at 48.
    const qsizetype textLength = 39 + v.title.size();
    // Offset of the first action slot's path length (text16).
    const qsizetype slotPathLength = 79 + v.title.size() + v.text.size() + v.soundPath.size() + 3;
    qsizetype setupCount = 79 + v.title.size() + v.text.size() + v.soundPath.size();
    for (const SlotValues& s : v.actions)
        setupCount += 8 + s.path.size() + s.title.size();
    // Guards the offset sums: fullValues has one hour setup, so a count of 1 must be found here.
    // If the layout or the values changed, the rows below would damage some other field and prove
    // nothing.
    ASSERT_EQ(good.mid(setupCount, 4), QByteArray("\x01\x00\x00\x00", 4));

    QByteArray negativeSlotPath = good;
    // The path length of an action slot has two bytes, so withI32At would overwrite the field
    // after it as well.
    qToLittleEndian(qint16(-5), negativeSlotPath.data() + slotPathLength);

    // Unknown versions give -2 even though the rest of the record is sound; the other rows give
    // -1. The tag with a NUL needs its length of 4 stated, or the literal would end after "rOb".
    // For the category length, 4 bytes of count and 16 more are skipped after setupCount, which
    // fits a record with one setup.
    const struct
    {
        const char* name;
        QByteArray bytes;
        qint32 result;
    } rows[] = {
        {"empty", QByteArray(), -1},
        {"tag rObX", QByteArray("rObX") + good.mid(4), -1},
        {"tag rOb and a NUL", QByteArray("rOb\0", 4) + good.mid(4), -1},
        {"tag only", QByteArray("rObj"), -1},
        {"version 004", QByteArray("rObj004") + good.mid(7), -2},
        {"version 000", QByteArray("rObj000") + good.mid(7), -2},
        {"title length past the end", withI32At(good, titleLength, 1 << 30), -1},
        {"title length 2^31-1", withI32At(good, titleLength, std::numeric_limits<qint32>::max()), -1},
        {"negative title length", withI32At(good, titleLength, -1), -1},
        {"negative text length", withI32At(good, textLength, -100), -1},
        {"negative slot path length", negativeSlotPath, -1},
        {"hour-setup count -2", withI32At(good, setupCount, -2), -1},
        {"huge hour-setup count", withI32At(good, setupCount, std::numeric_limits<qint32>::max()), -1},
        {"hour-setup count 1000 with few bytes left", withI32At(good, setupCount, 1000), -1},
        {"negative category length", withI32At(good, setupCount + 4 + 16, -7), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordValues before = fullValues();
        // Differs from the title in the damaged bytes, so a reader that stored the title before it
        // met the error would be caught.
        before.title = "Unchanged";
        before.setups = {{-1, 60, 0, 0}};
        ReminderClass r = reminderFrom(before);
        platform::BinaryReader in(row.bytes);
        EXPECT_EQ(ReminderRecord::LoadData_From_File(r, in), row.result);
        expectSameReminder(r, reminderFrom(before));
        // Reading a record with one setup would leave room for 11, so 21 shows that the old list
        // was not replaced.
        EXPECT_EQ(r.hourSetupCapacity(), 21);
    }
}

TEST(ReminderRecord, EveryCutInsideARecordFails)
{
    for (const char* version : {"001", "002", "003"}) {
        RecordValues v = fullValues();
        v.version = version;
        const QByteArray good = recordBytes(v);
        // Stops one byte short of the whole record. Short input gives -1 even where the cut falls
        // inside the tag or version, not the -2 of an unknown version.
        for (qsizetype cut = 0; cut < good.size(); ++cut) {
            ReminderClass r;
            const QByteArray part = good.left(cut);
            platform::BinaryReader in(part);
            ASSERT_EQ(ReminderRecord::LoadData_From_File(r, in), -1) << version << " cut at " << cut;
            expectSameReminder(r, ReminderClass());
        }
    }
}

TEST(ReminderRecord, RecordsBackToBackReadInTurn)
{
    RecordValues a = fullValues();
    RecordValues b = fullValues();
    // The second record has another version than the first, so the reader must choose the layout
    // per record and not keep the one it used before.
    b.version = "001";
    b.id = 99;
    const QByteArray bytes = recordBytes(a) + recordBytes(b);
    platform::BinaryReader in(bytes);
    ReminderClass ra, rb;
    ASSERT_EQ(ReminderRecord::LoadData_From_File(ra, in), 0);
    // The first load must stop exactly at the end of its record, as records have no separator
    // between them.
    EXPECT_EQ(in.pos(), recordBytes(a).size());
    ASSERT_EQ(ReminderRecord::LoadData_From_File(rb, in), 0);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(ra.rs_ID, 7);
    EXPECT_EQ(rb.rs_ID, 99);
}

TEST(ReminderRecord, AFailedWriteOfAnyFieldIsReported)
{
    const ReminderClass r = reminderFrom(fullValues());
    const qsizetype full = recordBytes(fullValues()).size();
    // Every cut, the category and icon texts near the end included.
    for (qint64 limit = 0; limit < full; ++limit) {
        testsupport::FailDevice device(limit);
        platform::BinaryWriter out(device);
        EXPECT_FALSE(ReminderRecord::SaveData_To_File(r, out)) << "device fails after " << limit;
    }
    testsupport::FailDevice roomy(full);
    platform::BinaryWriter out(roomy);
    EXPECT_TRUE(ReminderRecord::SaveData_To_File(r, out));
}

TEST(ReminderRecord, OneRecordFileRoundTrips)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/temp.dat";
    // The overloads that take a path store a single record without the file header and its count,
    // as the comparison with recordBytes shows.
    const ReminderClass r = reminderFrom(fullValues());
    ASSERT_TRUE(ReminderRecord::SaveData_To_File(r, path));
    EXPECT_EQ(platform::readWholeFile(path).value_or(QByteArray()), recordBytes(fullValues()));

    ReminderClass pasted;
    pasted.SetDefaultValues();
    ASSERT_EQ(ReminderRecord::LoadData_From_File(pasted, path), 0);
    expectSameReminder(pasted, r);

    // A file that can't be opened is reported like a damaged one.
    EXPECT_EQ(ReminderRecord::LoadData_From_File(pasted, env.root() + "/missing.dat"), -1);
    // A plain file used as a folder makes the path impossible to write.
    ASSERT_TRUE(platform::writeFileSafely(env.root() + "/a file", QByteArray("x")));
    EXPECT_FALSE(ReminderRecord::SaveData_To_File(r, env.root() + "/a file/temp.dat"));
}

} // namespace
