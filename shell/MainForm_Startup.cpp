// The toolbar's load and unload: the whole start-up before the toolbar is first shown, and the
// saves at the end of the run.
#include "shell/MainForm.h"

#include "editing/ReminderCopyBuffer.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksTree.h"
#include "notes/NotesModule.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SavePolicy.h"
#include "platform/Services.h"
#include "platform/ThreadHeap.h"
#include "platform/gui/WindowSystem.h"
#include "shell/DataFiles.h"
#include "shell/ExitMessages.h"
#include "shell/LinksEditorHost_Shell.h"
#include "shell/MCIClass.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/Module1.h"
#include "shell/Module1_Settings.h"
#include "shell/NotesEditorHost_Shell.h"
#include "shell/Settings.h"
#include "shell/frmMissedReminders.h"
#include "shell/frmTextbox.h"
#include "shell/mdlTray.h"
#include "widgets/Module1_ClockFace.h"
#include "widgets/Module1_Tooltips.h"
#include "widgets/wbButton.h"

#include <utility>

namespace {

// The load has run to its end: only then do the tables hold what the files held, so only then
// may the unload write them back.
bool s_loaded = false;
// The unload has begun: a second request (a signal during the saves, the event loop ending
// afterwards) finds the work done.
bool s_unloading = false;
// What the start-up leaves for after the first picture besides the data files: the link tree and
// the empty, hidden missed-reminders window (platform::AfterFirstPicture).
constexpr std::string_view kLinkTreeWaiting = "link tree";
constexpr std::string_view kMissedWindowWaiting = "missed reminders window";
// The toolbar of the run, whose place the settings written after a change take.
QPointer<MainForm> s_toolbar;

void saveRunSettings()
{
    if (s_toolbar)
        Settings::saveRunSettings(s_toolbar->keptPlace(), frmTextbox::settingsTopLeft());
}

} // namespace

void MainForm::Form_Load()
{
    Form_Load(Module1::StartupBackup::Now);
}

void MainForm::Form_Load(Module1::StartupBackup backup)
{
    s_loaded = false;
    s_unloading = false;
    s_toolbar = this;
    platform::AfterFirstPicture::forget(kLinkTreeWaiting);
    platform::AfterFirstPicture::forget(kMissedWindowWaiting);
    wbButton1->DRAWShape(10, 5, 6, 2); // the close glyph: a bar 6 by 2 pixels
    Picture2->move(0, 0);

    Init_Program();
    Load_Configuration(backup);

    if (Settings::Global_TopForm)
        Module1::Set_TopMost(this);
    applyStartupGeometry(Settings::Global_Config_MainForm_Top, Settings::Global_Config_MainForm_Left,
                         Settings::Global_Config_MainForm_Width);
    // Saved on a larger screen, one that went away or under a panel, it comes back where it can
    // be reached.
    keepInsideScreens();
    platform::services().screens->setChangeHandler([self = QPointer<MainForm>(this)] {
        if (self)
            self->screensChanged();
    });
    m_beforeHide.setSize(QSize(m_beforeHide.rect().width(), height()));
    frmTextbox::instance().placeFromSettings(); // stays hidden
    if (Settings::IsWindowsXP) {
        if (Settings::Global_UseShadows)
            Module1::Enable_DropShadow(this);
        else
            Module1::Disable_DropShadow(this);
    }
    MouseOver();
    // Nothing on the toolbar's first picture shows the links.
    if (backup == Module1::StartupBackup::Now)
        Module1::Build_LinksTree();
    else {
        Module1::Links_Root.reset();
        platform::AfterFirstPicture::leave(std::string(kLinkTreeWaiting), [] { Module1::Build_LinksTree(); });
    }
    // Shown when not empty, before the toolbar. When it is empty and the toolbar is to be drawn
    // first, the hidden window is loaded after the first picture.
    if (backup == Module1::StartupBackup::Now)
        frmMissedReminders::LoadAndShow_MissedReminders();
    else if (!frmMissedReminders::ShowIfAnyMissed())
        platform::AfterFirstPicture::leave(std::string(kMissedWindowWaiting),
                                           [] { frmMissedReminders::LoadHidden(); });
    if (Settings::FirstTimeValue != 0)
        RunWizard_Timer.setEnabled(true);
    s_loaded = true;
    if (backup == Module1::StartupBackup::Now)
        completeStartup();
}

void MainForm::completeStartup()
{
    platform::AfterFirstPicture::takeAll();
    // The reading threads of the start-up and its copies are done with their memory.
    platform::giveBackFreeMemory();
    // From here on a change is in its file a few seconds later, not only at the exit (unless the
    // exit came while the start-up was completed); so is a change of the settings that only the
    // exit wrote before, the toolbar's place among them.
    if (!DataFiles::autoSaveTimer() && !s_unloading)
        DataFiles::startAutoSave(Settings::UserDataPath, saveRunSettings);
    if (!Module1::ClockFaceDC.IsCreated())
        Module1::Create_ClockFace_Cache();
}

void MainForm::buildWaitingLinksTree()
{
    platform::AfterFirstPicture::take(kLinkTreeWaiting);
}

void MainForm::Init_Program()
{
    RemindersModule::resetReminderTable(RemindersModule::kStartupLastSlot);
    Module1::resetLinkGlobals();
    NotesModule::resetNotesGlobals();
    TimeRoutines::InitTimeRoutines();
    MessageWinRoutines::LoadRemindAgainOptions();
    Settings::IsWindowsXP = Module1::Get_WindowsVersion_Name() == QLatin1String("Windows XP");
    Module1::Load_Tooltips();
}

void MainForm::Load_Configuration(Module1::StartupBackup backup)
{
    const int screenWidth = platform::services().screens->primaryGeometry().width();
    // The default left edge of the text box loads its window, hidden, for its width.
    Settings::Load_Configuration(screenWidth, [] { return frmTextbox::instance().outerWidth(); });
    Module1::Build_SystemLinks();
    // What tells the files read here from another program's versions later is made once the
    // toolbar is on the screen.
    const platform::DigestsAfterFirstPicture digests(backup == Module1::StartupBackup::AfterShow);
    RemindersModule::LoadCategories(Settings::UserDataPath, backup);
    DataFiles::loadDataFiles(Settings::UserDataPath, platform::resourceDir(), backup);
}

void MainForm::Form_Unload()
{
    if (s_unloading)
        return;
    s_unloading = true;
    // A further stop signal while the files are written comes back here through the event loop
    // and finds the unload begun: the program ends once every file is written.
    PlayerClass.reset();
    if (s_loaded)
        CloseProgram();
    // Ends the event loops without closing the other windows (an open reminder editor has
    // committed what it could in CloseProgram). A question still open (the unload may run
    // inside its wait) ends unanswered, and none is asked from now on.
    platform::services().dialogs->stopWaiting();
    platform::services().eventPump->exitLoops(0);
}

void MainForm::endOnStopSignal()
{
    platform::services().dialogs->stopWaiting();
    ExitMessages::beganByStopSignal();
    Form_Unload();
}

void MainForm::CloseProgram()
{
    // From here on a start hears that this copy is ending; a long wait on the disk is shown.
    const ExitMessages::Watch watch;
    // Every file is written side by side, so a disk that stalls costs the exit about one stall.
    // What they are to hold is taken first, the toolbar's place while it is still where the user
    // left it; then every window goes from the screen, so nothing stands there unanswering while
    // the files are written, and the exit's messages come after.
    platform::ExitWrites exit;
    takeExitWrites(exit);
    if (!isVisible() && CurrentHideMode == 4)
        mdlTray::Tray_RemoveIcon();
    platform::hideEveryWindowNow();
    exit.run();
}

void MainForm::endWithoutDisplay()
{
    const bool unloading = std::exchange(s_unloading, true);
    if (!s_loaded)
        return;
    // Nothing may reach the display: no box is shown (its text goes to standard error) and none
    // is closed, no window hidden, the notification area not told. What cannot be written is
    // said at the next start, as after a stop signal, and so is what an exit under way has said
    // (the display ended while its "Error saving" boxes were shown); a start meanwhile hears that
    // this copy is ending.
    platform::services().dialogs->displayGone();
    ExitMessages::beganByStopSignal();
    if (unloading)
        return;
    const ExitMessages::Watch watch;
    platform::ExitWrites exit;
    takeExitWrites(exit);
    exit.run();
}

void MainForm::takeExitWrites(platform::ExitWrites& exit)
{
    // What the user typed into an open editor belongs in the files written below: the reminder
    // editor's reminder when it passes every check, the notes editor's open note, and the links
    // editor's property panel (the list is written as it stands, saved or not).
    frmReminderEdit::CommitOnExit();
    NotesEditorShell::storeOpenNote();
    commitOpenLinksEditor();
    DataFiles::saveDataFiles(Settings::UserDataPath, exit);
    Save_Configuration(exit);
    ReminderCopyBuffer::finish(exit);
}

void MainForm::Save_Configuration(platform::ExitWrites& exit)
{
    // Shrunk to a strip or hidden in the notification area, it is kept where it comes back to.
    Settings::Save_Configuration(keptPlace(), frmTextbox::settingsTopLeft(), exit);
}
