// The toolbar's load and unload on a temporary data folder: which files are read, which
// fallbacks and messages follow, and what the exit writes.
#include "shell/MainForm.h"

#include "FileTouches.h"
#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "editing/ReminderCopyBuffer.h"
#include "engine/ReminderFile.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/LinksData.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"
#include "shell/ExitMessages.h"
#include "shell/LinksEditorHost_Shell.h"
#include "shell/LinksHost_Shell.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/NotesEditorHost_Shell.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmMissedReminders.h"
#include "shell/frmTextbox.h"
#include "shell/mdlTray.h"
#include "widgets/Module1_ClockFace.h"
#include "widgets/wbButton.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using RemindersModule::ReminderTable;

enum class File { None, Good, WrongVersion, Damaged };

const QString kSourceResources = QStringLiteral(TOLVANE_SOURCE_DIR "/resources");

QByteArray written(const std::function<bool(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(buffer));
    return buffer.data();
}

QByteArray goodReminders()
{
    RemindersModule::resetReminderTable();
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = i + 1;
        r->rs_Title = QStringLiteral("Mine %1").arg(i + 1);
        ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
    }
    QByteArray bytes = written([](QIODevice& d) { return Module1::writeRemindersFile(d); });
    RemindersModule::resetReminderTable();
    return bytes;
}

LinkArray myLinks()
{
    return {{"0https://www.example.com/", "My page", "", 0, 0}, {"0/usr/bin/true", "A program", "", 0, 0}};
}

std::vector<NoteRecord> myNotes()
{
    return {{-1, "My note", "Line one\r\nLine two", 100, 200, 300, 0}};
}

std::optional<QByteArray> userFileBytes(const char* kind, File f)
{
    const QByteArray tag = kind == QLatin1String("reminders") ? "RSaveFile"
                           : kind == QLatin1String("links")   ? "LinksSaveFile"
                                                              : "NotesSaveFile";
    switch (f) {
    case File::None:
        return std::nullopt;
    case File::WrongVersion:
        return tag + "002" + QByteArray(8, '\0');
    case File::Damaged:
        return tag.left(tag.size() - 1) + "_001" + QByteArray(8, '\x7f');
    case File::Good:
        break;
    }
    if (kind == QLatin1String("reminders"))
        return goodReminders();
    if (kind == QLatin1String("links"))
        return written([](QIODevice& d) { return Module1::writeLinksFile(d, myLinks(), 1); });
    NotesModule::NoteCategoryNames names;
    names[0] = "Mine";
    return written([&](QIODevice& d) { return Module1::writeNotesFile(d, names, myNotes(), 0); });
}

LinkArray listOf(const LinkArray& a)
{
    return LinkArray(a.begin(), a.begin() + static_cast<qsizetype>(Module1::linkListEnd(a)));
}

LinkArray defaultLinks()
{
    LinkArray saved = Module1::Global_LinkArray();
    Module1::Load_Default_Links();
    LinkArray defaults = listOf(Module1::Global_LinkArray());
    Module1::Global_LinkArray() = saved;
    return defaults;
}

QStringList noteTitles()
{
    QStringList titles;
    for (const NoteRecord& n : NotesModule::archive().Notes) {
        if (n.InUse == -1)
            titles.append(n.NoteTitle);
    }
    return titles;
}

// A notes editor opened without the shell's host.
class FakeNotesEditorHost final : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void showHelpPage(const QString&) override {}
};

// Whether the links or the notes file still waits to be read (asked without reading it).
bool linksWait()
{
    return platform::AfterFirstPicture::waits(Module1::kLinksFileWaiting);
}

bool notesWait()
{
    return platform::AfterFirstPicture::waits(NotesModule::kNotesFileWaiting);
}

int remindersInUse()
{
    int n = 0;
    for (const auto& slot : ReminderTable)
        n += slot.InUse == -1 ? 1 : 0;
    return n;
}

class Startup : public ::testing::Test
{
protected:
    Startup()
    {
        Settings::resetSettings();
        TimeRoutines::resetTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        QDir().mkpath(userFolder);
        // Read at every start, which reports a missing one.
        QFile::copy(kSourceResources + "/tooltips.txt", beside("tooltips.txt"));
    }

    QString user(const char* name) const { return platform::joinPath(userFolder, QString::fromLatin1(name)); }
    // `texts` with the user folder in place of "USER".
    QStringList inUserFolder(QStringList texts) const
    {
        texts.replaceInStrings(QStringLiteral("USER/"), userFolder + QStringLiteral("/"));
        return texts;
    }
    QString beside(const char* name) const
    {
        return platform::joinPath(env.resources(), QString::fromLatin1(name));
    }
    void put(const QString& path, const std::optional<QByteArray>& bytes)
    {
        if (bytes) {
            ASSERT_TRUE(platform::writeFileSafely(path, *bytes));
        }
    }
    void putExamples(bool reminders, bool notes)
    {
        if (reminders) {
            ASSERT_TRUE(
                QFile::copy(kSourceResources + "/examplereminders.dat", beside("examplereminders.dat")));
        }
        if (notes) {
            ASSERT_TRUE(QFile::copy(kSourceResources + "/examplenotes.dat", beside("examplenotes.dat")));
        }
    }
    static std::optional<QByteArray> read(const QString& path) { return platform::readWholeFile(path); }
    // Ends the toolbar of one row of a table and empties the tables for the next.
    void endRun()
    {
        Module1::Unload_All_LinksMenus();
        form.reset();
        Module1::Links_Root.reset();
        RemindersModule::resetReminderTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
    }

    void load()
    {
        form = std::make_unique<MainForm>();
        form->Form_Load();
    }
    void load(Module1::StartupBackup backup)
    {
        form = std::make_unique<MainForm>();
        form->Form_Load(backup);
    }
    // A reminders file whose one reminder was due at 20:00 on the previous days and today,
    // with the clock at 21:00.
    void putMissedReminder()
    {
        services.clock.set(2024, 5, 15, 21, 0);
        RemindersModule::resetReminderTable();
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues(); // every day, once at 20:00
        r->rs_ID = 1;
        r->rs_DayCreated -= 10;
        ReminderTable[0] = {-1, 0, r};
        put(user("reminders.dat"), written([](QIODevice& d) { return Module1::writeRemindersFile(d); }));
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    // A new user gets folder number 1 of the data folder.
    const QString userFolder = env.programData() + "/User-1";
    std::unique_ptr<MainForm> form;
};

struct FilesCase
{
    const char* name;
    File reminders, links, notes;
    bool exampleReminders, exampleNotes;
    QStringList messages; // in the order shown
};

class StartupFiles : public Startup, public ::testing::WithParamInterface<FilesCase>
{
protected:
    void expectEachFileLoadsOrFallsBack(Module1::StartupBackup backup);
};

// The messages name the kept copy with its folder, the user folder ("USER" here; inUserFolder).
const QString kRemindersKept = "\r\nIts bytes were kept as USER/reminders.dat.unreadable.";
const QString kRemindersVersion =
    "Error loading reminders configuration:\r\nVersion not supported" + kRemindersKept;
const QString kRemindersInvalid = "Error loading reminders configuration:\r\nInvalid file" + kRemindersKept;
const QString kLinksVersion = "Error loading links (file version not supported)\r\nThe example links are "
                              "used.\r\nIts bytes were kept as USER/links.dat.unreadable.";
const QString kLinksInvalid = "Error loading links\r\nInvalid file: the example links are used.\r\nIts bytes "
                              "were kept as USER/links.dat.unreadable.";
const QString kNotesVersion = "Error loading notes (file version not supported)\r\nThe example notes are "
                              "used.\r\nIts bytes were kept as USER/notes.dat.unreadable.";
const QString kNotesInvalid = "Error loading notes\r\nInvalid file: the example notes are used.\r\nIts bytes "
                              "were kept as USER/notes.dat.unreadable.";

// The files of `c` are loaded by a start-up with `backup`: with AfterShow the links and notes
// files (and the last good copies) wait for the first picture, and everything is checked after it.
void StartupFiles::expectEachFileLoadsOrFallsBack(Module1::StartupBackup backup)
{
    const FilesCase& c = GetParam();
    const std::optional<QByteArray> reminders = userFileBytes("reminders", c.reminders);
    const std::optional<QByteArray> links = userFileBytes("links", c.links);
    const std::optional<QByteArray> notes = userFileBytes("notes", c.notes);
    const QByteArray oldBackup("reminders.bak of an earlier start");
    put(user("reminders.dat"), reminders);
    put(user("reminders.bak"), oldBackup);
    put(user("links.dat"), links);
    put(user("notes.dat"), notes);
    putExamples(c.exampleReminders, c.exampleNotes);

    load(backup);
    if (backup == Module1::StartupBackup::AfterShow) {
        MainForm::completeStartup();
        platform::FailedLoadGuard::finishLastGoodCopies();
    }

    EXPECT_EQ(services.dialogs.prompts(), inUserFolder(c.messages));
    for (const auto& call : services.dialogs.calls()) {
        EXPECT_EQ(call.style, platform::vbCritical + platform::vbOKOnly) << call.prompt.toStdString();
        EXPECT_TRUE(call.byItself) << "shown by itself: " << call.prompt.toStdString();
    }

    // Start-up reads the user's files and never changes them; one that failed is also kept aside.
    const struct
    {
        const char* file;
        File kind;
        const std::optional<QByteArray>& bytes;
    } userFiles[] = {{"reminders.dat", c.reminders, reminders},
                     {"links.dat", c.links, links},
                     {"notes.dat", c.notes, notes}};
    for (const auto& f : userFiles) {
        SCOPED_TRACE(f.file);
        EXPECT_EQ(read(user(f.file)), f.bytes);
        const bool failed = f.kind == File::WrongVersion || f.kind == File::Damaged;
        EXPECT_EQ(read(platform::asideName(user(f.file))), failed ? f.bytes : std::nullopt);
    }

    switch (c.reminders) {
    case File::Good:
        EXPECT_EQ(remindersInUse(), 3);
        EXPECT_EQ(ReminderTable[0].Reminder->rs_Title, "Mine 1");
        EXPECT_EQ(read(user("reminders.bak")), reminders) << "the backup is a byte copy";
        break;
    case File::None:
        EXPECT_EQ(remindersInUse(), c.exampleReminders ? 9 : 0);
        EXPECT_EQ(ReminderTable.size(), c.exampleReminders ? 9u + 21u : 51u);
        EXPECT_EQ(read(user("reminders.bak")), oldBackup);
        break;
    default:
        EXPECT_EQ(ReminderTable.size(), 21u);
        EXPECT_EQ(remindersInUse(), 0);
        EXPECT_EQ(read(user("reminders.bak")), oldBackup) << "a failed load leaves the backup alone";
        break;
    }

    EXPECT_EQ(listOf(Module1::Global_LinkArray()), c.links == File::Good ? myLinks() : defaultLinks());

    if (c.notes == File::Good) {
        EXPECT_EQ(noteTitles(), QStringList{"My note"});
        EXPECT_EQ(NotesModule::archive().NoteCategories[0], "Mine");
    } else if (c.exampleNotes) {
        const QStringList loaded = noteTitles();
        NotesModule::resetNotesGlobals();
        ASSERT_EQ(Module1::Load_Notes(beside("examplenotes.dat")), 0);
        EXPECT_EQ(loaded, noteTitles()) << "the notes are exactly those of examplenotes.dat";
    } else {
        EXPECT_EQ(noteTitles(), QStringList({"Example note 1", "Example note 2", "Example note 3"}));
    }
}

TEST_P(StartupFiles, EachFileLoadsOrFallsBackWithItsMessage)
{
    expectEachFileLoadsOrFallsBack(Module1::StartupBackup::Now);
}

// Drawn first, the toolbar is followed by the same messages in the same order, the same files
// kept aside and the same fallbacks.
TEST_P(StartupFiles, EachFileLoadsOrFallsBackWithItsMessageAfterTheFirstPicture)
{
    expectEachFileLoadsOrFallsBack(Module1::StartupBackup::AfterShow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFiles,
    ::testing::Values(
        FilesCase{"FirstStartOfAUser", File::None, File::None, File::None, true, true, {}},
        FilesCase{"FirstStartWithoutExampleFiles", File::None, File::None, File::None, false, false, {}},
        FilesCase{"EverythingGood", File::Good, File::Good, File::Good, true, true, {}},
        FilesCase{"RemindersOfAnUnsupportedVersion",
                  File::WrongVersion,
                  File::Good,
                  File::Good,
                  true,
                  true,
                  {kRemindersVersion}},
        FilesCase{"RemindersDamaged", File::Damaged, File::None, File::None, true, true, {kRemindersInvalid}},
        FilesCase{"LinksUnreadable", File::Good, File::Damaged, File::Good, true, true, {kLinksInvalid}},
        FilesCase{"LinksOfAnUnsupportedVersion",
                  File::Good,
                  File::WrongVersion,
                  File::Good,
                  true,
                  true,
                  {kLinksVersion}},
        FilesCase{"NotesUnreadableWithoutExampleFile",
                  File::Good,
                  File::Good,
                  File::Damaged,
                  true,
                  false,
                  {kNotesInvalid}},
        FilesCase{"NotesOfAnUnsupportedVersionFallToTheExampleFile",
                  File::Good,
                  File::Good,
                  File::WrongVersion,
                  true,
                  true,
                  {kNotesVersion}},
        FilesCase{"NotesMissingExampleFileReadable", File::Good, File::Good, File::None, true, true, {}},
        FilesCase{"AllThreeBrokenInOrder",
                  File::Damaged,
                  File::WrongVersion,
                  File::Damaged,
                  true,
                  true,
                  {kRemindersInvalid, kLinksVersion, kNotesInvalid}}),
    [](const ::testing::TestParamInfo<FilesCase>& row) { return std::string(row.param.name); });

TEST_F(Startup, FirstStartSetsUpTheUserAndSchedulesTheWizard)
{
    putExamples(true, true);
    load();
    EXPECT_EQ(Settings::UserDataPath, userFolder);
    EXPECT_TRUE(form->RunWizard_Timer.isEnabled());
    EXPECT_EQ(form->height(), MainForm::DesignHeight);
    EXPECT_FALSE(form->isVisible()) << "the load runs before the first show";
    EXPECT_TRUE(Module1::ClockFaceDC.IsCreated()) << "the clock face is cached";
}

TEST_F(Startup, TheTextBoxIsLoadedHiddenAtItsStoredPlaceAndItsPlaceIsSaved)
{
    clsRegistryAccess reg;
    reg.WriteDWORD(Settings::kUserKey, "Global_Config_Textbox_Top", 40 * 15);
    reg.WriteDWORD(Settings::kUserKey, "Global_Config_Textbox_Left", 300 * 15);
    load();
    ASSERT_NE(frmTextbox::loaded(), nullptr);
    EXPECT_FALSE(frmTextbox::loaded()->isVisible());
    EXPECT_EQ(frmTextbox::loaded()->pos(), QPoint(300, 40));

    frmTextbox::loaded()->move(120, 60);
    form->Form_Unload();
    EXPECT_EQ(reg.ReadDWORD(Settings::kUserKey, "Global_Config_Textbox_Top", 0), 60 * 15);
    EXPECT_EQ(reg.ReadDWORD(Settings::kUserKey, "Global_Config_Textbox_Left", 0), 120 * 15);
}

TEST_F(Startup, TheTextBoxDefaultsToTheRightEdgeOfTheScreen)
{
    load();
    ASSERT_NE(frmTextbox::loaded(), nullptr);
    EXPECT_EQ(frmTextbox::loaded()->pos().x() + frmTextbox::loaded()->outerWidth(), 1024);
}

TEST_F(Startup, MissedRemindersAreListedBeforeTheToolbarShows)
{
    putMissedReminder();
    load();
    ASSERT_NE(frmMissedReminders::instance(), nullptr);
    EXPECT_TRUE(frmMissedReminders::instance()->isVisible());
    EXPECT_EQ(frmMissedReminders::instance()->MissedList.size(), 1u);
    EXPECT_FALSE(form->isVisible());
}

// A start-up that draws the toolbar first still shows a missed reminder before the toolbar; with
// nothing missed, the empty list window is loaded hidden once the toolbar has been drawn.
TEST_F(Startup, ToolbarFirstStartupShowsMissedRemindersBeforeTheToolbar)
{
    putMissedReminder();
    load(Module1::StartupBackup::AfterShow);
    frmMissedReminders* shown = frmMissedReminders::instance();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->MissedList.size(), 1u);
    EXPECT_FALSE(form->isVisible());

    MainForm::completeStartup();
    EXPECT_EQ(frmMissedReminders::instance(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->MissedList.size(), 1u);
}

TEST_F(Startup, ToolbarFirstStartupLoadsTheEmptyMissedListAfterTheFirstPicture)
{
    put(user("reminders.dat"), goodReminders());
    load(Module1::StartupBackup::AfterShow);
    EXPECT_EQ(frmMissedReminders::instance(), nullptr);

    MainForm::completeStartup();
    frmMissedReminders* loaded = frmMissedReminders::instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_TRUE(loaded->MissedList.empty());
    MainForm::completeStartup();
    EXPECT_EQ(frmMissedReminders::instance(), loaded);

    form.reset();
    EXPECT_EQ(frmMissedReminders::instance(), nullptr);
}

// A start-up that draws the toolbar first makes the last good copies of the reminders, links and
// notes files after the first picture, or at the exit when that comes first, always from the
// files as they were loaded.
TEST_F(Startup, ToolbarFirstStartupCopiesTheGoodFilesAfterTheFirstPictureOrBeforeTheExitSave)
{
    for (const bool exitFirst : {false, true}) {
        SCOPED_TRACE(exitFirst ? "the exit comes first" : "the first picture comes first");
        const char* const kinds[] = {"reminders", "links", "notes"};
        std::vector<QByteArray> loaded;
        for (const char* kind : kinds) {
            loaded.push_back(*userFileBytes(kind, File::Good));
            const QByteArray name = QByteArray(kind) + ".dat";
            put(user(name.constData()), loaded.back());
            put(user((QByteArray(kind) + ".bak").constData()), QByteArray("an older copy"));
        }
        load(Module1::StartupBackup::AfterShow);
        for (const char* kind : kinds)
            EXPECT_EQ(read(user((QByteArray(kind) + ".bak").constData())), QByteArray("an older copy"))
                << kind;

        if (exitFirst) {
            Module1::Global_LinkArray()[0].LinkName = "Changed before the exit";
            form->Form_Unload();
        } else {
            MainForm::completeStartup();
            // The copies are made on threads of their own.
            platform::FailedLoadGuard::finishLastGoodCopies();
        }
        for (size_t k = 0; k < std::size(kinds); ++k)
            EXPECT_EQ(read(user((QByteArray(kinds[k]) + ".bak").constData())), loaded[k]) << kinds[k];
        form.reset();
        RemindersModule::resetReminderTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
    }
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

// A start-up that draws the toolbar first knows the files it read by their bytes once it is on the
// screen: the reminders, links and notes files, put back with the same bytes by another program
// afterwards, are written over at the exit with no copy kept and nothing said.
TEST_F(Startup, ToolbarFirstStartupKnowsTheFilesItReadByTheirBytesOnceOnTheScreen)
{
    const char* const names[] = {"reminders.dat", "links.dat", "notes.dat"};
    for (const char* name : names)
        put(user(name), userFileBytes(QByteArray(name).chopped(4).constData(), File::Good));
    load(Module1::StartupBackup::AfterShow);
    MainForm::completeStartup();
    platform::finishLoadDigests();
    const std::vector<testsupport::FileTouch> touches = testsupport::fileTouches();
    const auto putBack = std::find_if(touches.begin(), touches.end(), [](const testsupport::FileTouch& t) {
        return t.name == std::string_view("put back with the same bytes under a new inode");
    });
    ASSERT_NE(putBack, touches.end());
    for (const char* name : names)
        testsupport::touchUntilItShows(user(name), *putBack);
    RemindersModule::reminderForChange(0)->rs_Text = "Changed";
    Module1::Global_LinkArray()[0].LinkName = "Changed";
    NotesModule::archive().Notes[0].NoteTitle = "Changed";
    form->Form_Unload();
    for (const char* name : names) {
        EXPECT_TRUE(read(user(name)).value_or("").contains("Changed")) << name;
        EXPECT_FALSE(QFileInfo::exists(user(name) + ".changed")) << name;
    }
    EXPECT_TRUE(services.dialogs.calls().isEmpty()) << services.dialogs.prompts().join('|').toStdString();
}

// A start-up that draws the toolbar first builds the link tree after the first picture, or when
// the "My Links" menu is opened before; an exit before it writes the links as they were loaded.
TEST_F(Startup, ToolbarFirstStartupBuildsTheLinkTreeAfterTheFirstPictureOrWhenItIsWanted)
{
    enum class First { Picture, MyLinks, Exit };
    for (const First first : {First::Picture, First::MyLinks, First::Exit}) {
        SCOPED_TRACE(static_cast<int>(first));
        put(user("links.dat"), *userFileBytes("links", File::Good));
        load(Module1::StartupBackup::AfterShow);
        EXPECT_EQ(Module1::Links_Root, nullptr);
        EXPECT_TRUE(linksWait()) << "the file is read with the tree";

        switch (first) {
        case First::Picture:
            MainForm::completeStartup();
            break;
        case First::MyLinks:
            QTest::mouseClick(form->wbButton2, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            break;
        case First::Exit:
            form->Form_Unload();
            Module1::resetLinkGlobals();
            ASSERT_EQ(Module1::Load_Links(user("links.dat")), 0);
            EXPECT_EQ(listOf(Module1::Global_LinkArray()), myLinks());
            break;
        }
        if (first != First::Exit) {
            const std::shared_ptr<LinksData> root = Module1::Links_Root;
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->Get_TotalLinks(), 1) << "the two links of the file";
            EXPECT_EQ(root->Get_TotalCategories(), 0) << "the program's own links";
            EXPECT_EQ(listOf(Module1::Global_LinkArray()), myLinks());
            MainForm::completeStartup();
            EXPECT_EQ(Module1::Links_Root, root) << "built once";
        }
        endRun();
    }
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

// A start-up that draws the toolbar first reads the links and notes files after the first
// picture, or on the first road that reads or writes the link list or the notes before it: the
// windows as their buttons and menus open them or as they are opened directly, the link tree,
// each file's own save and the exit, so the user's files are written back with what they held.
TEST_F(Startup, ToolbarFirstStartupReadsTheLinksAndNotesWhenTheyAreFirstWanted)
{
    enum class Road {
        Picture,
        MyLinks,
        LinksEditor,
        LinksEditorItself,
        LinkTree,
        LinksSave,
        NotesEditor,
        NotesEditorItself,
        NotesSave,
        Exit
    };
    const struct
    {
        Road road;
        const char* name;
        bool linksTaken, notesTaken;
    } roads[] = {{Road::Picture, "the first picture", true, true},
                 {Road::MyLinks, "the My Links menu", true, false},
                 {Road::LinksEditor, "the links editor", true, false},
                 {Road::LinksEditorItself, "the links editor opened by itself", true, false},
                 {Road::LinkTree, "the link tree built", true, false},
                 {Road::LinksSave, "the links file written", true, false},
                 {Road::NotesEditor, "the notes editor", false, true},
                 {Road::NotesEditorItself, "the notes editor opened by itself", false, true},
                 {Road::NotesSave, "the notes file written", false, true},
                 {Road::Exit, "the exit", true, true}};
    const QByteArray links = *userFileBytes("links", File::Good);
    const QByteArray notes = *userFileBytes("notes", File::Good);
    FakeNotesEditorHost notesHost;
    for (const auto& row : roads) {
        SCOPED_TRACE(row.name);
        put(user("links.dat"), links);
        put(user("notes.dat"), notes);
        load(Module1::StartupBackup::AfterShow);
        EXPECT_TRUE(linksWait());
        EXPECT_TRUE(notesWait());

        switch (row.road) {
        case Road::Picture:
            MainForm::completeStartup();
            break;
        case Road::MyLinks:
            QTest::mouseClick(form->wbButton2, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            break;
        case Road::LinksEditor:
            form->linksHost().showLinksEditor();
            ASSERT_NE(frmLinksEdit::loaded(), nullptr);
            break;
        case Road::LinksEditorItself:
            frmLinksEdit::showEditor(shellLinksEditorHost());
            ASSERT_NE(frmLinksEdit::loaded(), nullptr);
            break;
        case Road::LinkTree:
            Module1::Build_LinksTree();
            break;
        case Road::LinksSave:
            Module1::Save_Links(user("links.dat"));
            break;
        case Road::NotesEditor:
            NotesEditorShell::showNotesEditor();
            ASSERT_NE(frmNotesEditor::loaded(), nullptr);
            break;
        case Road::NotesEditorItself:
            frmNotesEditor::Show(notesHost);
            ASSERT_NE(frmNotesEditor::loaded(), nullptr);
            break;
        case Road::NotesSave:
            Module1::Save_Notes(user("notes.dat"));
            break;
        case Road::Exit:
            form->Form_Unload();
            break;
        }
        EXPECT_EQ(linksWait(), !row.linksTaken);
        EXPECT_EQ(notesWait(), !row.notesTaken);
        EXPECT_EQ(listOf(Module1::Global_LinkArray()), myLinks());
        EXPECT_EQ(noteTitles(), QStringList{"My note"});
        EXPECT_EQ(read(user("links.dat")), links) << "written back whole";
        EXPECT_EQ(read(user("notes.dat")), notes) << "written back whole";
        // Whatever is left is taken once, after the first picture.
        MainForm::completeStartup();
        EXPECT_FALSE(linksWait());
        EXPECT_FALSE(notesWait());

        frmLinksEdit::Unload();
        frmNotesEditor::Unload();
        endRun();
    }
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

// Links and notes files that cannot be read, taken at an exit that comes before the first
// picture: each shows its message as at any start-up, and each file is kept aside whole before
// the fallback is written over it.
TEST_F(Startup, ToolbarFirstStartupExitBeforeTheFirstPictureKeepsUnreadableLinksAndNotes)
{
    const QByteArray links = *userFileBytes("links", File::Damaged);
    const QByteArray notes = *userFileBytes("notes", File::WrongVersion);
    put(user("links.dat"), links);
    put(user("notes.dat"), notes);
    load(Module1::StartupBackup::AfterShow);
    EXPECT_TRUE(services.dialogs.calls().isEmpty()) << "nothing is read before the first picture";

    form->Form_Unload();
    EXPECT_EQ(services.dialogs.prompts(), inUserFolder({kLinksInvalid, kNotesVersion}));
    EXPECT_EQ(read(platform::asideName(user("links.dat"))), links);
    EXPECT_EQ(read(platform::asideName(user("notes.dat"))), notes);
    Module1::resetLinkGlobals();
    ASSERT_EQ(Module1::Load_Links(user("links.dat")), 0);
    EXPECT_EQ(listOf(Module1::Global_LinkArray()), defaultLinks());
}

// A stop signal while the first of the two start-up messages is open, or before the first
// picture: no message waits after it, and the exit writes the built-in links and the example
// notes in place of the damaged files, which stay kept aside.
TEST_F(Startup, AStopSignalAtTheStartupMessagesShowsNoMoreAndWritesTheFallbacks)
{
    const struct
    {
        const char* when;
        QStringList shown, notShown;
    } rows[] = {{"while the links message is open", {kLinksInvalid}, {kNotesInvalid}},
                {"before the first picture", {}, {kLinksInvalid, kNotesInvalid}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        testsupport::TestServices runServices; // a fresh message service each run
        const QByteArray links = *userFileBytes("links", File::Damaged);
        const QByteArray notes = *userFileBytes("notes", File::Damaged);
        put(user("links.dat"), links);
        put(user("notes.dat"), notes);
        load(Module1::StartupBackup::AfterShow);
        bool stopped = false;
        runServices.dialogs.whileOpen = [&](const QString& prompt) {
            if (prompt == inUserFolder({kLinksInvalid})[0] && !stopped) {
                stopped = true;
                form->endOnStopSignal();
            }
        };
        if (row.shown.isEmpty())
            form->endOnStopSignal();
        MainForm::completeStartup();
        runServices.dialogs.whileOpen = nullptr;

        EXPECT_EQ(runServices.dialogs.prompts(), inUserFolder(row.shown));
        EXPECT_EQ(runServices.dialogs.refused(), inUserFolder(row.notShown));
        EXPECT_EQ(read(platform::asideName(user("links.dat"))), links);
        EXPECT_EQ(read(platform::asideName(user("notes.dat"))), notes);
        Module1::resetLinkGlobals();
        ASSERT_EQ(Module1::Load_Links(user("links.dat")), 0);
        EXPECT_EQ(listOf(Module1::Global_LinkArray()), defaultLinks());
        NotesModule::resetNotesGlobals();
        ASSERT_EQ(Module1::Load_Notes(user("notes.dat")), 0);
        EXPECT_EQ(noteTitles(), QStringList({"Example note 1", "Example note 2", "Example note 3"}));
        endRun();
        for (const char* f : {"links.dat", "notes.dat", "links.dat.unreadable", "notes.dat.unreadable"})
            QFile::remove(user(f));
    }
}

TEST_F(Startup, ExitWritesEveryFileAndTheSettingsOnce)
{
    putExamples(true, true);
    load();
    form->Form_Unload();

    ASSERT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
    EXPECT_EQ(remindersInUse(), 9);
    const LinkArray links = listOf(Module1::Global_LinkArray());
    Module1::resetLinkGlobals();
    ASSERT_EQ(Module1::Load_Links(user("links.dat")), 0);
    EXPECT_EQ(listOf(Module1::Global_LinkArray()), links);
    const QStringList notes = noteTitles();
    NotesModule::resetNotesGlobals();
    ASSERT_EQ(Module1::Load_Notes(user("notes.dat")), 0);
    EXPECT_EQ(noteTitles(), notes);
    EXPECT_TRUE(QFile::exists(user("rcategories.txt")));
    clsRegistryAccess reg;
    EXPECT_EQ(reg.ReadDWORD(Settings::kUserKey, "First Time", 7), 0);
    EXPECT_EQ(reg.ReadDWORD(Settings::kUserKey, "Global_CurID", 7), 1);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());

    // A second unload (a signal while ending, the event loop returning) writes nothing more.
    const std::optional<QByteArray> before = read(user("reminders.dat"));
    RemindersModule::resetReminderTable();
    form->Form_Unload();
    EXPECT_EQ(read(user("reminders.dat")), before);
}

// A copy in the reminder editor's buffer whose write failed while the program ran (said then)
// is left alone by the exit, which says nothing more: no later start reads it.
TEST_F(Startup, TheExitLeavesTheCopyBufferWhoseWriteFailedAlone)
{
    putExamples(true, true);
    load();
    platform::WriteHooks full;
    full.beforeSync = [](const QString& target) {
        return QFileInfo(target).fileName() == QLatin1String(ReminderCopyBuffer::kFileName) ? ENOSPC : 0;
    };
    platform::setWriteHooks(full);
    ReminderCopyBuffer::Copy(*ReminderTable[2].Reminder);
    ReminderCopyBuffer::finishWrites();
    ASSERT_EQ(services.dialogs.prompts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(ReminderCopyBuffer::bufferPath()));

    platform::setWriteHooks({});
    form->Form_Unload();
    EXPECT_FALSE(QFileInfo::exists(ReminderCopyBuffer::bufferPath()));
    EXPECT_EQ(services.dialogs.prompts().size(), 1);
    ReminderCopyBuffer::resetCopyBuffer();
}

TEST_F(Startup, TheRemindAgainQueueIsReadAtStartAndWrittenAtExit)
{
    namespace MW = MessageWinRoutines;
    MW::resetRemindAgain();
    MW::AddRemindAgainEntry(4, 44, 9000, 600);
    ASSERT_TRUE(MW::SaveRemindAgainQueue(user("rareminders.dat")));
    MW::resetRemindAgain();

    load();
    ASSERT_EQ(MW::RemindAgainLastIndex, 0);
    EXPECT_EQ(MW::RemindAgainQueue[0], (MW::RemindAgainEntry{9000, 600, 4, 44}));
    MW::AddRemindAgainEntry(5, 55, 9001, 10);
    form->Form_Unload();

    MW::resetRemindAgain();
    ASSERT_TRUE(MW::LoadRemindAgainQueue(user("rareminders.dat")));
    EXPECT_EQ(MW::RemindAgainLastIndex, 1);
    EXPECT_EQ(MW::RemindAgainQueue[1], (MW::RemindAgainEntry{9001, 10, 5, 55}));
}

TEST_F(Startup, TheTrayIconGoesOnlyWhenTheToolbarIsHiddenThere)
{
    putExamples(true, true);
    load();
    form->show();
    form->CurrentHideMode = 0; // shrunk to a strip: still shown
    form->CloseProgram();
    EXPECT_EQ(services.tray.shows + services.tray.hides, 0) << "no call on the notification area";

    form->hide();
    form->CurrentHideMode = 4;
    ASSERT_TRUE(mdlTray::Tray_AddIcon("Tolvane", {}));
    form->Form_Unload();
    EXPECT_FALSE(services.tray.isShown());
    EXPECT_EQ(services.tray.hides, 1);
}

TEST_F(Startup, AFailedSaveDoesNotStopTheOthers)
{
    putExamples(true, true);
    load();
    // reminders.dat cannot be replaced by a file when a folder of that name is in the way.
    ASSERT_TRUE(QDir().mkpath(user("reminders.dat")));
    form->Form_Unload();
    EXPECT_EQ(services.dialogs.prompts(),
              QStringList{"Error saving reminders\r\n" + user("reminders.dat") + ":\r\nIs a directory"});
    for (const char* f : {"rareminders.dat", "links.dat", "notes.dat", "rcategories.txt"})
        EXPECT_TRUE(QFileInfo(user(f)).isFile()) << f;
    EXPECT_EQ(clsRegistryAccess().ReadDWORD(Settings::kUserKey, "First Time", 7), 0);
}

// The display ends while the user's own exit shows its first "Error saving" box (the X server
// ended under a logout: Qt's exit runs the end without display): what the exit could not write,
// the box not shown yet included, is said at the next start.
TEST_F(Startup, TheDisplaysEndDuringTheExitsBoxesLeavesWhatFailedForTheNextStart)
{
    putExamples(true, true);
    load();
    for (const char* f : {"reminders.dat", "notes.dat"})
        ASSERT_TRUE(QDir().mkpath(user(f)));
    services.dialogs.whileOpen = [this](const QString&) { form->endWithoutDisplay(); };
    form->Form_Unload();
    services.dialogs.whileOpen = nullptr;
    const QStringList failures = {"Error saving reminders\r\n" + user("reminders.dat") +
                                      ":\r\nIs a directory",
                                  "Error saving notes\r\n" + user("notes.dat") + ":\r\nIs a directory"};
    ASSERT_EQ(services.dialogs.prompts(), failures.mid(0, 1)) << "the display ended in the first box";

    services.dialogs.startAgain();
    ExitMessages::tellWhatTheLastExitCouldNotWrite();
    EXPECT_EQ(services.dialogs.prompts(), QStringList{ExitMessages::lastExitText(failures)});
}

// A data file that cannot be written as it stands (here a folder in its place) is said at
// start-up, all of them in one message with the system's reason; the start goes on with the
// fallback, and the writes after a change that fail on it say nothing more.
TEST_F(Startup, FilesThatCannotBeWrittenAreSaidAtStartUp)
{
    putExamples(true, true);
    for (const char* f : {"reminders.dat", "rcategories.txt"})
        ASSERT_TRUE(QDir().mkpath(user(f)));
    load();
    EXPECT_EQ(
        services.dialogs.prompts(),
        QStringList{"Tolvane cannot save these files:\r\n" + user("reminders.dat") + ": Is a directory\r\n" +
                    user("rcategories.txt") +
                    ": Is a directory\r\nThey stay as they are, and Tolvane keeps trying to save them."});
    EXPECT_TRUE(services.dialogs.calls()[0].byItself);
    EXPECT_GT(remindersInUse(), 0) << "the example reminders";
    ASSERT_NE(DataFiles::autoSaveTimer(), nullptr) << "the writes after a change run";
    services.dialogs.clear();
    RemindersModule::reminderForChange(0)->rs_Text = QStringLiteral("Changed");
    DataFiles::autoSaveTimer()->fire();
    DataFiles::finishWrites();
    EXPECT_TRUE(services.dialogs.calls().isEmpty()) << "said at start-up already";
    ASSERT_NE(DataFiles::autoSaveRetryTimer(), nullptr);
    EXPECT_TRUE(DataFiles::autoSaveRetryTimer()->isEnabled()) << "tried again";
    DataFiles::stopAutoSave();
}

TEST_F(Startup, FilesThatFailedToLoadSurviveTheExit)
{
    const QByteArray reminders = *userFileBytes("reminders", File::WrongVersion);
    const QByteArray links = *userFileBytes("links", File::Damaged);
    const QByteArray notes = *userFileBytes("notes", File::Damaged);
    put(user("reminders.dat"), reminders);
    put(user("links.dat"), links);
    put(user("notes.dat"), notes);
    load();
    form->Form_Unload();
    EXPECT_EQ(read(user("reminders.dat.unreadable")), reminders);
    EXPECT_EQ(read(user("links.dat.unreadable")), links);
    EXPECT_EQ(read(user("notes.dat.unreadable")), notes);
    // The exit wrote what the run held: the empty table and the fallbacks, in loadable files.
    EXPECT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
    EXPECT_EQ(Module1::Load_Links(user("links.dat")), 0);
    EXPECT_EQ(Module1::Load_Notes(user("notes.dat")), 0);
}

TEST_F(Startup, AFileThatCouldNotBeKeptAsideIsNotWrittenOver)
{
    const QByteArray reminders = *userFileBytes("reminders", File::Damaged);
    const QByteArray links = *userFileBytes("links", File::Damaged);
    const QByteArray notes = *userFileBytes("notes", File::Damaged);
    put(user("reminders.dat"), reminders);
    put(user("links.dat"), links);
    put(user("notes.dat"), notes);
    // Folders in the way of the copies.
    for (const char* f : {"reminders.dat.unreadable", "links.dat.unreadable", "notes.dat.unreadable"})
        ASSERT_TRUE(QDir().mkpath(user(f)));
    load();
    services.dialogs.clear();
    form->Form_Unload();
    const auto refused = [this](const char* error, const char* file) {
        return QString::fromLatin1(error) + "\r\n" + user(file) +
               ":\r\nIt could not be read at the start, and no copy of it could be kept (" + file +
               ".unreadable: File exists), so it is not written over.\r\nThe earlier version of the file is "
               "kept.";
    };
    EXPECT_EQ(services.dialogs.prompts(), QStringList({refused("Error saving reminders", "reminders.dat"),
                                                       refused("Error saving links", "links.dat"),
                                                       refused("Error saving notes", "notes.dat")}));
    EXPECT_EQ(read(user("reminders.dat")), reminders);
    EXPECT_EQ(read(user("links.dat")), links);
    EXPECT_EQ(read(user("notes.dat")), notes);
}

TEST_F(Startup, ClosingBeforeTheLoadWritesNothing)
{
    form = std::make_unique<MainForm>();
    form->close();
    EXPECT_TRUE(QDir(env.programData()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(user("reminders.dat")));
}

} // namespace
