#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// Calendar and clock arithmetic of the program.
//
// DayNumber: a count of days with Saturday 1 January 2000 = 1; valid years 2000 to 3000; every
// year divisible by 4 is a leap year (2100 too); -1 means no day. Week number = (day + 4) div 7,
// weeks start on Monday and the Monday of week w is day 7w - 4.
// MinuteOfDay: hours * 60 + minutes, 0 to 1439.
// DateSerial: the calendar's whole-day count since 30 December 1899 (1 January 2000 = 36526),
// never stored; DayNumberOffset converts between the two.
//
// Today's date and the time of day come from platform::services().clock at each call.
namespace TimeRoutines {

// The Julian day of 30 December 1899, day 0 of DateSerial.
inline constexpr qint64 kDateSerialZeroJulianDay = 2415019;

// Index 0 holds 0, 1..12 the month lengths with February always 28 (DaysInMonth adds the leap day).
extern std::array<qint32, 13> MonthLengths;
// Index 1..12: "January" .. "December"; index 0 is empty.
extern std::array<QString, 13> MonthNames;
// Today's DateSerial minus today's DayNumber, fixed by InitTimeRoutines.
extern qint32 DayNumberOffset;
// The user's date format ("dd", "mm" and "yyyy" or "yy" with any separators, any case).
// The settings set it at start-up; every routine reads it at each call.
extern QString DateFormat;

// The format used before the settings set one.
inline constexpr auto DefaultDateFormat = "mm/dd/yyyy";

// Called once at start-up, before anything else here: fills the tables and fixes the offset.
void InitTimeRoutines();
// For tests: the state before InitTimeRoutines (empty tables, offset 0, default format).
void resetTimeRoutines();

qint32 GetTodaySerial();
qint32 GetTodayDayNumber();
// The local time of day as a fraction of a day.
float GetTimeOfDay();
qint32 GetCurrentMinute();

qint32 HourMinuteToMinutes(qint32 Hours, qint32 Minutes);
qint32 DayNumberToDate(qint32 DayNumber);
qint32 DateToDayNumber(qint32 DateSerial);
qint32 DayNumberToWeek(qint32 DayNumber);
qint32 WeekToFirstDay(qint32 Week);
// 0 for a month outside 1..12.
qint32 DaysInMonth(qint32 Month, qint32 Year);
// The DayNumber of a calendar date, or -1. Day 0 stands for the day before the first.
qint32 DayNumberFromDate(qint32 Day, qint32 Month, qint32 Year);
// The last valid DayNumber, 31 December 3000; the first is 1, 1 January 2000.
inline constexpr qint32 LastValidDayNumber = 365616;
// The calendar date of a DayNumber in the DayNumber calendar itself (29 February 2100 exists),
// the inverse of DayNumberFromDate. False, with the fields 0, for a day outside 1 January 2000 to
// 31 December 3000: any 32-bit value may come from a file.
bool DayNumberToCalendarDate(qint32 DayNumber, qint32& Day, qint32& Month, qint32& Year);
// The week day of a DayNumber in the same calendar, 1 = Monday .. 7 = Sunday.
qint32 DayNumberToWeekday(qint32 DayNumber);
// The DayNumber of Weekday (1 = Monday .. 7 = Sunday) in this week or the next; -1 when that day
// of this week has passed or Weekday is not a week day. Today belongs to this week.
qint32 DayNumberOfWeekday(bool NextWeek, qint32 Weekday);

bool IsValidDateFormat(const QString& Format);
// True when Format passes IsValidDateFormat and the program can read its own dates back in it:
// dates written with FormatDateText, with a year and without one, parse as the same dates.
// "ddmmyyyy" passes IsValidDateFormat but not this: its fields cannot be told apart.
bool IsReadableDateFormat(const QString& Format);
// The date in DateFormat (or Format when given); year 0 shows as dashes when YearZeroAsDashes
// is set.
QString FormatDateText(qint32 Day, qint32 Month, qint32 Year, bool YearZeroAsDashes,
                       const QString& Format = QString());
// The date in DateFormat, in the DayNumber calendar; "" (no day) for a day outside the valid
// years.
QString DayNumberToDateText(qint32 DayNumber);
// "Today", "Tomorrow", or a long date such as "Friday, Dec 18 2026" with the default locale's
// names, in the DayNumber calendar; "" for a day outside the valid years.
QString DayNumberToFriendlyText(qint32 DayNumber);

// Reads up to three digit runs into day, month and year in the order of the fields of Format
// ("" = DateFormat). Returns 0 when enough runs were found, else -1; values are not range-checked.
// A year below 2000 gets 2000 added; Year is 0 when YearOptional is set and the text gives none.
qint32 ParseDateText(const QString& Text, qint32& Day, qint32& Month, qint32& Year,
                     const QString& Format = QString(), bool YearOptional = false);
// The DayNumber of a date text with all three fields, or -1.
qint32 ParseDateToDayNumber(const QString& Text, const QString& Format = QString());
// Reads a "/"-separated date against a "/"-separated pattern that may lack the year. 0 or -1.
qint32 ParseDateByPattern(qint32& Day, qint32& Month, qint32& Year, const QString& DateText,
                          const QString& Pattern);
QString PatternWithoutYear(const QString& Pattern);
QString DigitsOnly(const QString& Text);

// The MinuteOfDay of "H:MM", or -1.
qint32 ParseTimeText(const QString& Text);
// The minutes of an interval such as "1h30m" (hours 0..23, minutes 0..59), or -1.
qint32 ParseHourMinuteText(const QString& Text);
// "HH:MM"; no wrap at 24 hours.
QString MinutesToTimeText(qint32 Minutes);
// "1h30m", "1h", "30m"; 0 gives "0m".
QString MinutesToHourMinuteText(qint32 Minutes);
// English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th.
QString OrdinalText(qint32 N);

} // namespace TimeRoutines
