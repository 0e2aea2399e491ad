#include "AlertFixture.h"

#include "engine/ReminderFile.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "platform/Paths.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

namespace {

using alerttest::AlertFixture;

void noDelivery(qint32) {}

// The writes after a change, on a toolbar whose clock stands at 9:59:58 with three reminders in
// the table: one due at 10:00, two not due today.
class AutoSave : public AlertFixture
{
protected:
    AutoSave()
    {
        QDir().mkpath(folder);
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        RemindersModule::resetCategoryTable();
        MessageWinRoutines::resetRemindAgain();
        place(0, 1, "At ten").AddNewHourSetup(-1, 10 * 60, 0, 0);
        place(1, 2, "At noon").AddNewHourSetup(-1, 12 * 60, 0, 0);
        place(2, 3, "At one").AddNewHourSetup(-1, 13 * 60, 0, 0);
        DataFiles::startAutoSave(folder);
    }
    ~AutoSave() override
    {
        DataFiles::stopAutoSave();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        RemindersModule::resetCategoryTable();
        MessageWinRoutines::resetRemindAgain();
    }

    QString user(const char* name) const { return platform::joinPath(folder, QString::fromLatin1(name)); }
    std::optional<QByteArray> read(const char* name) const { return platform::readWholeFile(user(name)); }
    bool armed() const { return DataFiles::autoSaveTimer() && DataFiles::autoSaveTimer()->isEnabled(); }
    // What the timer does two seconds after the first change of a burst.
    void fire() { DataFiles::autoSaveTimer()->fire(); }

    const QString folder = env.root() + "/User-1";
};

// Each file is written two seconds after a change of its table, once for a burst; nothing
// changed, nothing written and no timer running.
TEST_F(AutoSave, EachFileIsWrittenAfterAChangeToWhatItHolds)
{
    const struct
    {
        const char* name;
        const char* file;
        std::function<void()> change;
        std::function<bool(const QByteArray&)> holdsIt;
    } rows[] = {
        {"a reminder committed by the editor", "reminders.dat",
         [] {
             RemindersModule::commitReminder(1, [](ReminderClass& r) { r.rs_Title = "Committed"; });
             RemindersModule::commitReminder(2, [](ReminderClass& r) { r.rs_Title = "And another"; });
         },
         [](const QByteArray& f) { return f.contains("Committed") && f.contains("And another"); }},
        {"a message window's answer", "reminders.dat",
         [] { RemindersModule::reminderForChange(1)->rs_Text = "Disabled by its answer"; },
         [](const QByteArray& f) { return f.contains("Disabled by its answer"); }},
        {"a reminder added and one deleted", "reminders.dat",
         [] {
             auto added = std::make_shared<ReminderClass>();
             added->rs_Title = "Pasted";
             RemindersModule::placeReminder(RemindersModule::takeFreeSlot(), added, -1, 0);
             RemindersModule::DeleteReminderSlot(2);
         },
         [](const QByteArray& f) { return f.contains("Pasted") && !f.contains("At one"); }},
        {"the remind-again queue", "rareminders.dat",
         [] { MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000, 600); },
         [](const QByteArray& f) { return f.size() == 12 + 4 + 16; }},
        {"a category brought in by a commit", "rcategories.txt",
         [] { RemindersModule::commitReminder(1, [](ReminderClass& r) { r.rs_Category = "Garden"; }); },
         [](const QByteArray& f) { return f.contains("Garden;"); }},
        {"a stored note", "notes.dat",
         [] {
             NoteRecord& n = NotesModule::archive().Notes[0];
             n.InUse = -1;
             n.NoteTitle = "Stored";
         },
         [](const QByteArray& f) { return f.contains("Stored"); }},
        {"a saved link list", "links.dat",
         [] {
             // The links editor edits the list in place; only its save is a change.
             LinksEditorModel editor;
             editor.Open();
             Module1::Global_LinkArray()[0] = {"0https://www.example.com/", "Saved link", "", 0, 0};
             EXPECT_FALSE(DataFiles::autoSaveTimer()->isEnabled()) << "an edit not saved yet";
             editor.SaveList();
         },
         [](const QByteArray& f) { return f.contains("Saved link"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(armed()) << "nothing changed: no timer runs";
        row.change();
        EXPECT_TRUE(armed());
        fire();
        EXPECT_FALSE(armed());
        const std::optional<QByteArray> written = read(row.file);
        ASSERT_TRUE(written.has_value()) << "written without an exit";
        EXPECT_TRUE(row.holdsIt(*written));
        // Once written, nothing more to write: the file is not written again.
        for (const char* name :
             {"reminders.dat", "rareminders.dat", "rcategories.txt", "notes.dat", "links.dat"})
            QFile::remove(user(name));
        fire();
        for (const char* name :
             {"reminders.dat", "rareminders.dat", "rcategories.txt", "notes.dat", "links.dat"})
            EXPECT_FALSE(QFile::exists(user(name))) << name;
    }
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// The delivery's written fields are in the file: the last run is today's.
TEST_F(AutoSave, ADeliveryIsInTheRemindersFile)
{
    ts.clock.setTime(10, 0);
    RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
    ASSERT_TRUE(armed());
    fire();
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    RemindersModule::resetReminderTable();
    ASSERT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_LastExecutedDate, today);
    EXPECT_NE(RemindersModule::ReminderTable[1].Reminder->rs_LastExecutedDate, today);
}

// An idle toolbar writes nothing and wakes no timer: the checks of the day that deliver nothing,
// and looks at the links and the notes that change nothing, leave every file as it was.
TEST_F(AutoSave, AnIdleToolbarWritesNothing)
{
    for (int minute = 0; minute < 60; ++minute) {
        ts.clock.setTime(9, minute);
        RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
    }
    EXPECT_FALSE(armed());
    // Read, not changed.
    EXPECT_EQ(Module1::linkListEnd(Module1::Global_LinkArray()), 0);
    EXPECT_EQ(NotesModule::archive().Notes.size(), 51u);
    fire();
    for (const char* name : {"reminders.dat", "rareminders.dat", "rcategories.txt", "notes.dat", "links.dat"})
        EXPECT_FALSE(QFile::exists(user(name))) << name;
    EXPECT_FALSE(armed());
}

// A file that failed to load and could not be kept is not written over by these writes either,
// and they say nothing: the exit tells.
TEST_F(AutoSave, AFileThatCouldNotBeKeptIsNotWrittenOver)
{
    DataFiles::stopAutoSave();
    const QByteArray damaged("LinksSaveFil_001\x7f\x7f\x7f\x7f");
    ASSERT_TRUE(platform::writeFileSafely(user("links.dat"), damaged));
    // Something else stands where the copy would go, so no copy can be kept.
    QDir().mkpath(user("links.dat.unreadable"));
    Module1::loadLinksAtStartup(folder);
    ts.dialogs.clear();
    DataFiles::startAutoSave(folder);
    Module1::Global_LinkArray()[0] = {"0https://www.example.com/", "Changed", "", 0, 0};
    fire();
    EXPECT_EQ(read("links.dat"), damaged);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

} // namespace
