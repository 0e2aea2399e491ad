// Damaged files, restarts and large texts: no sequence of starts and exits leaves the user's
// folder without the last content that loaded well, and no save shortens a stored text.
#include "FileTouches.h"
#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/ReminderFile.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "platform/BinaryStream.h"
#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/DataFiles.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/Module1_Settings.h"
#include "shell/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <QtEndian>

#include <functional>
#include <mutex>
#include <set>

namespace {

using RemindersModule::ReminderTable;

QByteArray written(const std::function<bool(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(buffer));
    return buffer.data();
}

// A reminders file of `count` reminders, the first one "Pay the rent".
QByteArray goodReminders(int count = 1)
{
    RemindersModule::resetReminderTable();
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = 7 + i;
        r->rs_Title = i == 0 ? QStringLiteral("Pay the rent") : QStringLiteral("Reminder %1").arg(i);
        ReminderTable[size_t(i)] = {-1, 0, r};
    }
    QByteArray bytes = written([](QIODevice& d) { return Module1::writeRemindersFile(d); });
    RemindersModule::resetReminderTable();
    return bytes;
}

QByteArray goodLinks()
{
    const LinkArray links{{"0https://www.example.com/", "My page", "", 0, 0}};
    return written([&](QIODevice& d) { return Module1::writeLinksFile(d, links, 0); });
}

QByteArray goodNotes()
{
    NotesModule::NoteCategoryNames names;
    names[0] = QStringLiteral("Mine");
    const std::vector<NoteRecord> notes{{-1, "My note", "Line one\r\nLine two", 100, 200, 300, 0}};
    return written([&](QIODevice& d) { return Module1::writeNotesFile(d, names, notes, 0); });
}

QByteArray goodQueue()
{
    return written([](QIODevice& d) {
        platform::BinaryWriter w(d);
        w.raw("RA_Reminders");
        for (qint32 v : {0, 9000, 600, 7, 1})
            w.i32(v);
        return w.ok();
    });
}

using testsupport::writeInPlace;

// Installs settle hooks for one test and takes them away after it. The hooks may be called on
// the threads that read the links and the notes.
class SettleHooksForTest
{
public:
    SettleHooksForTest(std::function<void(const QString& name)> beforeRead,
                       std::function<void(const QString& name)> pause)
    {
        platform::setSettleHooks({[this, beforeRead](const QString& path) {
                                      const std::lock_guard lock(m_mutex);
                                      beforeRead(QFileInfo(path).fileName());
                                  },
                                  [this, pause](const QString& path) {
                                      const std::lock_guard lock(m_mutex);
                                      pause(QFileInfo(path).fileName());
                                  }});
    }
    ~SettleHooksForTest() { platform::setSettleHooks({}); }

private:
    std::mutex m_mutex;
};

struct DataFile
{
    const char* name;
    QByteArray good;
    QByteArray firstDamage;
    QByteArray secondDamage;
};

class DataSafety : public ::testing::Test
{
protected:
    QString user(const QString& name = {}) const
    {
        return platform::joinPath(platform::joinPath(env.programData(), QStringLiteral("User-1")), name);
    }
    std::optional<QByteArray> read(const QString& name) const { return platform::readWholeFile(user(name)); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        ASSERT_TRUE(platform::writeFileSafely(user(name), bytes));
    }

    // One run of the program as far as the data files go: the start-up reads, the exit writes.
    void run()
    {
        DataFiles::loadDataFiles(user(), env.resources());
        RemindersModule::LoadCategories(user());
        DataFiles::saveDataFiles(user());
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
};

TEST_F(DataSafety, DamagedStartsAndRestartsKeepTheLastGoodContentOfEveryFile)
{
    ASSERT_TRUE(platform::ensurePrivateDir(user()));
    const QByteArray reminders = goodReminders(), links = goodLinks(), notes = goodNotes(),
                     queue = goodQueue();
    const std::vector<DataFile> files = {
        {"reminders.dat", reminders, reminders.left(reminders.size() / 2),
         reminders.left(reminders.size() / 3)},
        {"links.dat", links, links.left(links.size() / 2), links.left(links.size() / 3)},
        {"notes.dat", notes, notes.left(notes.size() / 2), notes.left(notes.size() / 3)},
        {"rareminders.dat", queue, queue.left(20), queue.left(24)},
        {"rcategories.txt", "Mine;Gift\r\nOther;Home\r\n", "\x01\x02 junk\r\n", "Mine\r\nmore junk\r\n"},
    };
    auto lastGood = [&](const DataFile& f) {
        return platform::lastGoodName(user(QString::fromLatin1(f.name)));
    };
    auto expectLastGoodKept = [&](const char* when) {
        for (const DataFile& f : files)
            EXPECT_EQ(platform::readWholeFile(lastGood(f)), f.good) << f.name << ": " << when;
    };

    for (const DataFile& f : files)
        write(QString::fromLatin1(f.name), f.good);
    run();
    expectLastGoodKept("a good start");

    for (const DataFile& f : files)
        write(QString::fromLatin1(f.name), f.firstDamage);
    run();
    expectLastGoodKept("a damaged start and its exit");
    run();
    expectLastGoodKept("the start after, which reads what the exit wrote");

    for (const DataFile& f : files)
        write(QString::fromLatin1(f.name), f.secondDamage);
    run();
    run();
    expectLastGoodKept("a second damaged start and the next start");
    for (const DataFile& f : files) {
        const QString name = QString::fromLatin1(f.name);
        EXPECT_EQ(read(name + ".unreadable"), f.firstDamage) << f.name << ": the first kept copy stays";
        EXPECT_EQ(read(name + ".unreadable.2"), f.secondDamage) << f.name << ": the second gets its own";
        EXPECT_FALSE(QFile::exists(user(name + ".unreadable.3"))) << f.name << ": a copy is kept once";
    }

    // The user puts the last good copy back: that start is a good start again.
    for (const DataFile& f : files)
        write(QString::fromLatin1(f.name), f.good);
    run();
    for (const DataFile& f : files) {
        EXPECT_FALSE(QFile::exists(platform::FailedLoadGuard::holdName(user(QString::fromLatin1(f.name)))))
            << f.name;
        EXPECT_EQ(read(QString::fromLatin1(f.name)), f.good) << f.name;
    }
    expectLastGoodKept("the restored start");
}

// Each data file, written in place by another program while it is read (cut to half just before
// the read, whole again later): written back while the read waits, it loads whole; written back
// only after the load, both its versions are kept before the exit writes over it.
TEST_F(DataSafety, AFileCutAndWrittenBackWhileReadLoadsWholeOrKeepsEveryVersion)
{
    ASSERT_TRUE(platform::ensurePrivateDir(user()));
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"reminders.dat", goodReminders()},
        {"rareminders.dat", goodQueue()},
        {"links.dat", goodLinks()},
        {"notes.dat", goodNotes()},
        {"rcategories.txt", "Mine;Gift\r\nOther;Home\r\n"},
    };
    for (const bool backWhileWaiting : {true, false}) {
        for (const auto& [name, good] : files) {
            SCOPED_TRACE((backWhileWaiting ? "written back while the read waits: " : "written back later: ") +
                         name.toStdString());
            ASSERT_TRUE(QDir(user()).removeRecursively());
            ASSERT_TRUE(platform::ensurePrivateDir(user()));
            for (const auto& [other, bytes] : files)
                write(other, bytes);
            services.dialogs.clear();
            const QString path = user(name);
            const QByteArray half = good.left(good.size() / 2 + 3); // inside a record or a line
            int reads = 0;
            int pauses = 0;
            {
                const SettleHooksForTest hooks(
                    [&](const QString& read) {
                        if (read == name && reads++ == 0)
                            writeInPlace(path, half);
                    },
                    [&](const QString& waiting) {
                        if (waiting == name && pauses++ == 0 && backWhileWaiting)
                            writeInPlace(path, good);
                    });
                // The categories first, as the toolbar's load reads them.
                RemindersModule::LoadCategories(user());
                DataFiles::loadDataFiles(user(), env.resources());
            }
            EXPECT_EQ(reads, 2) << "read once more after the file settled";
            EXPECT_GE(pauses, 10);
            EXPECT_LE(pauses, 40);
            if (backWhileWaiting) {
                DataFiles::saveDataFiles(user());
                EXPECT_TRUE(services.dialogs.calls().isEmpty())
                    << services.dialogs.prompts().join('|').toStdString();
                EXPECT_FALSE(QFile::exists(path + ".unreadable"));
                EXPECT_EQ(platform::readWholeFile(platform::lastGoodName(path)), good);
                EXPECT_EQ(read(name), good);
                continue;
            }
            writeInPlace(path, good);
            DataFiles::saveDataFiles(user());
            EXPECT_EQ(read(name + ".unreadable"), half);
            EXPECT_EQ(read(name + ".changed"), good) << "the file as it stood before the exit wrote";
            EXPECT_FALSE(QFile::exists(platform::lastGoodName(path)));
        }
    }
}

// A damaged file that another program only goes over after its load (a new time, mode or link,
// the same bytes put back) is still the copy kept at the load: the exit keeps no second copy of
// it and says nothing more than the load did.
TEST_F(DataSafety, ADamagedFileOnlyGoneOverAfterItsLoadIsNotKeptAgain)
{
    const QByteArray reminders = goodReminders(), links = goodLinks(), notes = goodNotes(),
                     queue = goodQueue();
    const std::vector<std::pair<QString, QByteArray>> damaged = {
        {"reminders.dat", reminders.left(reminders.size() / 2)},
        {"links.dat", links.left(links.size() / 2)},
        {"notes.dat", notes.left(notes.size() / 2)},
        {"rareminders.dat", queue.left(20)},
        {"rcategories.txt", "\x01\x02 junk\r\n"},
    };
    for (const testsupport::FileTouch& way : testsupport::fileTouches()) {
        if (!way.sameBytes)
            continue;
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(QDir(user()).removeRecursively());
        ASSERT_TRUE(platform::ensurePrivateDir(user()));
        for (const auto& [name, bytes] : damaged)
            write(name, bytes);
        services.dialogs.clear();
        RemindersModule::LoadCategories(user());
        DataFiles::loadDataFiles(user(), env.resources());
        ASSERT_EQ(services.dialogs.calls().size(), 5) << "each load says so";
        for (const auto& [name, bytes] : damaged)
            testsupport::touchUntilItShows(user(name), way);
        DataFiles::saveDataFiles(user());
        for (const auto& [name, bytes] : damaged) {
            EXPECT_EQ(read(name + ".unreadable"), bytes) << name.toStdString();
            EXPECT_FALSE(QFile::exists(user(name + ".changed"))) << name.toStdString();
        }
        EXPECT_EQ(services.dialogs.calls().size(), 5) << services.dialogs.prompts().join('|').toStdString();
    }
}

// Files that hold more than they count: the counted records load, the whole file is kept aside
// before the exit writes the records alone, the message says so once, and no start makes the
// last good copy of what the exit wrote.
TEST_F(DataSafety, AFileWithBytesAfterItsCountedRecordsIsKeptWholeAndNeverBecomesTheBackup)
{
    ASSERT_TRUE(platform::ensurePrivateDir(user()));
    QByteArray twoCountedAsOne = goodReminders(2);
    qToLittleEndian(qint32(1), twoCountedAsOne.data() + 12);
    const QString said =
        QStringLiteral("The file holds more than its count says. What it counts was loaded; the "
                       "whole file was kept as ");
    const struct
    {
        QString name;
        QByteArray bytes;
        QByteArray written; // what the exit writes: the counted records
        QString message;
    } rows[] = {
        {"reminders.dat", twoCountedAsOne, goodReminders(),
         "Error loading reminders configuration:\r\n" + said + user("reminders.dat.unreadable") + "."},
        {"rareminders.dat", goodQueue() + goodQueue(), goodQueue(),
         "Error loading the reminders to remind again (rareminders.dat)\r\n" + said +
             user("rareminders.dat.unreadable") + "."},
        {"links.dat", goodLinks() + "more", goodLinks(),
         "Error loading links\r\n" + said + user("links.dat.unreadable") + "."},
        {"notes.dat", goodNotes() + QByteArray(3, '\0'), goodNotes(),
         "Error loading notes\r\n" + said + user("notes.dat.unreadable") + "."},
    };
    for (const auto& row : rows)
        write(row.name, row.bytes);
    run();
    QStringList messages;
    for (const auto& row : rows) {
        if (!row.message.isEmpty())
            messages << row.message;
    }
    EXPECT_EQ(services.dialogs.prompts(), messages);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(read(row.name + ".unreadable"), row.bytes);
        EXPECT_EQ(read(row.name), row.written);
        EXPECT_FALSE(QFile::exists(platform::lastGoodName(user(row.name))));
    }

    services.dialogs.clear();
    run();
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_FALSE(QFile::exists(platform::lastGoodName(user(row.name))))
            << "the whole file is not this one";
        EXPECT_EQ(read(row.name + ".unreadable"), row.bytes);
        EXPECT_FALSE(QFile::exists(user(row.name + ".unreadable.2")));
    }
}

// A file larger than any the program writes (a sparse file: nothing of it is on the disk, and
// reading it would ask for more memory than there is) takes the damaged file's road without being
// read: its message, the file moved aside whole, the fallback written at the exit, no last good
// copy.
TEST_F(DataSafety, AFileLargerThanAnyTheProgramWritesIsMovedAsideUnread)
{
    ASSERT_TRUE(platform::ensurePrivateDir(user()));
    constexpr qint64 kHuge = qint64(2) << 40;
    const QString names[] = {"reminders.dat", "rareminders.dat", "links.dat", "notes.dat", "rcategories.txt"};
    for (const QString& name : names) {
        QFile file(user(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kHuge)) << name.toStdString();
    }
    run();
    const QString kept = QStringLiteral("\r\nIts bytes were kept as ") + user();
    EXPECT_EQ(
        services.dialogs.prompts(),
        (QStringList{
            "Error loading reminders configuration:\r\nInvalid file" + kept + "reminders.dat.unreadable.",
            "Error loading the reminders to remind again (rareminders.dat)\r\nInvalid file: none of "
            "them will come again." +
                kept + "rareminders.dat.unreadable.",
            "Error loading links\r\nInvalid file: the example links are used." + kept +
                "links.dat.unreadable.",
            "Error loading notes\r\nInvalid file: the example notes are used." + kept +
                "notes.dat.unreadable.",
            "Error loading categories (rcategories.txt)\r\nInvalid file: the built-in categories are "
            "used." +
                kept + "rcategories.txt.unreadable."}));
    for (const auto& call : services.dialogs.calls())
        EXPECT_TRUE(call.byItself) << "shown by itself: " << call.prompt.toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(QFileInfo(user(name + ".unreadable")).size(), kHuge);
        EXPECT_LT(QFileInfo(user(name)).size(), 4096) << "the fallback, written at the exit";
        EXPECT_FALSE(QFile::exists(platform::lastGoodName(user(name))));
    }
    EXPECT_EQ(read("rcategories.txt").value_or("").left(10), "Work;Write");
}

// One bad line in the user's settings: the other values and the user's folder stay, and the
// user is told.
TEST_F(DataSafety, ADamagedSettingsFileKeepsTheReadableValuesAndTheUserFolder)
{
    const QString config = platform::configDir();
    const QString me = Module1::Get_WindowsUserName();
    for (const char* folder : {"User-1", "User-2"})
        ASSERT_TRUE(
            platform::ensurePrivateDir(platform::joinPath(env.programData(), QString::fromLatin1(folder))));
    ASSERT_TRUE(platform::writeFileSafely(user(me), QByteArray()));
    ASSERT_TRUE(platform::writeFileSafely(platform::joinPath(env.programData(), "User-2/someone else"),
                                          QByteArray()));
    ASSERT_TRUE(platform::writeFileSafely(config + "/hkcu.reg",
                                          "REGEDIT4\r\n\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n"
                                          "\"Global_Autohide_WaitTime\"=dword:00001388\r\n"
                                          "\"Global_CurID\"=dword:0000000?\r\n"));
    ASSERT_TRUE(platform::writeFileSafely(config + "/hklm.reg",
                                          "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Tolvane]\r\n"
                                          "\"Global_MaxAccountID\"=dword:00000001\r\n"));
    services.services().registry = std::make_unique<platform::FileRegistryStore>(config);
    Settings::resetSettings();

    Settings::Load_Configuration(1600, [] { return 100; });
    EXPECT_EQ(Settings::Global_Autohide_WaitTime, 5000);
    EXPECT_EQ(Settings::Global_CurID, 1);
    EXPECT_EQ(Settings::UserDataPath, user().chopped(1));
    EXPECT_EQ(Settings::Global_MaxAccountID, 3) << "a new user folder never takes an existing number";
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_TRUE(services.dialogs.calls()[0].prompt.contains(config + "/hkcu.reg.unreadable"));
    EXPECT_TRUE(services.dialogs.calls()[0].byItself);
    EXPECT_TRUE(QFile::exists(config + "/hkcu.reg.unreadable"));
}

// Texts that loaded from a Windows-1252 file come back whole after a save in every format,
// though their UTF-8 form would not fit the length field.
TEST_F(DataSafety, LongWindows1252TextsSurviveEverySave)
{
    const QString long40k(40000, QChar(0xE9));
    const QString long20k(20000, QChar(0x20AC)); // the euro sign: one byte in Windows-1252

    LinkArray links{{"0https://www.example.com/", "Link", long40k, 0, 0}};
    const QByteArray linkBytes = written([&](QIODevice& d) { return Module1::writeLinksFile(d, links, 0); });
    const QByteArray linkBody = linkBytes.mid(16); // after the tag and the version
    platform::BinaryReader linkIn(linkBody);
    LinkArray linksBack;
    ASSERT_EQ(Module1::Load_Links_Data(linkIn, linksBack), 0);
    EXPECT_EQ(linksBack.at(0).Description, long40k);

    NotesModule::NoteCategoryNames names;
    const std::vector<NoteRecord> notes{{-1, "Long", long40k, 1, 2, 3, 0}};
    const QByteArray noteBytes =
        written([&](QIODevice& d) { return Module1::writeNotesFile(d, names, notes, 0); });
    const QByteArray noteBody = noteBytes.mid(16);
    platform::BinaryReader noteIn(noteBody);
    std::vector<NoteRecord> notesBack;
    ASSERT_EQ(Module1::Load_Notes_Data(noteIn, names, notesBack), 0);
    EXPECT_EQ(notesBack.at(0).NoteText, long40k);

    ReminderClass reminder;
    reminder.SetDefaultValues();
    reminder.SetFuncion(1, -1, 2, long20k, long20k, 0);
    const QByteArray reminderBytes = written([&](QIODevice& d) {
        platform::BinaryWriter out(d);
        return ReminderRecord::SaveData_To_File(reminder, out) && out.ok();
    });
    platform::BinaryReader reminderIn(reminderBytes);
    ReminderClass back;
    ASSERT_EQ(ReminderRecord::LoadData_From_File(back, reminderIn), 0);
    qint16 enabled = 0;
    quint8 type = 0;
    QString path, title;
    qint32 mode = 0;
    back.GetFuncion(1, enabled, type, path, title, mode);
    EXPECT_EQ(path, long20k);
    EXPECT_EQ(title, long20k);
}

} // namespace
