/*
 * Turns a reminder into a flat list of "name=value" strings in a fixed order: single fields, day
 * bytes, actions, then hour setups. Two reminders can then be compared as lists, and a mismatch
 * names the field at fault. The reminder is only read.
 */
#pragma once

#include "engine/ReminderClass.h"

#include <QStringList>

namespace editingtest {

// Every stored field of a reminder as "name=value", for field-by-field comparisons with a
// readable difference.
inline QStringList reminderFields(const ReminderClass& r)
{
    QStringList f;
    const auto add = [&f](const char* name, const auto& value) {
        // The value is filled in last, so a title or text that itself contains %1 is kept as it
        // is.
        f << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    };
    add("rs_Enabled", r.rs_Enabled);
    add("rs_ID", r.rs_ID);
    add("rs_ID2", r.rs_ID2);
    add("rs_Reminder_Type", r.rs_Reminder_Type);
    add("rs_Minimize_Apps", r.rs_Minimize_Apps);
    add("rs_DateType_Used", r.rs_DateType_Used);
    add("rs_DisabledForToday", r.rs_DisabledForToday);
    add("rs_REveryDay", r.rs_REveryDay);
    add("rs_Title", r.rs_Title);
    add("rs_Text", r.rs_Text);
    add("rs_ReWeeks", r.rs_ReWeeks);
    add("rs_ReMonths", r.rs_ReMonths);
    add("rs_ReDays", r.rs_ReDays);
    add("rs_FirstRunDate", r.rs_FirstRunDate);
    add("rs_SRDay", r.rs_SRDay);
    add("rs_SRMonth", r.rs_SRMonth);
    add("rs_SRYear", r.rs_SRYear);
    add("rs_SRLongday", r.rs_SRLongday);
    add("rs_ActivationDay", r.rs_ActivationDay);
    add("rs_wDaysArray_LMonth", r.rs_wDaysArray_LMonth);
    add("rs_wDaysArray_LWeek", r.rs_wDaysArray_LWeek);
    add("rs_PlaySound", r.rs_PlaySound);
    add("rs_SoundPath", r.rs_SoundPath);
    add("rs_Category", r.rs_Category);
    add("rs_Icon", r.rs_Icon);
    add("rs_LastExecutedDate", r.rs_LastExecutedDate);
    add("rs_REDayOfMonth", r.rs_REDayOfMonth);
    add("rs_DayCreated", r.rs_DayCreated);
    add("rs_SFReserved3", r.rs_SFReserved3);
    std::array<quint8, 8> days{};
    r.Get_Rs_Rdays(days);
    // The bytes print as decimal numbers: a first byte of 255 gives "day0=255".
    for (size_t i = 0; i < days.size(); ++i)
        f << QStringLiteral("day%1=%2").arg(i).arg(days[i]);
    // The locals are declared inside the loop so that nothing read for one action carries over to
    // the next. In slot 3, enabled -1, type 2, path "/x y", title "Cap" and mode 2 give
    // "action3=-1,2,/x y,Cap,2".
    for (qint32 i = 0; i < 4; ++i) {
        qint16 enabled = 0;
        quint8 type = 0;
        QString path, title;
        qint32 mode = 0;
        r.GetFuncion(i, enabled, type, path, title, mode);
        f << QStringLiteral("action%1=%2,%3,%4,%5,%6")
                 .arg(i)
                 .arg(enabled)
                 .arg(type)
                 .arg(path, title)
                 .arg(mode);
    }
    add("HourSetupList_Size", r.HourSetupList_Size);
    // The size is the last index, hence the <=: a size of 2 lists hour0 to hour2, and -1 lists
    // none.
    for (qint32 i = 0; i <= r.HourSetupList_Size; ++i) {
        qint16 e = 0, s = 0, en = 0, x = 0;
        r.GetHourSetup(i, e, s, en, x);
        f << QStringLiteral("hour%1=%2,%3,%4,%5").arg(i).arg(e).arg(s).arg(en).arg(x);
    }
    return f;
}

} // namespace editingtest
