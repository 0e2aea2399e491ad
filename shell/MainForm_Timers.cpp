#include "shell/MainForm.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "links/Module1_LinksMenus.h"
#include "platform/Services.h"
#include "shell/MessageWinRoutines.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/frmWizard.h"
#include "widgets/TransparencyClass.h"

#include <optional>

void MainForm::connectTimers()
{
    R_CheckDate_Timer.setHandler([this] { R_CheckDate_Timer_Timer(); });
    Check_Ra_Reminders_Timer.setHandler([this] { Check_Ra_Reminders_Timer_Timer(); });
    S_Reminder_Timer.setHandler([this] { S_Reminder_Timer_Timer(); });
    AutoHideTimer.setHandler([this] { AutoHideTimer_Timer(); });
    TransHandlerTimer.setHandler([this] { TransHandlerTimer_Timer(); });
    UnloadFormsTimer.setHandler([this] { UnloadFormsTimer_Timer(); });
    Win98HideForms.setHandler([this] { Win98HideForms_Timer(); });
    ResizeForm_Timer.setHandler([this] { ResizeForm_Timer_Timer(); });
    RunWizard_Timer.setHandler([this] { RunWizard_Timer_Timer(); });
    // A write reads the reminders into the file's bytes in memory and gives them back before it
    // touches the file: 46 ms at 100,000 reminders, 5 ms at 10,000, on its own thread
    // (bench/AutoSaveBench.cpp), whatever the disk does. A check that found them being read runs
    // again once, 150 ms later; should they still be read then (a busy machine), the next
    // second's check runs. At most one retry is pending, and a retry asks for none.
    CheckRetryTimer.setHandler([this] {
        CheckRetryTimer.setEnabled(false);
        checkReminders();
    });
    // The fades start their loop from this window's timer.
    GlobalTransparency().setTransHandlerTimer(&TransHandlerTimer);
}

void MainForm::R_CheckDate_Timer_Timer()
{
    if (!checkReminders())
        CheckRetryTimer.setEnabled(true);
}

bool MainForm::checkReminders()
{
    if (RemindersModule::ReminderTable.empty())
        return true;
    // One reading of the clock for the whole check: every reminder is asked about the same day
    // and minute, also when the check runs across midnight.
    return RemindersModule::CheckReminderTable(EngineMoment::now(), &MessageWinRoutines::ShowReminder);
}

void MainForm::Check_Ra_Reminders_Timer_Timer()
{
    MessageWinRoutines::CheckRemindAgainQueue();
}

void MainForm::S_Reminder_Timer_Timer()
{
    // While the options menu is open over the line, the line stands still.
    if (MessageWinRoutines::TickerPaused == 0)
        MessageWinRoutines::TickerTick();
}

void MainForm::AutoHideTimer_Timer()
{
    autoHideCheck();
}

void MainForm::TransHandlerTimer_Timer()
{
    TransHandlerTimer.setEnabled(false);
    GlobalTransparency().TransparencyHandler();
}

void MainForm::UnloadFormsTimer_Timer()
{
    // The timer stops after the unload, so a restart during it is cancelled.
    Module1::Unload_All_LinksMenus();
    UnloadFormsTimer.setEnabled(false);
}

void MainForm::Win98HideForms_Timer()
{
    Win98HideForms.setEnabled(false);
    // The menus may have been unloaded meanwhile (a press on the toolbar).
    if (LinksMenuProtocol* menu = Module1::Main_LinksMenu.data())
        menu->HideForm();
}

// The grip check: the sizing arrow goes back once the pointer has left the toolbar's right
// edge sideways (its y does not matter).
void MainForm::ResizeForm_Timer_Timer()
{
    const std::optional<QPoint> pointer = platform::services().pointer->position();
    if (!pointer)
        return;
    if (pointer->x() < GripRightX - 4 || pointer->x() > GripRightX) {
        unsetCursor();
        ResizeForm_Timer.setEnabled(false);
        return;
    }
    ResizeForm_Watch.rest();
}

void MainForm::RunWizard_Timer_Timer()
{
    RunWizard_Timer.setEnabled(false);
    frmWizard::showWizard();
}
