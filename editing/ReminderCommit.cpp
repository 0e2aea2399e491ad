#include "editing/ReminderCommit.h"

#include "editing/DateSetupPage.h"
#include "editing/MessagePage.h"
#include "engine/ReminderClass.h"

namespace ReminderCommit {

QString everyXMonthsWarning()
{
    return QStringLiteral("Every X months option is no longer supported this version of Tolvane.\r\n"
                          "Please select another date");
}

void copyHourSetups(const ReminderClass& from, ReminderClass& to)
{
    // Writing -1 empties the list but keeps the room and the engine's state of every place.
    to.HourSetupList_Size = -1;
    for (qint32 i = 0; i <= from.HourSetupList_Size && i < from.hourSetupCapacity(); ++i) {
        qint16 enabled = 0;
        qint16 start = 0;
        qint16 end = 0;
        qint16 every = 0;
        from.GetHourSetup(i, enabled, start, end, every);
        to.AddNewHourSetup(enabled, start, end, every);
    }
}

void copyPageOwnedFields(const ReminderClass& from, ReminderClass& to, bool keepCategory)
{
    DateSetupPage::copyDateFields(from, to);
    copyHourSetups(from, to);
    to.rs_Title = from.rs_Title;
    to.rs_Text = from.rs_Text;
    to.rs_Reminder_Type = from.rs_Reminder_Type;
    to.rs_Minimize_Apps = from.rs_Minimize_Apps;
    for (qint32 slot = 0; slot < MessagePage::kActionRows; ++slot)
        to.setFunctionSlot(slot, from.functionSlot(slot));
    to.rs_PlaySound = from.rs_PlaySound;
    to.rs_SoundPath = from.rs_SoundPath;
    to.rs_Icon = from.rs_Icon;
    if (!keepCategory)
        to.rs_Category = from.rs_Category;
}

} // namespace ReminderCommit
