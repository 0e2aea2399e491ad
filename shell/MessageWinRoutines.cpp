#include "shell/MessageWinRoutines.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "platform/Services.h"
#include "platform/TrimSpaces.h"
#include "shell/AlertHost.h"
#include "shell/MCIClass.h"
#include "shell/MainForm.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace MessageWinRoutines {

namespace {
QPointer<MainForm> g_toolbar;

} // namespace

MainForm* toolbar()
{
    return g_toolbar.data();
}

void setToolbar(MainForm* form)
{
    g_toolbar = form;
}

void ShowReminder(qint32 Index)
{
    alertHost().showReminder(Index);
}

void deliverReminder(qint32 Index)
{
    // Held by value: a delivery may run events that change the table.
    const std::shared_ptr<const ReminderClass> reminder = RemindersModule::reminderAt(Index);
    if (!reminder)
        return;

    // Every delivery gets a new player, also a silent one: storing it releases the player of the
    // alert before, which stops that sound. Without a toolbar the player goes with this call.
    auto player = std::make_shared<MCIClass>();
    if (MainForm* form = toolbar())
        form->PlayerClass = player;

    if (reminder->rs_PlaySound != 0) {
        // A path of blanks only counts as set: it opens nothing and gives no beep.
        if (!reminder->rs_SoundPath.isEmpty()) {
            if (player->OpenAudioFile(platform::trimSpaces(reminder->rs_SoundPath)) != -1)
                player->Play(0);
        } else {
            platform::services().sound->beep();
        }
    }

    switch (reminder->rs_Reminder_Type) {
    case 0:
        AddTickerReminder(Index);
        break;
    case 1:
        ShowMessageWindow(Index);
        break;
    case 2:
        ShowCenteredWindow(Index, reminder->rs_Minimize_Apps);
        break;
    default:
        break;
    }
}

} // namespace MessageWinRoutines
