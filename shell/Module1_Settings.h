#pragma once

#include <QString>

// The parts of Module1 that the settings use: who the user is, the locale's date format and the
// system version.
namespace Module1 {

// The login name of the user, or "" when it cannot be had.
QString Get_WindowsUserName();
// The date format used when none is stored: the locale's short date pattern in lower case when
// it is a format the date routines can show and read, else "mm/dd/yyyy".
QString Get_Default_DateFormat();
// "Windows XP" (every system this program runs on has the fades and shadows of that version);
// "Prior Win XP" is never returned here.
QString Get_WindowsVersion_Name();

} // namespace Module1
