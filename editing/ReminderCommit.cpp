/*
 * Copies reminder fields page by page, so that a single page or the whole editor can be carried
 * over with the same code. Fields that belong to no page are not assigned, which is what preserves
 * the target's own state.
 */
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
    // HourSetupList_Size is the last index, not a count: 2 copies places 0, 1 and 2, and -1 copies
    // none. `from` and `to` must be different reminders, since emptying the target would empty the
    // source as well.
    for (qint32 i = 0; i <= from.HourSetupList_Size && i < from.hourSetupCapacity(); ++i) {
        qint16 enabled = 0;
        qint16 start = 0;
        qint16 end = 0;
        qint16 every = 0;
        from.GetHourSetup(i, enabled, start, end, every);
        to.AddNewHourSetup(enabled, start, end, every);
    }
}

void copyPageFields(Page page, const ReminderClass& from, ReminderClass& to)
{
    switch (page) {
    case Page::DateSetup:
        DateSetupPage::copyDateFields(from, to);
        break;
    case Page::HoursSetup:
        copyHourSetups(from, to);
        break;
    case Page::Message:
        to.rs_Title = from.rs_Title;
        to.rs_Text = from.rs_Text;
        to.rs_Reminder_Type = from.rs_Reminder_Type;
        to.rs_Minimize_Apps = from.rs_Minimize_Apps;
        for (qint32 slot = 0; slot < MessagePage::kActionRows; ++slot)
            to.setFunctionSlot(slot, from.functionSlot(slot));
        break;
    case Page::Sound:
        to.rs_PlaySound = from.rs_PlaySound;
        to.rs_SoundPath = from.rs_SoundPath;
        break;
    case Page::Misc:
        to.rs_Icon = from.rs_Icon;
        to.rs_Category = from.rs_Category;
        break;
    }
}

void copyPageOwnedFields(const ReminderClass& from, ReminderClass& to, bool keepCategory)
{
    // Saved before the loop because the Misc page overwrites it. Only the category is put back;
    // the icon still comes from `from`.
    const QString category = to.rs_Category;
    for (Page page : kPages)
        copyPageFields(page, from, to);
    if (keepCategory)
        to.rs_Category = category;
}

} // namespace ReminderCommit
