#include "editing/ReminderCommit.h"

#include "editing/DateSetupPage.h"
#include "editing/HoursSetupPage.h"
#include "editing/MessagePage.h"
#include "editing/SoundPage.h"
#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"

namespace ReminderCommit {

QString commitCategoryName(const QString& comboText)
{
    QString name = RemindersModule::NormalizeCategoryName(comboText);
    if (name == QLatin1String("--"))
        return QString();
    if (name == name.toLower()) {
        bool wordStart = true;
        for (QChar& c : name) {
            if (c == QLatin1Char(' ')) {
                wordStart = true;
            } else {
                if (wordStart)
                    c = c.toUpper();
                wordStart = false;
            }
        }
    }
    return name;
}

QString categoryBoxText(const QString& rs_Category)
{
    return rs_Category.isEmpty() ? QStringLiteral("--") : rs_Category;
}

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

void copyMessageSoundMisc(const ReminderClass& from, ReminderClass& to, bool keepCategory)
{
    to.rs_Title = from.rs_Title;
    to.rs_Text = from.rs_Text;
    to.rs_Reminder_Type = from.rs_Reminder_Type;
    to.rs_Minimize_Apps = from.rs_Minimize_Apps;
    for (qint32 slot = 0; slot < MessagePage::kActionRows; ++slot) {
        qint16 enabled = 0;
        quint8 type = 0;
        QString path;
        QString title;
        qint32 windowMode = 0;
        from.GetFuncion(slot, enabled, type, path, title, windowMode);
        to.SetFuncion(slot, enabled, type, path, title, windowMode);
    }
    to.rs_PlaySound = from.rs_PlaySound;
    to.rs_SoundPath = from.rs_SoundPath;
    to.rs_Icon = from.rs_Icon;
    if (!keepCategory)
        to.rs_Category = from.rs_Category;
}

Outcome commitPages(ReminderClass& live, const DateSetupPage& datePage, const HoursSetupPage& hoursPage,
                    const OtherPages& pages, bool keepCategory)
{
    Outcome outcome;
    ReminderClass scratch = live;
    if (!datePage.SaveDateSetup(scratch, &outcome.refusal) ||
        !hoursPage.SaveHourSetup(scratch, &outcome.refusal))
        return outcome;

    MessagePage::commit(pages.message, scratch);
    SoundPage::commit(pages.sound, scratch);
    if (!keepCategory) {
        const QString name = commitCategoryName(pages.categoryText);
        if (scratch.rs_Category.toLower() != name.toLower()) {
            scratch.rs_Category = name;
            outcome.categoryChanged = true;
        }
    }
    scratch.rs_Icon = pages.iconName.trimmed();

    // Every check passed: the page-owned fields go into the reminder of the table.
    DateSetupPage::copyDateFields(scratch, live);
    copyHourSetups(scratch, live);
    copyMessageSoundMisc(scratch, live, keepCategory);
    outcome.ok = true;
    RemindersModule::SyncCategoriesFromReminders();
    return outcome;
}

} // namespace ReminderCommit
