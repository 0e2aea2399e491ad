/*
 * Drives the shared setup dialog with simulated mouse and keyboard input and checks what reaches
 * the global settings, the date format, the autostart entry and the settings file. The fixture
 * sets known globals, open() shows the dialog and binds a mouse to it, and press() clicks a button
 * and completes the closing. Edits stay in the controls until Ok, so tests take a snapshot after
 * open() and compare it again before Ok, after Cancel or after a refused entry. Dialog and globals
 * outlive a single test, so the fixture unloads and resets them, and table tests bring up the
 * dialog again for each row.
 */
#include "shell/frmProgramSetup.h"

#include "TempEnv.h"
#include "TestServices.h"
#include "gui/CaptionSweep.h"
#include "gui/WindowMouse.h"

#include "engine/TimeRoutines.h"
#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SettingsFiles.h"
#include "shell/Settings.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/wbButton.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Frame corners and other places of the dialog, in its pixels.
constexpr QPoint kFrames[] = {{34, 92}, {34, 112}, {34, 164}, {30, 16}};
// Both sums use the same offset of (31, 10), which puts the clicks at (211, 326) and (279, 326),
// inside the 317 by 342 dialog.
constexpr QPoint kOk(180 + 31, 316 + 10);
constexpr QPoint kCancel(248 + 31, 316 + 10);

// The globals of what a dialog can change, to compare before and after.
struct Snapshot
{
    // Compared member by member through the defaulted operator, so a setting added to the dialog
    // is covered by the "nothing changed" tests once it has a member here and a value in
    // snapshot().
    bool shadows, transparency, autohide;
    qint32 wait, mode;
    QString format;
    std::optional<QString> autostart;
    bool operator==(const Snapshot&) const = default;
};

// Public: the table rows below drive the fixture through a reference to it.
class ProgramSetupTest : public ::testing::Test
{
public:
    // Every value the dialog shows is fixed here, so tests can rely on unticked effect boxes, "10"
    // for 10000 ms, and hide mode 4, which selects Option1[5].
    ProgramSetupTest()
    {
        Settings::resetSettings();
        Settings::Global_UseShadows = false;
        Settings::Global_UseTransparency = false;
        Settings::Global_Autohide_Enabled = false;
        Settings::Global_Autohide_WaitTime = 10000;
        Settings::Global_Autohide_SelectedHideMode = 4;
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
    }
    // The body runs before the members are destroyed, so the dialog is unloaded while the test
    // services and the environment still exist.
    ~ProgramSetupTest() override
    {
        frmProgramSetup::Unload();
        Settings::resetSettings();
        TimeRoutines::DateFormat = QLatin1String(TimeRoutines::DefaultDateFormat);
    }

    frmProgramSetup& open()
    {
        frmProgramSetup* w = frmProgramSetup::Show();
        // A WindowMouse is tied to one window. Tests close and reopen the dialog, so each open()
        // replaces the mouse with one for the window just shown.
        mouse.emplace(w);
        return *w;
    }
    // Dereferences the instance without a check, so this and the helpers built on it need an open
    // dialog; after a close use isOpen().
    frmProgramSetup& dlg() { return *frmProgramSetup::instance(); }
    DrawnCheckBox& box(int i) { return *dlg().p2Chk->box(i); }
    QPoint inFrame(int i) const { return kFrames[i] + QPoint(6, 6); }
    // geometry() is relative to the parent widget, so this and onTick() give dialog points as long
    // as the label and tick are direct children of the dialog.
    QPoint onCaption(int i) { return box(i).caption()->geometry().center(); }
    QPoint onTick(int i) { return box(i).tick()->geometry().center(); }
    // On the option's round mark.
    QPoint onOption(int i) { return dlg().Option1[size_t(i)]->geometry().topLeft() + QPoint(7, 8); }
    void typeInto(QLineEdit* e, const QString& text)
    {
        // The selection makes the typed keys replace the old text instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, text);
        // An empty string produces no key clicks, so the selected text would survive; Delete
        // removes it.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
    }
    // A click on a button and the deferred destruction of a dialog it closed.
    void press(const QPoint& button)
    {
        mouse->click(button);
        // A deferred deletion normally waits for the event loop, which the test does not return to
        // here. Sending the events by hand completes the close before the caller checks isOpen()
        // or opens the dialog again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool isOpen() const { return frmProgramSetup::instance() != nullptr; }

    Snapshot snapshot() const
    {
        // Aggregate initialization goes by position: this order must match the members of
        // Snapshot, or two values of the same type could swap unnoticed.
        return {Settings::Global_UseShadows,
                Settings::Global_UseTransparency,
                Settings::Global_Autohide_Enabled,
                Settings::Global_Autohide_WaitTime,
                Settings::Global_Autohide_SelectedHideMode,
                TimeRoutines::DateFormat,
                ts.autostart.entry};
    }

    // Declaration order matters: the environment exists before the services and outlives them, and
    // both are ready when the constructor body resets the settings.
    testsupport::TempEnv env;
    testsupport::TestServices ts;
    std::optional<testsupport::WindowMouse> mouse;
};

TEST_F(ProgramSetupTest, OpensWithItsDesignAndTheSettings)
{
    Settings::Global_UseShadows = true;
    Settings::Global_Autohide_Enabled = true;
    frmProgramSetup& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Setup"));
    EXPECT_EQ(w.size(), QSize(317, 342));
    EXPECT_TRUE(w.isVisible());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box(i).frame()->pos(), kFrames[i]) << i;
    EXPECT_EQ(box(0).caption()->text(), QStringLiteral("Use shadows"));
    EXPECT_EQ(box(3).caption()->text(), QStringLiteral("Run at start up"));
    EXPECT_TRUE(box(0).ticked());
    EXPECT_FALSE(box(1).ticked());
    EXPECT_TRUE(box(2).ticked());
    EXPECT_FALSE(box(3).ticked());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(w.Text2->text(), QStringLiteral("10"));
    // Button index is the hide mode plus one, because the first button stands for mode -1: mode 4
    // gives index 5.
    EXPECT_TRUE(w.Option1[5]->isChecked());
    EXPECT_EQ(w.Option1[5]->text(), QStringLiteral("Hide: System tray Icon"));
    EXPECT_EQ(w.wbButton3->Caption(), QStringLiteral("Ok"));
    EXPECT_EQ(w.wbButton4->Caption(), QStringLiteral("Cancel"));
    EXPECT_EQ(frmProgramSetup::Show(), &w); // one shared dialog
}

TEST_F(ProgramSetupTest, LoadShowsStoredValues)
{
    struct Row
    {
        const char* name;
        std::function<void(testsupport::TestServices&)> set;
        std::function<void(frmProgramSetup&)> check;
    };
    // The setters run before open(), since the dialog takes its values when it loads. The mode
    // rows follow index = mode + 1: -1 gives 0 and 2 gives 3, while 9 matches no button and leaves
    // the first one chosen.
    const Row rows[] = {
        {"hide mode -1 chooses Auto", [](auto&) { Settings::Global_Autohide_SelectedHideMode = -1; },
         [](frmProgramSetup& w) { EXPECT_TRUE(w.Option1[0]->isChecked()); }},
        {"hide mode 2 chooses Minimize: Right", [](auto&) { Settings::Global_Autohide_SelectedHideMode = 2; },
         [](frmProgramSetup& w) { EXPECT_TRUE(w.Option1[3]->isChecked()); }},
        {"a mode out of range keeps Auto", [](auto&) { Settings::Global_Autohide_SelectedHideMode = 9; },
         [](frmProgramSetup& w) { EXPECT_TRUE(w.Option1[0]->isChecked()); }},
        {"2500 ms shows 2.5", [](auto&) { Settings::Global_Autohide_WaitTime = 2500; },
         [](frmProgramSetup& w) { EXPECT_EQ(w.Text2->text(), QStringLiteral("2.5")); }},
        {"a date format padded with NULs shows without them",
         [](auto&) { TimeRoutines::DateFormat = QStringLiteral("dd.mm.yy") + QString(2, QChar(0)); },
         [](frmProgramSetup& w) { EXPECT_EQ(w.Text1->text(), QStringLiteral("dd.mm.yy")); }},
        {"an autostart entry ticks Run at start up",
         [](auto& s) { s.autostart.entry = QStringLiteral("/opt/tolvane/tolvane"); },
         [](frmProgramSetup& w) { EXPECT_TRUE(w.p2Chk->box(frmProgramSetup::RunAtStartUp)->ticked()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Undoes what an earlier row set. The date format is not among these, so the row after the
        // NUL-padded one still opens with that format; a row that checks the date text has to set
        // it itself.
        Settings::Global_Autohide_SelectedHideMode = 4;
        Settings::Global_Autohide_WaitTime = 10000;
        ts.autostart.entry.reset();
        r.set(ts);
        r.check(open());
        // Show() returns the dialog already loaded, so without this the next row would look at
        // controls filled from the previous row's values.
        frmProgramSetup::Unload();
    }
}

// Every control reaches its global on "Ok", at once, and the settings file with it in one
// write; until then the global keeps its value.
TEST_F(ProgramSetupTest, EachControlChangesItsSettingOnOk)
{
    struct Row
    {
        const char* name;
        std::function<void(ProgramSetupTest&)> act;
        std::function<bool()> changed;
    };
    // The expected values are in stored units: button 4 gives mode 3, "3abc" is read as 3 and kept
    // as 3000 ms, and "1.5" is rounded to 2 seconds, so 2000 ms. The date format is stored exactly
    // as typed, with its capitals and trailing blank.
    const Row rows[] = {
        {"click in the shadows frame", [](auto& t) { t.mouse->click(t.inFrame(0)); },
         [] { return Settings::Global_UseShadows; }},
        {"click on the transparency caption", [](auto& t) { t.mouse->click(t.onCaption(1)); },
         [] { return Settings::Global_UseTransparency; }},
        {"click on the auto-hide caption", [](auto& t) { t.mouse->click(t.onCaption(2)); },
         [] { return Settings::Global_Autohide_Enabled; }},
        {"Minimize: Bottom", [](auto& t) { t.mouse->click(t.onOption(4)); },
         [] { return Settings::Global_Autohide_SelectedHideMode == 3; }},
        {"Auto", [](auto& t) { t.mouse->click(t.onOption(0)); },
         [] { return Settings::Global_Autohide_SelectedHideMode == -1; }},
        {"wait time 3abc", [](auto& t) { t.typeInto(t.dlg().Text2, QStringLiteral("3abc")); },
         [] { return Settings::Global_Autohide_WaitTime == 3000; }},
        {"wait time 1.5", [](auto& t) { t.typeInto(t.dlg().Text2, QStringLiteral("1.5")); },
         [] { return Settings::Global_Autohide_WaitTime == 2000; }},
        {"date format typed", [](auto& t) { t.typeInto(t.dlg().Text1, QStringLiteral("YYYY-MM-DD ")); },
         [] { return TimeRoutines::DateFormat == QStringLiteral("YYYY-MM-DD "); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from reset settings, because Ok in the row before changed a global.
        // Clicks toggle, so a box left ticked by an earlier row would be switched off instead of
        // on.
        Settings::resetSettings();
        Settings::Global_UseShadows = false;
        Settings::Global_UseTransparency = false;
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        open();
        const Snapshot before = snapshot();
        r.act(*this);
        // Checked between the action and Ok: a control that wrote straight to its global would
        // fail here even though the final value is right.
        EXPECT_EQ(snapshot(), before);
        press(kOk);
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(r.changed());
        // Comparing the whole list proves that there was exactly one write, not merely that one
        // took place.
        EXPECT_EQ(ts.registry.writes, QStringList{QStringLiteral("HKCU")});
        // The recorder lives as long as the fixture; without clearing it the next row would find
        // two writes.
        ts.registry.writes.clear();
    }
}

// A wait time confirmed with "Ok" is written to the settings file then, before any exit, as are
// the other choices; the toolbar's place is not written by the dialog.
TEST_F(ProgramSetupTest, OkWritesTheChoicesToTheSettingsFile)
{
    // Replaces the recording registry with one that keeps its data in a file, so the test can look
    // at the bytes on disk and load them again.
    ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
    const QString hkcu = platform::configDir() + QStringLiteral("/hkcu.reg");
    open();
    typeInto(dlg().Text2, QStringLiteral("25"));
    typeInto(dlg().Text1, QStringLiteral("yyyy-mm-dd"));
    mouse->click(onOption(0));
    EXPECT_FALSE(QFile::exists(hkcu)) << "nothing is written before Ok";
    press(kOk);
    ASSERT_FALSE(isOpen());
    // Has to come before the read, so that a write still under way cannot make the file look
    // incomplete.
    platform::SettingsFiles::finishWrites();
    const QByteArray text = platform::readWholeFile(hkcu).value_or(QByteArray());
    // The registry text holds 32-bit values in hexadecimal: 25 seconds are 25000 ms, which is
    // 61a8, and mode -1 is stored as its two's complement, ffffffff.
    EXPECT_TRUE(text.contains("\"Global_Autohide_WaitTime\"=dword:000061a8")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Global_Autohide_SelectedHideMode\"=dword:ffffffff")) << text.toStdString();
    EXPECT_FALSE(text.contains("Global_Config_MainForm")) << "the toolbar's place waits for the exit";

    // A new start reads them back.
    Settings::resetSettings();
    TimeRoutines::DateFormat.clear();
    // With the globals reset, the format cleared and a new store over the same directory, the
    // values checked below can come only from the saved file.
    ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
    Settings::Load_Configuration(1600, [] { return 300; });
    EXPECT_EQ(Settings::Global_Autohide_WaitTime, 25000);
    EXPECT_EQ(Settings::Global_Autohide_SelectedHideMode, -1);
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("yyyy-mm-dd"));
}

TEST_F(ProgramSetupTest, RunAtStartUpWritesAndDeletesTheAutostartEntryOnOk)
{
    open();
    mouse->click(inFrame(3));
    ASSERT_TRUE(box(3).ticked());
    EXPECT_FALSE(ts.autostart.entry);
    press(kOk);
    ASSERT_TRUE(ts.autostart.entry);
    EXPECT_EQ(*ts.autostart.entry, Settings::startupCommand());
    EXPECT_FALSE(ts.autostart.entry->isEmpty());

    // The second dialog has to find the entry made by the first one and open ticked; the same
    // click then unticks the box, and Ok removes the entry.
    open();
    ASSERT_TRUE(box(3).ticked());
    mouse->click(onTick(3));
    EXPECT_FALSE(box(3).ticked());
    press(kOk);
    EXPECT_FALSE(ts.autostart.entry);
}

TEST_F(ProgramSetupTest, AutostartThatCannotBeWrittenIsIgnored)
{
    // Makes the autostart service turn the write down. The failure stays silent: the dialog still
    // closes, no entry appears and no message box is recorded.
    ts.autostart.refuse = true;
    open();
    mouse->click(onCaption(3));
    press(kOk);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(ts.autostart.entry);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(ProgramSetupTest, RefusedWaitTimeShowsItsMessageAndChangesNothing)
{
    // The limit applies after rounding: "1.49" becomes 1 and is refused like "1", while 1.5 would
    // become 2 and pass. The empty text and "abc" hold no number at all.
    for (const char* text : {"1", "", "abc", "1.49", "-20"}) {
        SCOPED_TRACE(text);
        ts.dialogs.clear();
        open();
        const Snapshot before = snapshot();
        // Leaves a valid change pending beside the bad wait time, so the snapshot shows that a
        // refusal holds back every choice and not just the faulty one.
        mouse->click(inFrame(2));
        typeInto(dlg().Text2, QString::fromLatin1(text));
        press(kOk);
        ASSERT_TRUE(isOpen());
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, QStringLiteral("Wait time must be greater than 1 second"));
        EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbExclamation);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(box(2).ticked()); // the entries stay as typed
        // The refused dialog is still open and would otherwise be handed to the next row with its
        // typed text and ticked box.
        frmProgramSetup::Unload();
    }
}

// The wait time is not stored before the date format is accepted, so "Cancel" after the
// message leaves both as they were.
TEST_F(ProgramSetupTest, RefusedDateFormatShowsItsMessageAndChangesNothing)
{
    // With an entry present the box opens ticked, so the click below asks for its removal; the
    // unchanged snapshot proves that a refused Ok does not delete it.
    ts.autostart.entry = QStringLiteral("/opt/tolvane/tolvane");
    open();
    const Snapshot before = snapshot();
    // A valid wait time, so the refusal comes from the format alone, which lacks the day field.
    // Had 20 been stored first, the snapshot would show 20000 ms.
    typeInto(dlg().Text2, QStringLiteral("20"));
    typeInto(dlg().Text1, QStringLiteral("mm/yyyy"));
    mouse->click(onTick(3));
    mouse->click(inFrame(0));
    press(kOk);
    ASSERT_TRUE(isOpen());
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt,
              QStringLiteral("Invalid Date Format.\r\n\r\nThe date Format must contain the following "
                             "fields:\r\n\r\ndd\r\nmm\r\nyy or yyyy\r\n\r\nExample: mm/dd/yyyy"));
    EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbExclamation);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dlg().Text1->text(), QStringLiteral("mm/yyyy"));

    press(kCancel);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(snapshot(), before);
}

// Formats whose own dates cannot be read back (the fields run together) are refused the same way.
TEST_F(ProgramSetupTest, AFormatWhoseDatesDoNotReadBackIsRefused)
{
    // Both formats contain day, month and year, so a check for the required fields alone would let
    // them through.
    for (const char* format : {"ddmmyyyy", "yyyymmdd"}) {
        SCOPED_TRACE(format);
        ts.dialogs.clear();
        open();
        const Snapshot before = snapshot();
        typeInto(dlg().Text1, QLatin1String(format));
        press(kOk);
        ASSERT_TRUE(isOpen());
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_TRUE(ts.dialogs.calls()[0].prompt.startsWith(QStringLiteral("Invalid Date Format.")));
        EXPECT_EQ(snapshot(), before);
        press(kCancel);
    }
}

TEST_F(ProgramSetupTest, CancelAndTheCloseBoxKeepEverything)
{
    // Both ways out get the same edits. The wait time is above the limit and the format has all
    // three fields, so the settings stay unchanged because the dialog was dismissed, not because
    // an entry was refused.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        open();
        const Snapshot before = snapshot();
        for (int i = 0; i < 4; ++i)
            mouse->click(inFrame(i));
        mouse->click(onOption(2));
        typeInto(dlg().Text1, QStringLiteral("yy-mm-dd"));
        typeInto(dlg().Text2, QStringLiteral("30"));
        if (closeBox) {
            dlg().close();
            // The close here does not go through press(), so the deferred destruction has to be
            // delivered separately.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            press(kCancel);
        }
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    }
}

TEST_F(ProgramSetupTest, PressOnOneBoxAndReleaseOnAnotherTicksTheOther)
{
    open();
    mouse->press(inFrame(0));
    // While the button is held the frame is drawn one pixel down and right; it must return even
    // though the release happens over another box.
    EXPECT_EQ(box(0).frame()->pos(), kFrames[0] + QPoint(1, 1));
    // The box under the release gets the tick, not the one that was pressed, and the settings
    // after Ok follow the same rule.
    mouse->release(inFrame(2));
    EXPECT_EQ(box(0).frame()->pos(), kFrames[0]);
    EXPECT_FALSE(box(0).ticked());
    EXPECT_TRUE(box(2).ticked());
    press(kOk);
    EXPECT_FALSE(Settings::Global_UseShadows);
    EXPECT_TRUE(Settings::Global_Autohide_Enabled);
}

TEST_F(ProgramSetupTest, WithoutEffectsTheirBoxesAreGreyAndKeepTheirSettings)
{
    Settings::IsWindowsXP = false;
    // One setting is on and the other off on purpose: Ok writing the unticked state of the grey
    // boxes would clear the first, and Ok forcing both on would change the second.
    Settings::Global_UseShadows = true;
    Settings::Global_UseTransparency = false;
    frmProgramSetup& w = open();
    // The grey boxes say it all: no label names a system version.
    for (const QLabel* l : w.findChildren<QLabel*>())
        EXPECT_FALSE(l->isVisibleTo(&w) && l->text().contains(QLatin1String("Windows"), Qt::CaseInsensitive))
            << l->text().toStdString();
    for (int i : {0, 1}) {
        EXPECT_EQ(box(i).tag(), QStringLiteral("-"));
        EXPECT_FALSE(box(i).ticked());
        // Frame and caption are tried separately because either one toggles an enabled box.
        mouse->click(inFrame(i));
        mouse->click(onCaption(i));
        EXPECT_FALSE(box(i).ticked());
    }
    press(kOk);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(Settings::Global_UseShadows);
    EXPECT_FALSE(Settings::Global_UseTransparency);
}

TEST(ProgramSetupWaitTime, ReadsTheLeadingNumberInWholeSeconds)
{
    struct Row
    {
        const char* text;
        std::optional<qint32> seconds;
    };
    // Halves round to the even neighbour: 1.5 and 2.5 both give 2, and 3.5 gives 4. Results of 1
    // or less give no value. Large input is capped at 2147483, since that many seconds make
    // 2147483000 ms, which still fits a qint32, while one second more would overflow. "1e400"
    // exceeds the range of a double and ends at the same cap.
    const Row rows[] = {
        {"1", std::nullopt},   {"1.5", 2},           {"2.5", 2},
        {"3abc", 3},           {" 10 ", 10},         {"", std::nullopt},
        {"abc", std::nullopt}, {"-3", std::nullopt}, {"3.5", 4},
        {"9999999", 2147483},  {"1e400", 2147483},
    };
    for (const Row& r : rows)
        EXPECT_EQ(frmProgramSetup::parseWaitSeconds(QString::fromLatin1(r.text)), r.seconds) << r.text;
}

} // namespace

namespace {

// With the effects boxes greyed: every caption fits, the boxes hold their
// widest values (the largest wait kept is 2147483 seconds), nothing overlaps.
TEST_F(ProgramSetupTest, EveryCaptionAndBoxValueFitsAndNothingOverlaps)
{
    Settings::IsWindowsXP = false;
    frmProgramSetup& w = open();
    EXPECT_GT(testsupport::sweepCaptions(&w, {{{w.Text1, "dd/mm/yyyy"}, {w.Text2, "2147483"}}, {}, {}}), 0);
}

// Every hide-mode choice shows its whole caption inside its own column.
TEST_F(ProgramSetupTest, HideModeChoicesFitTheirColumns)
{
    open();
    for (QRadioButton* r : dlg().Option1) {
        SCOPED_TRACE(r->text().toStdString());
        // sizeHint() covers the round mark and the text together, so a larger hint than the actual
        // width means a caption that is cut off.
        EXPECT_LE(r->sizeHint().width(), r->width());
        for (QRadioButton* other : dlg().Option1) {
            // Equal y means the same row, where a wide button could run into its neighbour;
            // buttons of different rows are not compared.
            if (other != r && other->y() == r->y()) {
                EXPECT_FALSE(r->geometry().intersects(other->geometry()));
            }
        }
    }
}

} // namespace
