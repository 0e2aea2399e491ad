/*
 * Checks saving and loading of reminder files by comparing the bytes on disk and the shared
 * ReminderTable with what the record helpers build from RecordValues. Data goes one way through
 * reminderFrom into table slots and out by Save_Reminders, and the other way through recordBytes
 * and fileBytes into a file that Load_Reminders reads. The table outlives a single test, so the
 * fixture resets it first, and loops over several rows reset it again. Load_Reminders gives 0 for
 * success, -1 for a missing or damaged file and -2 for an unsupported version. The start-up tests
 * add the backup, the kept copy of an unreadable file and the example reminders.
 */
#include "engine/ReminderFile.h"
#include "FailDevice.h"
#include "FileSizeLimit.h"
#include "RecordBytes.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "platform/AfterFirstPicture.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

#include <gtest/gtest.h>

using namespace recordtest;
using RemindersModule::ReminderTable;

namespace {

// The title carries the id, so a record that lands in the wrong slot fails the comparison. A
// one-digit id gives a title of ten bytes, which moves the offsets of the fields stored after it.
RecordValues valuesWithId(qint32 id)
{
    RecordValues v;
    v.id = id;
    v.title = "Reminder " + QByteArray::number(id);
    return v;
}

// Members are built in the order they are declared, so env exists before SetUp asks it for the two
// folders. The services replace the dialogs with recorded calls that a test can count and read.
class RemindersFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = env.root() + "/User-1";
        examples = env.resources();
        QDir().mkpath(folder);
        QDir().mkpath(examples);
        RemindersModule::resetReminderTable();
    }
    QString path(const char* name = "reminders.dat") const { return folder + "/" + name; }
    // A failed ASSERT leaves just this helper, not the calling test. The failure is still
    // recorded, but the caller runs on with whatever file is there.
    void writeFile(const QString& p, const QByteArray& bytes)
    {
        ASSERT_TRUE(platform::writeFileSafely(p, bytes));
    }
    // A file that can't be read gives the text "<missing>", so a comparison with expected bytes
    // fails visibly instead of matching an empty file.
    QByteArray readFile(const QString& p) const { return platform::readWholeFile(p).value_or("<missing>"); }
    // Marks the slot as used with -1 and gives it a new reminder object. The slot must already
    // exist, because the index isn't checked and the table doesn't grow here.
    void put(size_t slot, const RecordValues& v, qint16 pending = 0)
    {
        ReminderTable[slot] = {-1, pending, std::make_shared<ReminderClass>(reminderFrom(v))};
    }
    // Anything but 0 counts as used, and pending slots are included.
    size_t usedSlots() const
    {
        size_t n = 0;
        for (const auto& s : ReminderTable)
            n += s.InUse != 0;
        return n;
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    QString folder;
    QString examples;
};

TEST_F(RemindersFile, AnEmptyTableWritesTheHeaderAlone)
{
    ASSERT_TRUE(Module1::Save_Reminders(path()));
    // The length of 16 is given because the four count bytes are NUL and a plain literal would end
    // at the first of them: 12 bytes of tag and version, then 4 of count.
    EXPECT_EQ(readFile(path()), QByteArray("RSaveFile001\0\0\0\0", 16));
    // A size that neither a reset nor a load produces shows that the 21 slots below come from the
    // load itself. A load makes room for the records read plus 21 more: 0 gives 21, 2 give 23, 3
    // give 24.
    ReminderTable.resize(3);
    EXPECT_EQ(Module1::Load_Reminders(path()), 0);
    EXPECT_EQ(ReminderTable.size(), 21u);
    EXPECT_EQ(usedSlots(), 0u);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

TEST_F(RemindersFile, SavesUsedSlotsThatAreNotPendingInSlotOrder)
{
    put(0, valuesWithId(10));
    // Pending is -1 here, so this reminder is in use but must not reach the file.
    put(2, valuesWithId(12), -1);
    put(7, valuesWithId(17));
    ASSERT_TRUE(Module1::Save_Reminders(path()));
    EXPECT_EQ(readFile(path()), fileBytes({recordBytes(valuesWithId(10)), recordBytes(valuesWithId(17))}));

    RemindersModule::resetReminderTable();
    ASSERT_EQ(Module1::Load_Reminders(path()), 0);
    ASSERT_EQ(ReminderTable.size(), 23u);
    // Gaps aren't stored: the reminders saved from slots 0 and 7 come back in slots 0 and 1.
    EXPECT_EQ(usedSlots(), 2u);
    expectSameReminder(*ReminderTable[0].Reminder, reminderFrom(valuesWithId(10)));
    expectSameReminder(*ReminderTable[1].Reminder, reminderFrom(valuesWithId(17)));
    EXPECT_EQ(ReminderTable[1].Pending, 0);
}

TEST_F(RemindersFile, ReadsRecordsOfEveryVersion)
{
    RecordValues v1 = valuesWithId(1), v2 = valuesWithId(2), v3 = valuesWithId(3);
    v1.version = "001";
    v2.version = "002";
    // Version "002" files can hold this text as a category. It is read as an empty category,
    // whatever its letter case.
    v2.category = "-- (All)";
    writeFile(path(), fileBytes({recordBytes(v1), recordBytes(v2), recordBytes(v3)}));
    ASSERT_EQ(Module1::Load_Reminders(path()), 0);
    ASSERT_EQ(ReminderTable.size(), 24u);
    ASSERT_EQ(usedSlots(), 3u);
    const ReminderClass& r1 = *ReminderTable[0].Reminder;
    const ReminderClass& r2 = *ReminderTable[1].Reminder;
    const ReminderClass& r3 = *ReminderTable[2].Reminder;
    EXPECT_EQ(r1.rs_Title, "Reminder 1");
    EXPECT_EQ(r1.rs_Category, "");
    // Older records get 1 as the day created and -1 as the last executed date, whatever the values
    // they were built from.
    EXPECT_EQ(r1.rs_DayCreated, 1);
    EXPECT_EQ(r1.rs_LastExecutedDate, -1);
    EXPECT_EQ(r2.rs_Category, "");
    EXPECT_EQ(r2.rs_Icon, "Write");
    EXPECT_EQ(r2.rs_DayCreated, 1);
    expectSameReminder(r3, reminderFrom(v3));

    // Saved again, every record is version "003".
    ASSERT_TRUE(Module1::Save_Reminders(path()));
    const QByteArray saved = readFile(path());
    EXPECT_EQ(saved.count("rObj003"), 3);
}

TEST_F(RemindersFile, ACountOfZeroLoadsNothing)
{
    // A whole record follows the header, but the second argument sets the stored count to 0. The
    // count decides how much is read, so the trailing bytes are ignored without an error.
    writeFile(path(), fileBytes({recordBytes(valuesWithId(1))}, 0));
    EXPECT_EQ(Module1::Load_Reminders(path()), 0);
    EXPECT_EQ(ReminderTable.size(), 21u);
    EXPECT_EQ(usedSlots(), 0u);
}

TEST_F(RemindersFile, DamagedFilesFailAndLeaveTheTableAsItWas)
{
    const QByteArray r1 = recordBytes(valuesWithId(1));
    const QByteArray r2 = recordBytes(valuesWithId(2));
    // Offset of the title's four-byte length inside a record; the title text starts at 39.
    const qsizetype titleLength = 35;
    // The hour-setup count of the default values' record (two setups, texts as in RecordValues).
    const RecordValues v = valuesWithId(2);
    // The texts stored before the count have variable length, so its offset is summed from the
    // same values that r2 is built from. 79 covers the fixed bytes up to the first action, and an
    // action adds 8 fixed bytes to its path and title.
    qsizetype setupCount = 79 + v.title.size() + v.text.size() + v.soundPath.size();
    for (const SlotValues& s : v.actions)
        setupCount += 8 + s.path.size() + s.title.size();
    // Takes the bytes by value, so r2 stays intact for the other rows. Four bytes from the offset
    // on must exist.
    auto patched = [](QByteArray bytes, qsizetype offset, qint32 value) {
        qToLittleEndian(value, bytes.data() + offset);
        return bytes;
    };
    RecordValues v004 = valuesWithId(2);
    v004.version = "004";

    // Several rows put the damage in the second record, after a good first one. A loader that
    // filled the table while reading would then leave the first record behind, which the slot
    // comparison below would catch. The wrong-tag row cuts off the 12 header bytes with mid(12)
    // and keeps the count. The rows with very large counts must fail on the bytes that are there,
    // not try to make room for that many entries.
    const struct
    {
        const char* name;
        std::optional<QByteArray> file; // none: no file at all
        qint32 result;
    } rows[] = {
        {"missing file", std::nullopt, -1},
        {"empty file", QByteArray(), -1},
        {"ten bytes", QByteArray("RSaveFile0"), -1},
        {"header without count", QByteArray("RSaveFile001\x01\x00", 14), -1},
        {"wrong tag", QByteArray("RSaveFilf001") + fileBytes({r1}).mid(12), -1},
        {"file version 002", fileBytes({r1}, std::nullopt, "002"), -2},
        {"record version 004", fileBytes({r1, recordBytes(v004)}), -2},
        {"second record tagged rObX", fileBytes({r1, "rObX" + r2.mid(4)}), -1},
        {"truncated inside a record", fileBytes({r1, r2}).chopped(9), -1},
        {"count larger than the records", fileBytes({r1, r2}, 3), -1},
        {"text length past the end", fileBytes({r1, patched(r2, titleLength, 1 << 28)}), -1},
        {"huge hour-setup count",
         fileBytes({r1, patched(r2, setupCount, std::numeric_limits<qint32>::max())}), -1},
        {"negative count", fileBytes({r1}, -5), -1},
        {"count of a million with few bytes", fileBytes({r1}, 1000000), -1},
        {"largest count", fileBytes({r1}, std::numeric_limits<qint32>::max()), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Gives 31 slots, a size that no load of these files would leave: one record would give
        // 22.
        RemindersModule::resetReminderTable(30);
        put(0, valuesWithId(50));
        put(4, valuesWithId(54));
        // Copies the slots but shares the reminder objects. The pointer comparison below therefore
        // proves that the same objects are still in place, not just equal ones.
        const auto before = ReminderTable;
        // Removes the file of the row before, so that a row without bytes really has no file.
        QFile::remove(path());
        if (row.file)
            writeFile(path(), *row.file);
        EXPECT_EQ(Module1::Load_Reminders(path()), row.result);
        ASSERT_EQ(ReminderTable.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(ReminderTable[i].InUse, before[i].InUse);
            EXPECT_EQ(ReminderTable[i].Reminder, before[i].Reminder);
        }
    }
}

TEST_F(RemindersFile, AFailingDeviceFailsTheWrite)
{
    put(0, valuesWithId(1));
    put(1, valuesWithId(2));
    const qsizetype full = fileBytes({recordBytes(valuesWithId(1)), recordBytes(valuesWithId(2))}).size();
    // The device accepts limit bytes and then fails, so the loop places the failure at each byte
    // of the file, the last one included. With full bytes of room the same write succeeds, which
    // shows that the limit caused the failures.
    for (qint64 limit = 0; limit < full; ++limit) {
        testsupport::FailDevice device(limit);
        EXPECT_FALSE(Module1::writeRemindersFile(device)) << "device fails after " << limit;
    }
    testsupport::FailDevice roomy(full);
    EXPECT_TRUE(Module1::writeRemindersFile(roomy));
}

TEST_F(RemindersFile, AFailedSaveIsReportedAndKeepsThePreviousFile)
{
    put(0, valuesWithId(1));
    ASSERT_TRUE(Module1::Save_Reminders(path()));
    const QByteArray previous = readFile(path());

    // Fills slots 1 to 39, so 40 reminders are saved. A record has at least 79 + 4 * 8 = 111
    // bytes, so the file needs more than 4440 and passes even the largest limit of 4000.
    for (int i = 1; i < 40; ++i)
        put(size_t(i), valuesWithId(i + 1));
    for (rlim_t limit : {rlim_t(0), rlim_t(16), rlim_t(100), rlim_t(4000)}) {
        services.dialogs.clear();
        {
            // The inner block ends the limiter's life before the checks, so the limit covers the
            // save alone.
            testsupport::FileSizeLimit disk(limit);
            EXPECT_FALSE(Module1::Save_Reminders(path())) << "limit " << limit;
        }
        ASSERT_EQ(services.dialogs.calls().size(), 1);
        // With the system's reason.
        EXPECT_EQ(services.dialogs.calls()[0].prompt,
                  "Error saving reminders\r\n" + path() +
                      ":\r\nFile too large\r\nThe earlier version of the file is kept.");
        EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbCritical + platform::vbOKOnly);
        EXPECT_EQ(readFile(path()), previous);
    }
    // No file there before: no earlier version is said to be kept.
    ASSERT_TRUE(platform::writeFileSafely(folder + "/a file", QByteArray("x")));
    EXPECT_FALSE(Module1::Save_Reminders(folder + "/a file/reminders.dat"));
    // The dialog of the last limit is still recorded, so the newest prompt is the one to compare.
    EXPECT_EQ(services.dialogs.prompts().last(),
              "Error saving reminders\r\n" + folder + "/a file/reminders.dat:\r\nNot a directory");
}

TEST_F(RemindersFile, AGoodStartUpLoadRefreshesTheBackup)
{
    const QByteArray file = fileBytes({recordBytes(valuesWithId(1))});
    writeFile(path(), file);
    // Differs from the file on purpose: equal bytes afterwards can come only from a new copy.
    writeFile(path("reminders.bak"), "an older copy");
    EXPECT_EQ(Module1::loadRemindersAtStartup(folder, examples), 0);
    EXPECT_EQ(usedSlots(), 1u);
    EXPECT_EQ(readFile(path("reminders.bak")), file);
    EXPECT_FALSE(QFileInfo::exists(path("reminders.dat.unreadable")));
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

TEST_F(RemindersFile, ADeferredBackupIsMadeLaterAndAlwaysBeforeASave)
{
    const QByteArray file = fileBytes({recordBytes(valuesWithId(1))});
    // Both orders must give the same backup. If a save ran before the copy had the loaded file,
    // the backup would hold the newly saved reminders instead.
    for (const bool saveFirst : {false, true}) {
        SCOPED_TRACE(saveFirst ? "a save comes first" : "the deferred call comes first");
        writeFile(path(), file);
        writeFile(path("reminders.bak"), "an older copy");
        EXPECT_EQ(Module1::loadRemindersAtStartup(folder, examples, Module1::StartupBackup::AfterShow), 0);
        EXPECT_EQ(usedSlots(), 1u);
        EXPECT_EQ(readFile(path("reminders.bak")), QByteArray("an older copy"));
        if (saveFirst) {
            // The added reminder makes the saved file differ from the loaded one, so a backup
            // taken too late would show. The load left 22 slots, so slot 2 exists.
            put(2, valuesWithId(2));
            ASSERT_TRUE(Module1::Save_Reminders(path()));
            EXPECT_NE(readFile(path()), file);
        } else {
            platform::AfterFirstPicture::takeAll();
        }
        // Made on a thread of its own, from the file as it was loaded: the save waits only until
        // the copy has opened it.
        platform::FailedLoadGuard::finishLastGoodCopies();
        // The backup holds the file as it was loaded, and is made once.
        EXPECT_EQ(readFile(path("reminders.bak")), file);
        // A second copy would overwrite this marker. When the save came first, the deferred call
        // is still waiting at this point and must find nothing left to do.
        writeFile(path("reminders.bak"), "touched");
        platform::AfterFirstPicture::takeAll();
        EXPECT_EQ(readFile(path("reminders.bak")), QByteArray("touched"));
        RemindersModule::resetReminderTable();
    }
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

TEST_F(RemindersFile, AFailedStartUpLoadKeepsTheFileAsideAndTellsWhy)
{
    const struct
    {
        const char* name;
        QByteArray file;
        qint32 result;
        QString message;
    } rows[] = {
        {"unsupported version", fileBytes({recordBytes(valuesWithId(1))}, std::nullopt, "002"), -2,
         "Error loading reminders configuration:\r\nVersion not supported\r\nIts bytes were kept as " +
             path("reminders.dat.unreadable") + "."},
        {"damaged", fileBytes({recordBytes(valuesWithId(1))}).chopped(1), -1,
         "Error loading reminders configuration:\r\nInvalid file\r\nIts bytes were kept as " +
             path("reminders.dat.unreadable") + "."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.dialogs.clear();
        RemindersModule::resetReminderTable();
        // This reminder must be gone afterwards: a failed start-up load leaves 21 free slots,
        // unlike a failed Load_Reminders, which keeps the table.
        put(3, valuesWithId(3));
        // Each row starts without kept copies (a later damaged file would get a numbered one).
        QFile::remove(path("reminders.dat.unreadable"));
        QFile::remove(path("reminders.bak.hold"));
        writeFile(path(), row.file);
        writeFile(path("reminders.bak"), "last good copy");
        EXPECT_EQ(Module1::loadRemindersAtStartup(folder, examples), row.result);
        EXPECT_EQ(ReminderTable.size(), 21u);
        EXPECT_EQ(usedSlots(), 0u);
        EXPECT_EQ(readFile(path("reminders.dat.unreadable")), row.file);
        // The bytes are copied, not moved, so the unreadable file also stays under its own name.
        // The backup must not be replaced by it.
        EXPECT_EQ(readFile(path()), row.file);
        EXPECT_EQ(readFile(path("reminders.bak")), QByteArray("last good copy"));
        ASSERT_EQ(services.dialogs.calls().size(), 1);
        EXPECT_EQ(services.dialogs.calls()[0].prompt, row.message);
        EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbCritical + platform::vbOKOnly);
    }
}

TEST_F(RemindersFile, WithoutAUserFileTheExamplesAreRead)
{
    writeFile(examples + "/examplereminders.dat",
              fileBytes({recordBytes(valuesWithId(1)), recordBytes(valuesWithId(2))}));
    EXPECT_EQ(Module1::loadRemindersAtStartup(folder, examples), 0);
    EXPECT_EQ(usedSlots(), 2u);
    // Examples are not the user's data, so reading them makes no backup.
    EXPECT_FALSE(QFileInfo::exists(path("reminders.bak")));
    EXPECT_TRUE(services.dialogs.calls().isEmpty());

    // Neither file: the table stays as start-up made it.
    QFile::remove(examples + "/examplereminders.dat");
    RemindersModule::resetReminderTable();
    EXPECT_EQ(Module1::loadRemindersAtStartup(folder, examples), 0);
    // The missing files count as success, and the table keeps the 51 slots of a reset instead of
    // the 21 of an empty load.
    EXPECT_EQ(ReminderTable.size(), 51u);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

} // namespace
