/*
 * Checks what the start-up load makes of a reminders file that is good, absent, damaged or of
 * another version. Each table row picks the bytes put in a temporary user folder and whether the
 * examples lie beside the program; one parameterized test then loads and compares the dialogs, the
 * reminder table and the files on disk. The reminder table is global, so the fixture and the file
 * builder both reset it, and a row's bytes must be built before its load.
 */
#include "shell/DataFiles.h"

#include "TempEnv.h"
#include "TestServices.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

using RemindersModule::ReminderTable;

const QString kExamples = QStringLiteral(TOLVANE_SOURCE_DIR "/resources/examplereminders.dat");

class DataFilesTest : public ::testing::Test
{
protected:
    DataFilesTest()
    {
        QDir().mkpath(userFolder);
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
    }

    QString user(const char* name) const { return platform::joinPath(userFolder, QString::fromLatin1(name)); }
    QString program(const char* name) const
    {
        return platform::joinPath(env.resources(), QString::fromLatin1(name));
    }
    void put(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(platform::writeFileSafely(path, bytes));
    }
    static std::optional<QByteArray> read(const QString& path) { return platform::readWholeFile(path); }

    static int remindersInUse()
    {
        int n = 0;
        for (const auto& slot : ReminderTable)
            n += slot.InUse == -1 ? 1 : 0;
        return n;
    }

    // A reminders file of `count` reminders made by our own writer.
    static QByteArray remindersFile(int count)
    {
        // The writer gets only the buffer and takes the reminders from the global table, so
        // whatever the table held is lost here. `count` must fit the slots a reset gives, 51 by
        // the row without examples.
        RemindersModule::resetReminderTable();
        for (int i = 0; i < count; ++i) {
            auto r = std::make_shared<ReminderClass>();
            r->SetDefaultValues();
            r->rs_ID = i + 1;
            r->rs_Title = QStringLiteral("Reminder %1").arg(i + 1);
            ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Module1::writeRemindersFile(buffer);
        // Emptied again so that no reminder counted after a load can be left over from building
        // the file.
        RemindersModule::resetReminderTable();
        return buffer.data();
    }

    // Must stay above userFolder, whose initializer calls env.programData(): members are built in
    // declaration order.
    testsupport::TempEnv env;
    testsupport::TestServices services;
    const QString userFolder = env.programData() + "/User-1";
};

enum class UserFile { None, Good, Version002, WrongTag, CutShort };

struct RemindersCase
{
    const char* name;
    UserFile remindersDat;
    bool examplesBesideProgram;
    QString message; // "" when none is shown
    // Counts free slots too: the good file's 3 reminders plus 21 free slots make 24, of which
    // `inUse` counts 3.
    size_t tableSize;
    int inUse;
    bool backupIsCopy; // else "reminders.bak" keeps what it held
};

class RemindersAtStartup : public DataFilesTest, public ::testing::WithParamInterface<RemindersCase>
{};

TEST_P(RemindersAtStartup, LoadsOrFallsBackAndKeepsTheUsersBytes)
{
    const RemindersCase& c = GetParam();
    const QByteArray oldBackup("backup of an earlier start");
    put(user("reminders.bak"), oldBackup);
    std::optional<QByteArray> bytes;
    switch (c.remindersDat) {
    case UserFile::None:
        break;
    case UserFile::Good:
        bytes = remindersFile(3);
        break;
    case UserFile::Version002:
        // The tag has its full 12 bytes and the zeros give a count of 0, so the refusal comes from
        // the version digits, not from missing bytes.
        bytes = QByteArray("RSaveFile002") + QByteArray(4, '\0');
        break;
    case UserFile::WrongTag:
        bytes = QByteArray("RSaveFil_001") + QByteArray(4, '\0');
        break;
    case UserFile::CutShort:
        // Tag and count take 16 bytes, which leaves 44 for the records while the count still says
        // 2.
        bytes = remindersFile(2).left(60);
        break;
    }
    if (bytes)
        put(user("reminders.dat"), *bytes);
    if (c.examplesBesideProgram) {
        ASSERT_TRUE(QFile::copy(kExamples, program("examplereminders.dat")));
    }
    RemindersModule::resetReminderTable(); // as the start-up makes it

    DataFiles::LoadDataFiles(userFolder, env.resources());

    // Prompts about other data files are dropped, so a row judges the reminders' messages alone.
    const QStringList reminderMessages = services.dialogs.prompts().filter("reminders");
    if (c.message.isEmpty()) {
        EXPECT_TRUE(reminderMessages.isEmpty()) << reminderMessages.join('|').toStdString();
    } else {
        ASSERT_EQ(reminderMessages, QStringList{c.message});
        EXPECT_EQ(services.dialogs.calls().front().style, platform::vbCritical + platform::vbOKOnly);
    }
    EXPECT_EQ(ReminderTable.size(), c.tableSize);
    EXPECT_EQ(remindersInUse(), c.inUse);
    // Only a load that succeeded may replace the backup; after a damaged file the earlier one must
    // survive.
    EXPECT_EQ(read(user("reminders.bak")), c.backupIsCopy ? bytes : oldBackup);
    // A file that failed to load is kept whole beside it; a good one needs no such copy.
    const bool failed = !c.message.isEmpty();
    EXPECT_EQ(read(user("reminders.dat.unreadable")), failed ? bytes : std::nullopt);
    // With no file put, `bytes` is empty, so this also expects that the load creates none.
    EXPECT_EQ(read(user("reminders.dat")), bytes) << "start-up never rewrites the file";
}

// Rows with a damaged file have the examples at hand yet expect 0 in use: examples stand in for an
// absent file, not a bad one. Row names become test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemindersAtStartup,
    ::testing::Values(
        RemindersCase{"FirstStartGetsTheExamples", UserFile::None, true, "", 9 + 21, 9, false},
        RemindersCase{"FirstStartWithoutExamplesKeepsTheEmptyTable", UserFile::None, false, "", 51, 0, false},
        RemindersCase{"GoodFileIsBackedUp", UserFile::Good, true, "", 3 + 21, 3, true},
        RemindersCase{"UnsupportedVersion", UserFile::Version002, true,
                      "Error loading reminders configuration:\r\nVersion not supported", 21, 0, false},
        RemindersCase{"WrongTag", UserFile::WrongTag, true,
                      "Error loading reminders configuration:\r\nInvalid file", 21, 0, false},
        RemindersCase{"CutShortInsideARecord", UserFile::CutShort, true,
                      "Error loading reminders configuration:\r\nInvalid file", 21, 0, false}),
    [](const ::testing::TestParamInfo<RemindersCase>& row) { return std::string(row.param.name); });

} // namespace
