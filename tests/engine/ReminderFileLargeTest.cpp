// Files large enough to be read in parts on several threads: the table and every failure are
// the same as reading the records one after the other.
#include "RecordBytes.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/ReminderFile.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QtEndian>

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace recordtest;
using RemindersModule::ReminderTable;

namespace {

// Enough for the largest number of parts.
constexpr int kLargeCount = 4800;

// Reminders of every record version, with texts of many lengths (a few non-ASCII), categories
// and sounds that repeat, and from none to several hour setups.
RecordValues varied(int i)
{
    RecordValues v;
    v.version = i % 7 == 0 ? "001" : i % 5 == 0 ? "002" : "003";
    v.id = i + 1;
    v.id2 = 1000000 + i;
    v.title = "Reminder " + QByteArray::number(i) + QByteArray(i % 13, 'x');
    v.text = i % 11 == 0 ? QByteArray()
                         : "Text of " + QByteArray::number(i) + (i % 17 == 0 ? "\xC3\xA9t\xC3\xA9" : "");
    v.soundPath = i % 3 == 0 ? QByteArray() : "/sounds/" + QByteArray::number(i % 4) + ".wav";
    v.actions[1].title = "Run " + QByteArray::number(i % 6);
    v.category = "Category " + QByteArray::number(i % 9);
    v.icon = i % 2 ? "Write" : "Phone";
    v.setups.clear();
    for (int s = 0; s < i % 4; ++s)
        v.setups.push_back({qint16(s % 2 ? 0 : -1), qint16(60 * s), qint16(60 * s + 30), qint16(s)});
    v.dayCreated = 8000 + i % 300;
    return v;
}

class LargeRemindersFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = env.root() + "/reminders.dat";
        for (int i = 0; i < kLargeCount; ++i)
            records.push_back(recordBytes(varied(i)));
        RemindersModule::resetReminderTable(30);
        ReminderTable[0] = {-1, 0, std::make_shared<ReminderClass>(reminderFrom(varied(50)))};
        before = ReminderTable;
    }

    void write(const QByteArray& bytes) { ASSERT_TRUE(platform::writeFileSafely(path, bytes)); }

    // What reading the records of `file` one after the other gives: the result and the
    // reminders read before it.
    static qint32 readOneByOne(const QByteArray& file, std::vector<ReminderClass>& read)
    {
        platform::BinaryReader in(file, 16);
        qint32 count = qFromLittleEndian<qint32>(file.constData() + 12);
        for (qint32 i = 0; i < count; ++i) {
            ReminderClass r;
            const qint32 result = ReminderRecord::LoadNewRecord_From_File(r, in);
            if (result != 0)
                return result;
            read.push_back(r);
        }
        return 0;
    }

    // Loads `file` and expects the table that reading its records one after the other gives,
    // which it leaves in `expected`.
    void expectLoadedAsOneByOne(const QByteArray& file, std::vector<ReminderClass>& expected)
    {
        write(file);
        ASSERT_EQ(Module1::Load_Reminders(path), 0);
        ASSERT_EQ(readOneByOne(file, expected), 0);
        ASSERT_EQ(ReminderTable.size(), expected.size() + RemindersModule::kSpareSlotsAfterLoad + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(ReminderTable[i].InUse, -1);
            EXPECT_EQ(ReminderTable[i].Pending, 0);
            ASSERT_TRUE(ReminderTable[i].Reminder);
            expectSameReminder(*ReminderTable[i].Reminder, expected[i]);
            if (::testing::Test::HasFailure())
                return;
        }
    }

    void expectTableUnchanged() const
    {
        ASSERT_EQ(ReminderTable.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(ReminderTable[i].InUse, before[i].InUse);
            EXPECT_EQ(ReminderTable[i].Reminder, before[i].Reminder);
        }
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    QString path;
    QList<QByteArray> records;
    std::vector<RemindersModule::ReminderSlot> before;
};

TEST_F(LargeRemindersFile, LoadsEveryRecordInOrder)
{
    std::vector<ReminderClass> expected;
    expectLoadedAsOneByOne(fileBytes(records), expected);
    if (::testing::Test::HasFailure())
        return;
    ASSERT_EQ(expected.size(), size_t(kLargeCount));
    for (size_t i = size_t(kLargeCount); i < ReminderTable.size(); ++i)
        EXPECT_EQ(ReminderTable[i].InUse, 0);

    // Written back, the file is the same as the one the table was read from (all "003").
    ASSERT_TRUE(Module1::Save_Reminders(path));
    RemindersModule::resetReminderTable();
    ASSERT_EQ(Module1::Load_Reminders(path), 0);
    for (int i = 0; i < kLargeCount; i += 499)
        expectSameReminder(*ReminderTable[size_t(i)].Reminder, expected[size_t(i)]);
}

// Loaded reminders share their memory with their neighbours: each one stays whole while anything
// holds it, through deletes around it, a table replaced by another load and edits that grow its
// hour setups and texts.
TEST_F(LargeRemindersFile, AReminderHeldAfterItsTableIsGoneStaysWhole)
{
    std::vector<ReminderClass> expected;
    expectLoadedAsOneByOne(fileBytes(records), expected);
    if (::testing::Test::HasFailure())
        return;
    std::vector<std::pair<size_t, std::shared_ptr<ReminderClass>>> held;
    for (size_t i : {size_t(0), size_t(1), size_t(kLargeCount / 2), size_t(kLargeCount - 1)})
        held.emplace_back(i, RemindersModule::reminderForChange(qint32(i)));
    for (qint32 slot = kLargeCount - 2; slot > 0; slot -= 3)
        RemindersModule::DeleteReminderSlot(slot);
    ASSERT_EQ(Module1::Load_Reminders(path), 0); // every reminder of the first load is let go
    RemindersModule::resetReminderTable();
    for (auto& [i, reminder] : held) {
        SCOPED_TRACE(i);
        expectSameReminder(*reminder, expected[i]);
        for (int s = 0; s < 30; ++s)
            reminder->AddNewHourSetup(-1, qint16(s), qint16(s + 60), 0);
        reminder->rs_Text += QString(500, QLatin1Char('y'));
        EXPECT_EQ(reminder->rs_Title, expected[i].rs_Title);
    }
    held.clear();
}

// A damage anywhere, in the first part, across the place where two parts meet or in the last,
// fails as reading one by one fails, and leaves the table as it was.
TEST_F(LargeRemindersFile, ADamageAnywhereFailsAsReadingOneByOne)
{
    RecordValues v004 = varied(3);
    v004.version = "004";
    const int places[] = {0, kLargeCount / 4 - 1, kLargeCount / 4, kLargeCount / 2 + 7, kLargeCount - 1};
    for (const int at : places) {
        const struct
        {
            const char* name;
            QByteArray record;
            bool cutAfter; // the file ends after this record
        } damages[] = {
            {"tag rObX", "rObX" + records[at].mid(4), false},
            {"version 004", recordBytes(v004), false},
            {"title longer than the file",
             [&] {
                 QByteArray r = records[at];
                 qToLittleEndian(qint32(1 << 28), r.data() + 35);
                 return r;
             }(),
             false},
            {"negative title length",
             [&] {
                 QByteArray r = records[at];
                 qToLittleEndian(qint32(-2), r.data() + 35);
                 return r;
             }(),
             false},
            {"cut inside the record", records[at].chopped(5), true},
        };
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(damage.name) + " at record " + std::to_string(at));
            QList<QByteArray> damaged = records;
            damaged[at] = damage.record;
            if (damage.cutAfter)
                damaged = damaged.mid(0, at + 1);
            const QByteArray file = fileBytes(damaged, kLargeCount);
            std::vector<ReminderClass> read;
            const qint32 expected = readOneByOne(file, read);
            ASSERT_NE(expected, 0);
            write(file);
            EXPECT_EQ(Module1::Load_Reminders(path), expected);
            expectTableUnchanged();
        }
    }
}

TEST_F(LargeRemindersFile, ACountLargerOrSmallerThanTheRecords)
{
    // More records counted than there are: the file is damaged.
    write(fileBytes(records, kLargeCount + 1));
    EXPECT_EQ(Module1::Load_Reminders(path), -1);
    expectTableUnchanged();

    // Fewer: the counted ones are read and the rest of the file is not looked at.
    write(fileBytes(records, kLargeCount - 10) + "rest");
    ASSERT_EQ(Module1::Load_Reminders(path), 0);
    EXPECT_EQ(ReminderTable[size_t(kLargeCount - 11)].Reminder->rs_ID, kLargeCount - 10);
    EXPECT_EQ(ReminderTable[size_t(kLargeCount - 10)].InUse, 0);
}

// Texts that hold a whole record's bytes, spread over every part: the parts are only kept where
// they join up at the real beginnings, and the table is the one reading one by one gives.
TEST_F(LargeRemindersFile, TextsHoldingRecordsAreReadAsTexts)
{
    for (const int every : {3, 401}) {
        SCOPED_TRACE(every);
        QList<QByteArray> tricky;
        for (int i = 0; i < kLargeCount; ++i) {
            RecordValues v = varied(i);
            if (i % every == 1)
                v.text = recordBytes(varied(i + 1));
            tricky.push_back(recordBytes(v));
        }
        std::vector<ReminderClass> expected;
        expectLoadedAsOneByOne(fileBytes(tricky), expected);
        EXPECT_EQ(expected.size(), size_t(kLargeCount));
    }
}

TEST(FindRecordStart, FindsTheFirstPlaceAWholeRecordStands)
{
    const QByteArray one = recordBytes(varied(4));
    const QByteArray two = recordBytes(varied(5));
    // A tag that begins no whole record (a title "rObj003x"), then a record.
    RecordValues fake = varied(6);
    fake.title = "rObj003x";
    const QByteArray withTag = recordBytes(fake);
    const QByteArray data = one + withTag + two;
    const qsizetype titleAt = one.size() + withTag.indexOf("rObj003x");
    ASSERT_GT(titleAt, one.size());

    EXPECT_EQ(ReminderRecord::FindRecordStart(data, 0), 0);
    EXPECT_EQ(ReminderRecord::FindRecordStart(data, 1), one.size());
    EXPECT_EQ(ReminderRecord::FindRecordStart(data, one.size() + 1), one.size() + withTag.size());
    EXPECT_EQ(ReminderRecord::FindRecordStart(data, titleAt), one.size() + withTag.size());
    EXPECT_EQ(ReminderRecord::FindRecordStart(data, data.size() - 3), data.size());
    EXPECT_EQ(ReminderRecord::FindRecordStart(data.chopped(1), one.size() + withTag.size() + 1),
              data.size() - 1);
}

TEST(SkipRecord, StepsOverExactlyOneRecordOfEveryVersion)
{
    for (const int i : {0, 1, 5, 7, 10, 35}) {
        const QByteArray record = recordBytes(varied(i));
        SCOPED_TRACE(record.mid(4, 3).toStdString());
        const QByteArray two = record + record;
        platform::BinaryReader in(two);
        ASSERT_TRUE(ReminderRecord::SkipRecord(in));
        EXPECT_EQ(in.pos(), record.size());
        ReminderClass r;
        EXPECT_EQ(ReminderRecord::LoadNewRecord_From_File(r, in), 0);
        EXPECT_EQ(in.pos(), two.size());

        const QByteArray shorter = record.chopped(1);
        platform::BinaryReader cut(shorter);
        EXPECT_FALSE(ReminderRecord::SkipRecord(cut));
    }
}

} // namespace
