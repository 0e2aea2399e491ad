#pragma once

#include <QString>
#include <QtGlobal>

// What the date picker needs of the window that opened it: the reminder editor takes the date
// chosen for its date box WorkI (its Text4_SetDate_FromCalendar). Handed in with
// frmCalendar::setHost by the window that opens the picker; it must outlive the picker's use.
class CalendarHost
{
public:
    virtual ~CalendarHost() = default;
    virtual void deliverCalendarDate(qint32 WorkI, const QString& text) = 0;
};
