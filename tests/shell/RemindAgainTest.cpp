/*
 * Tests the "remind me again" code in three parts: reading the choices of minutes and their menu
 * captions, saving and loading the queue file, and the check that delivers or drops queued
 * entries. The queue, its last index and the choices are globals shared by all the tests, so
 * fixtures and tests that depend on them reset them first. File tests work in a temporary folder
 * and compare whole files byte for byte, including the copies kept aside from unusable ones. The
 * check tests use a fake clock and a host double that records the reminder slots it is asked to
 * show.
 */
#include "AlertHostDouble.h"
#include "TempEnv.h"
#include "TestServices.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/MessageWinRoutines.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/frmContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace MessageWinRoutines;
using Choices = std::vector<qint32>;

const Choices kDefaults{5, 10, 15, 30, 45, 60, 90, 120};

// ---- Choices read from "runagain.txt" --------------------------------------------------------------

struct ParseRow
{
    const char* name;
    QByteArray text;
    Choices expected;
};

TEST(RemindAgainOptions, ItemsThatCountAsChoices)
{
    // Items are split at line ends and commas, rounded to whole minutes, and kept only if the
    // result is at least 1. Rounding comes before that test: 0.5 goes to 0 and is skipped, while
    // 1.5 and 2.5 both go to 2 and both stay, so duplicates are allowed. An item that is not a
    // plain decimal number is skipped without stopping the rest.
    const ParseRow rows[] = {
        {"numbers, junk, zero and a fraction", "20\nabc\n0\n7.5", {20, 8}},
        {"CR LF, blanks and the header", "// header\r\n//\r\n\r\n  15 \r\n\t45\r\n", {15, 45}},
        {"commas", "5,10, 15,,x,30", {5, 10, 15, 30}},
        {"halves go to the even neighbour", "6.5\n2.5\n0.5\n1.5", {6, 2, 2}},
        {"sign and bare fraction", "+7\n.6\n3.", {7, 1, 3}},
        {"negatives are skipped", "-5\n-0.4\n5", {5}},
        {"no exponents, hex or words", "1e3\n0x10\ninf\nnan\n1,5", {1, 5}},
        {"too large to add to a minute of the day",
         "2147482208\n2147482209\n1e12\n99999999999999999999",
         {2147482208}},
        {"empty", "", {}},
    };
    for (const ParseRow& row : rows)
        EXPECT_EQ(parseRemindAgainOptions(row.text), row.expected) << row.name;
}

TEST(RemindAgainOptions, CaptionsOfChoices)
{
    // Whole hours end in a space, which is part of the caption; code that looks a choice up by its
    // caption has to include it. Hours are the largest unit, so 3000 minutes are 50 hours, not
    // days.
    const struct
    {
        qint32 minutes;
        const char* caption;
    } rows[] = {
        {5, "5 minutes"},
        {1, "1 minute"},
        {60, "1 hour "},
        {90, "1 hour and 30 minutes"},
        {120, "2 hours "},
        {61, "1 hour and 1 minute"},
        {150, "2 hours and 30 minutes"},
        {121, "2 hours and 1 minute"},
        {3000, "50 hours "},
    };
    for (const auto& row : rows)
        EXPECT_EQ(remindAgainCaption(row.minutes), QString::fromLatin1(row.caption)) << row.minutes;
}

class RemindAgainFilesTest : public ::testing::Test
{
protected:
    RemindAgainFilesTest()
    {
        resetRemindAgain();
        // The members are built before this body runs, so the folder is made inside the temporary
        // environment.
        platform::dataDir(); // made on first use, as at start-up
    }

    QString dataFile() const { return env.programData() + "/runagain.txt"; }
    QString resourceFile() const { return env.resources() + "/runagain.txt"; }
    static void write(const QString& path, const QByteArray& bytes)
    {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(platform::writeFileSafely(path, bytes));
    }
    static QByteArray read(const QString& path)
    {
        // The marker keeps a missing file apart from an empty one, which reads as no bytes.
        return platform::readWholeFile(path).value_or("(missing)");
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
};

// The size is checked by itself because the file has CR LF line ends: a change to bare LF would
// shorten it from 119 bytes. Parsing it back ties the text to the list of defaults.
TEST_F(RemindAgainFilesTest, DefaultFileIsExact)
{
    const QByteArray expected = "// List of options in the \"Remind me again\" menu\r\n//\r\n"
                                "// This values are in minutes\r\n\r\n"
                                "5\r\n10\r\n15\r\n30\r\n45\r\n60\r\n90\r\n120\r\n";
    EXPECT_EQ(defaultRemindAgainFile(), expected);
    EXPECT_EQ(defaultRemindAgainFile().size(), 119);
    EXPECT_EQ(parseRemindAgainOptions(defaultRemindAgainFile()), kDefaults);
}

TEST_F(RemindAgainFilesTest, MissingFileGivesDefaultsAndIsWrittenIntoTheDataFolder)
{
    LoadRemindAgainOptions();
    EXPECT_EQ(RemindAgainOptions, kDefaults);
    EXPECT_EQ(read(dataFile()), defaultRemindAgainFile());
    EXPECT_FALSE(QFileInfo::exists(resourceFile())) << "the resource folder is only read";
    EXPECT_EQ(frmContainer::instance().mnuOptionsRA(),
              QStringList({"5 minutes", "10 minutes", "15 minutes", "30 minutes", "45 minutes", "1 hour ",
                           "1 hour and 30 minutes", "2 hours "}));
    EXPECT_EQ(RemindAgainLastIndex, -1);
    // The queue keeps spare slots, so its size says nothing about how many entries wait.
    // RemindAgainLastIndex does, and -1 means none.
    EXPECT_EQ(RemindAgainQueue.size(), 101u);
}

TEST_F(RemindAgainFilesTest, EmptyOrJunkFileIsReplacedByTheDefaults)
{
    // In the data folder: replaced there, a file with text in it kept aside first.
    write(dataFile(), "");
    LoadRemindAgainOptions();
    EXPECT_EQ(RemindAgainOptions, kDefaults);
    EXPECT_EQ(read(dataFile()), defaultRemindAgainFile());
    EXPECT_FALSE(QFileInfo::exists(platform::asideName(dataFile())));

    // No item here is a choice: two are words and the 0 after the comma is not positive. The file
    // still holds the user's text, so it is copied aside before the defaults replace it, unlike
    // the empty file above, which leaves no copy.
    write(dataFile(), "// mine\r\nsoon\r\nlater, 0\r\n");
    LoadRemindAgainOptions();
    EXPECT_EQ(RemindAgainOptions, kDefaults);
    EXPECT_EQ(read(dataFile()), defaultRemindAgainFile());
    EXPECT_EQ(read(platform::asideName(dataFile())), "// mine\r\nsoon\r\nlater, 0\r\n");
    EXPECT_EQ(frmContainer::instance().mnuOptionsRA().size(), 8);
}

// An unusable file in the resource folder is neither changed nor copied; the replacement goes to
// the data folder, which is read first on the next load.
TEST_F(RemindAgainFilesTest, JunkResourceFileIsLeftAndTheDefaultsGoToTheDataFolder)
{
    write(resourceFile(), "abc\r\n0\r\n");
    LoadRemindAgainOptions();
    EXPECT_EQ(RemindAgainOptions, kDefaults);
    EXPECT_EQ(read(resourceFile()), "abc\r\n0\r\n");
    EXPECT_EQ(read(dataFile()), defaultRemindAgainFile());
}

TEST_F(RemindAgainFilesTest, DataFolderIsReadBeforeTheResourceFolder)
{
    write(resourceFile(), "5\r\n10\r\n");
    LoadRemindAgainOptions();
    EXPECT_EQ(RemindAgainOptions, (Choices{5, 10}));
    EXPECT_FALSE(QFileInfo::exists(dataFile())) << "a usable file is not rewritten";

    // The first load wrote nothing here, so this is the first file in the data folder. It wins
    // over the usable resource file, and the menu is rebuilt from its two choices instead of
    // adding to the earlier ones.
    write(dataFile(), "20\nabc\n0\n7.5");
    LoadRemindAgainOptions();
    EXPECT_EQ(RemindAgainOptions, (Choices{20, 8}));
    EXPECT_EQ(frmContainer::instance().mnuOptionsRA(), QStringList({"20 minutes", "8 minutes"}));
}

// The list is cut after the first 101 choices, 1 to 101, but the file with all 200 is still usable
// and stays as it is.
TEST_F(RemindAgainFilesTest, AtMost101ChoicesAndTheFileIsKept)
{
    QByteArray text;
    for (int v = 1; v <= 200; ++v)
        text += QByteArray::number(v) + "\r\n";
    write(dataFile(), text);
    LoadRemindAgainOptions();
    ASSERT_EQ(RemindAgainOptions.size(), 101u);
    EXPECT_EQ(RemindAgainOptions.front(), 1);
    EXPECT_EQ(RemindAgainOptions.back(), 101);
    EXPECT_EQ(frmContainer::instance().mnuOptionsRA().size(), 101);
    EXPECT_EQ(read(dataFile()), text);
}

TEST_F(RemindAgainFilesTest, UnwritableDataFolderStillGivesTheDefaults)
{
    QFile::setPermissions(env.programData(), QFile::ReadOwner | QFile::ExeOwner);
    LoadRemindAgainOptions();
    // Write permission comes back before the check so that the temporary folder can be removed
    // afterwards. Only the choices in memory are compared, so the test also holds for an account
    // that may write despite the permissions.
    QFile::setPermissions(env.programData(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(RemindAgainOptions, kDefaults);
}

// Compares bytes, not parsed choices, so a change to either the shipped file or the built-in text,
// even in a line end, has to be made in both.
TEST(RemindAgainOptions, ShippedFileIsTheDefaultFile)
{
    EXPECT_EQ(platform::readWholeFile(
                  QDir::cleanPath(QStringLiteral(TOLVANE_TEST_DATA "/../../resources/runagain.txt"))),
              defaultRemindAgainFile());
}

// ---- The queue file ------------------------------------------------------------------------------

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
    return b;
}

// The last index is passed apart from the entries so that a test can build a file in which the two
// disagree. A well-formed file has an index one below the number of entries and takes 16 bytes
// plus 16 for each entry.
QByteArray queueBytes(qint32 last, const std::vector<RemindAgainEntry>& entries)
{
    QByteArray b = "RA_Reminders" + le32(last);
    for (const RemindAgainEntry& e : entries)
        b += le32(e.DueDay) + le32(e.DueMinute) + le32(e.rs_ID) + le32(e.rs_ID2);
    return b;
}

// Only the slots up to the last index count; those behind it may hold leftovers. With a last index
// of -1 the range is empty.
std::vector<RemindAgainEntry> queued()
{
    return std::vector<RemindAgainEntry>(RemindAgainQueue.begin(),
                                         RemindAgainQueue.begin() + (RemindAgainLastIndex + 1));
}

class RemindAgainQueueFileTest : public RemindAgainFilesTest
{
protected:
    QString queueFile() const { return env.root() + "/rareminders.dat"; }
    // In the order day, minute, id, second id. The values reach the edges of the format: the last
    // minute of a day, negative numbers and the largest 32-bit id.
    const std::vector<RemindAgainEntry> three{{9000, 5, 1, 111}, {9001, 1439, 2, -7}, {-1, 0, 0x7FFFFFFF, 3}};
};

TEST_F(RemindAgainQueueFileTest, EmptyQueueIsTagAndMinusOne)
{
    ASSERT_TRUE(SaveRemindAgainQueue(queueFile()));
    const QByteArray bytes = read(queueFile());
    EXPECT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes, QByteArray::fromHex("52415F52656D696E64657273FFFFFFFF"));

    // A load replaces the queue and does not add to it: this entry must be gone after the empty
    // file is read.
    AddRemindAgainEntry(1, 2, 3, 4);
    ASSERT_TRUE(LoadRemindAgainQueue(queueFile()));
    EXPECT_EQ(RemindAgainLastIndex, -1);
}

TEST_F(RemindAgainQueueFileTest, EntriesAreWrittenAndReadInTheirOrder)
{
    // The ids come first in this call but last in the entry and in the file, so the arguments
    // cannot be passed in field order.
    for (const RemindAgainEntry& e : three)
        AddRemindAgainEntry(e.rs_ID, e.rs_ID2, e.DueDay, e.DueMinute);
    ASSERT_TRUE(SaveRemindAgainQueue(queueFile()));
    // The stored 2 is the index of the last of three entries, not their number. 9000 is 2328 in
    // hexadecimal and so stands as 28 23 00 00; -7 stands as F9 FF FF FF.
    const QByteArray expected = QByteArray::fromHex("52415F52656D696E64657273"
                                                    "02000000"
                                                    "28230000"
                                                    "05000000"
                                                    "01000000"
                                                    "6F000000"
                                                    "29230000"
                                                    "9F050000"
                                                    "02000000"
                                                    "F9FFFFFF"
                                                    "FFFFFFFF"
                                                    "00000000"
                                                    "FFFFFF7F"
                                                    "03000000");
    EXPECT_EQ(read(queueFile()), expected);

    resetRemindAgain();
    ASSERT_TRUE(LoadRemindAgainQueue(queueFile()));
    EXPECT_EQ(queued(), three);
    EXPECT_FALSE(QFileInfo::exists(platform::asideName(queueFile())));

    // Room to add after a load of a full file.
    AddRemindAgainEntry(5, 6, 7, 8);
    EXPECT_EQ(RemindAgainLastIndex, 3);
}

// Bytes after the counted entries: those entries load, and the whole file is kept before the
// exit writes them alone; it never becomes the last good copy.
TEST_F(RemindAgainQueueFileTest, TrailingBytesLoadTheCountedEntriesAndKeepTheWholeFile)
{
    const QByteArray bytes = queueBytes(0, {three[0]}) + queueBytes(1, {three[1], three[2]});
    write(queueFile(), bytes);
    // True although bytes are left over, since the one counted entry is complete; the 48 bytes
    // behind it are the reason for the copy.
    EXPECT_TRUE(LoadRemindAgainQueue(queueFile()));
    EXPECT_EQ(queued(), (std::vector<RemindAgainEntry>{three[0]}));
    EXPECT_EQ(read(platform::asideName(queueFile())), bytes);
    EXPECT_FALSE(QFileInfo::exists(platform::lastGoodName(queueFile())));
}

TEST_F(RemindAgainQueueFileTest, DamagedFilesLoadWhatIsThereAndAreKeptAside)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        std::vector<RemindAgainEntry> expected;
    } rows[] = {
        {"another tag", "XA_Reminders" + le32(-1), {}},
        {"shorter than the tag", "RA_Rem", {}},
        {"no last index", "RA_Reminders" + le32(0).left(3), {}},
        {"last index below -1", queueBytes(-5, three), {}},
        {"huge last index", queueBytes(0x7FFFFFFF, {three[0]}), {three[0]}},
        {"cut inside an entry", queueBytes(2, three).left(16 + 16 * 2 + 9), {three[0], three[1]}},
        {"nothing after the last index", queueBytes(1, {}), {}},
    };
    for (const auto& row : rows) {
        resetRemindAgain();
        // Removed for each row; otherwise a copy left by the row before could stand in for one
        // that was never made.
        QFile::remove(platform::asideName(queueFile()));
        write(queueFile(), row.bytes);
        EXPECT_FALSE(LoadRemindAgainQueue(queueFile())) << row.name;
        EXPECT_EQ(queued(), row.expected) << row.name;
        EXPECT_EQ(read(platform::asideName(queueFile())), row.bytes) << row.name;
        // The queue still takes entries.
        AddRemindAgainEntry(1, 1, 1, 1);
        // The new entry goes right behind those loaded, so its index equals their number: 0 after
        // a file that gave none, 2 after the cut one.
        EXPECT_EQ(RemindAgainLastIndex, static_cast<qint32>(row.expected.size())) << row.name;
    }
}

TEST_F(RemindAgainQueueFileTest, DamagedFileIsNotReplacedWhileNoCopyOfItCouldBeKept)
{
    const QByteArray damaged = "XA_Reminders" + le32(-1);
    write(queueFile(), damaged);
    ASSERT_TRUE(QDir().mkpath(platform::asideName(queueFile()))); // a folder in the copy's way
    EXPECT_FALSE(LoadRemindAgainQueue(queueFile()));
    AddRemindAgainEntry(1, 2, 3, 4);
    // The save refuses and returns false, because writing now would destroy the only copy of the
    // damaged bytes. The entry stays queued, so a later save can still store it.
    EXPECT_FALSE(SaveRemindAgainQueue(queueFile()));
    EXPECT_EQ(read(queueFile()), damaged);

    ASSERT_TRUE(QDir(platform::asideName(queueFile())).removeRecursively());
    // With the way free, the save itself first makes the copy that the load could not, then writes
    // the queue: 32 bytes for the one entry.
    EXPECT_TRUE(SaveRemindAgainQueue(queueFile()));
    EXPECT_EQ(read(platform::asideName(queueFile())), damaged);
    EXPECT_EQ(read(queueFile()).size(), 32);
}

// ---- Adding, deleting and the check --------------------------------------------------------------

TEST(RemindAgainQueue, AddGrowsAndDeleteMovesTheLastEntryIn)
{
    resetRemindAgain();
    // 150 entries go past the 101 slots that the queue starts with, so adding has to enlarge it.
    for (qint32 i = 0; i < 150; ++i)
        AddRemindAgainEntry(i, 0, 0, 0);
    EXPECT_EQ(RemindAgainLastIndex, 149);
    EXPECT_GE(RemindAgainQueue.size(), 150u);

    // The last entry fills the gap, so a delete does not keep the order, and an index held from
    // before may now mean another entry. Deleting the last entry itself only lowers the last
    // index.
    DeleteRemindAgainEntry(10);
    EXPECT_EQ(RemindAgainQueue[10].rs_ID, 149);
    EXPECT_EQ(RemindAgainLastIndex, 148);
    DeleteRemindAgainEntry(148);
    EXPECT_EQ(RemindAgainLastIndex, 147);
    EXPECT_EQ(RemindAgainQueue[147].rs_ID, 147);
    DeleteRemindAgainEntry(148); // past the last: nothing
    DeleteRemindAgainEntry(-1);
    EXPECT_EQ(RemindAgainLastIndex, 147);
}

class RemindAgainCheckTest : public ::testing::Test
{
protected:
    RemindAgainCheckTest()
    {
        ts.clock.set(2024, 5, 15, 23, 50);
        // The clock is set before the time routines start, so that today is the day of the fake
        // clock.
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        today = TimeRoutines::GetTodayDayNumber();
        resetRemindAgain();
        RemindersModule::resetReminderTable(20);
        // Slots 2, 4 and 6 hold ids 20, 40 and 60, all with the second id 7. Entries name
        // reminders by both ids, while the host is handed the slot, so tests expect slot numbers
        // in delivered.
        for (int slot : {2, 4, 6}) {
            auto r = std::make_shared<ReminderClass>();
            r->rs_ID = slot * 10;
            r->rs_ID2 = 7;
            RemindersModule::ReminderTable[static_cast<size_t>(slot)] = {-1, 0, r};
        }
        host.onShowReminder = [this](qint32 slot) { delivered.push_back(slot); };
    }
    ~RemindAgainCheckTest() override
    {
        // The table and the queue are globals that outlive the fixture, so they are emptied for
        // the next test.
        RemindersModule::resetReminderTable();
        resetRemindAgain();
    }

    testsupport::TestServices ts;
    alerttest::AlertHostDouble host;
    qint32 today = 0;
    std::vector<qint32> delivered;
};

TEST_F(RemindAgainCheckTest, DueEntriesAreDeliveredOnceWithinTwoChecks)
{
    AddRemindAgainEntry(20, 7, today, 23 * 60 + 45);
    AddRemindAgainEntry(40, 7, today, 23 * 60 + 50);
    AddRemindAgainEntry(60, 7, today, 23 * 60 + 51); // waits
    // Removing an entry moves the last one into its place, where a single pass may miss it, so the
    // test allows two checks. For the same reason the order of delivery is left open and the slots
    // are sorted. At 23:50, minute 1430, the entries for 1425 and 1430 are due and 1431 is not.
    CheckRemindAgainQueue();
    CheckRemindAgainQueue();
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (std::vector<qint32>{2, 4}));
    ASSERT_EQ(RemindAgainLastIndex, 0);
    EXPECT_EQ(RemindAgainQueue[0].rs_ID, 60);

    CheckRemindAgainQueue();
    EXPECT_EQ(delivered.size(), 2u) << "nothing comes twice";
}

TEST_F(RemindAgainCheckTest, EntryForTomorrowWaitsPastMidnight)
{
    // Minute 5 is below the current 1430, so by the minute alone the entry would come at once; its
    // day holds it back.
    AddRemindAgainEntry(20, 7, today + 1, 5);
    // 180 steps of 5 seconds are 15 minutes. The last check in the loop runs at 00:04:55, the one
    // after it at 00:05:00. Nothing but the check is called in between, so it has to notice the
    // new day by itself.
    for (int step = 0; step < 12 * 15; ++step) { // 23:50 to 00:05, every five seconds
        CheckRemindAgainQueue();
        EXPECT_TRUE(delivered.empty()) << ts.clock.now().toString().toStdString();
        ts.clock.advanceMs(5000);
    }
    EXPECT_EQ(ts.clock.now().time(), QTime(0, 5));
    CheckRemindAgainQueue();
    EXPECT_EQ(delivered, (std::vector<qint32>{2}));
    EXPECT_EQ(RemindAgainLastIndex, -1);
}

TEST_F(RemindAgainCheckTest, MissingRemindersAndEarlierDaysAreDropped)
{
    AddRemindAgainEntry(20, 8, today, 0);        // id pair no longer in the table
    AddRemindAgainEntry(40, 7, today - 1, 0);    // yesterday
    AddRemindAgainEntry(60, 7, today - 1, 1500); // yesterday, never due
    // Minute 0 has already passed today, but a later day outweighs it.
    AddRemindAgainEntry(20, 7, today + 3, 0);    // later: waits
    CheckRemindAgainQueue();
    CheckRemindAgainQueue();
    EXPECT_TRUE(delivered.empty());
    ASSERT_EQ(RemindAgainLastIndex, 0);
    EXPECT_EQ(RemindAgainQueue[0].DueDay, today + 3);
}

TEST_F(RemindAgainCheckTest, ReminderMovedToAnotherSlotIsFoundByItsIds)
{
    AddRemindAgainEntry(60, 7, today, 0);
    RemindersModule::DeleteReminderSlot(2); // slot 6 moves down
    CheckRemindAgainQueue();
    ASSERT_EQ(delivered.size(), 1u);
    // The id is looked up through the delivered slot, so the test does not depend on where the
    // reminder moved to.
    EXPECT_EQ(RemindersModule::ReminderTable[static_cast<size_t>(delivered[0])].Reminder->rs_ID, 60);
}

} // namespace
