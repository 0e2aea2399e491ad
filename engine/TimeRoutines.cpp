/*
 * Converts between calendar dates, day counts, minutes of the day and the texts that show them.
 * Dates pass through DayNumber: DayNumberFromDate and DayNumberToCalendarDate map it to day, month
 * and year, and DayNumberOffset ties it to the system calendar's DateSerial. InitTimeRoutines has
 * to run first, because DayNumberFromDate and DaysInMonth read MonthLengths and today's day number
 * depends on the offset. FormatDateText and ParseDateText both work from the positions of the
 * fields in a pattern and fall back to the shared DateFormat when none is given. Unusable text is
 * reported as -1.
 */
#include "engine/TimeRoutines.h"

#include "platform/Services.h"
#include "platform/TrimSpaces.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <limits>

namespace TimeRoutines {

// Zeros until InitTimeRoutines runs. Until then DayNumberFromDate refuses every day above 0
// outside a leap year's February, since it checks the day against this table.
std::array<qint32, 13> MonthLengths{};
std::array<QString, 13> MonthNames{};
qint32 DayNumberOffset = 0;
QString DateFormat = QString::fromLatin1(DefaultDateFormat);

namespace {

// DateSerial of 31 December 1999, DayNumber 0; the offset for every day up to 28 February 2100.
constexpr qint32 FixedDayNumberOffset = 36525;
// Digit runs too long for a 32-bit value read as this; every range check refuses it.
constexpr qint64 SaturatedValue = 999999999;

platform::WallTime localNow()
{
    return platform::services().clock->wallTime();
}

// QChar::isDigit would also accept digits of other scripts, for which digitsValue's subtraction of
// '0' gives no digit value.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a run of ASCII digits, saturated instead of overflowing.
qint32 digitsValue(QStringView digits)
{
    // Expects digits only; an empty run gives 0, which ParseHourMinuteText relies on for a missing
    // unit. The 64-bit value is tested after each digit, so it cannot overflow: "12345678901"
    // stops at 1234567890 and returns 999999999.
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > SaturatedValue)
            return static_cast<qint32>(SaturatedValue);
    }
    return static_cast<qint32>(value);
}

bool allDigits(QStringView text)
{
    // all_of is true for an empty range, so emptiness needs its own test; without it ":30" would
    // read as half past midnight.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The stored setting may carry NUL padding after the pattern; only the text before it counts.
QString effectiveFormat(const QString& format)
{
    const QString pattern = format.isEmpty() ? DateFormat : format;
    const qsizetype nul = pattern.indexOf(QChar(u'\0'));
    return nul < 0 ? pattern : pattern.left(nul);
}

// Pads to at least two characters and never cuts: 5 gives "05", 123 stays "123".
QString twoDigits(qint32 value)
{
    QString text = QString::number(value);
    if (text.size() == 1)
        text.prepend(u'0');
    return text;
}

// Overwrites the field of width fieldWidth at pos with at most fieldWidth characters of with,
// never making the text longer.
void overwriteField(QString& text, qsizetype pos, qsizetype fieldWidth, const QString& with)
{
    // A longer value is cut to the field, and a shorter one leaves the field's remaining letters
    // in place. pos has to lie inside the text; the callers pass the result of a successful
    // indexOf.
    const qsizetype count = std::min({fieldWidth, with.size(), text.size() - pos});
    text.replace(pos, count, with.left(count));
}

enum class Field { Day, Month, Year };

} // namespace

void InitTimeRoutines()
{
    // The month lengths have to be set before DayNumberFromDate is called below, or it would
    // refuse today's date and the fixed offset would be taken.
    MonthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    MonthNames = {QString(),
                  QStringLiteral("January"),
                  QStringLiteral("February"),
                  QStringLiteral("March"),
                  QStringLiteral("April"),
                  QStringLiteral("May"),
                  QStringLiteral("June"),
                  QStringLiteral("July"),
                  QStringLiteral("August"),
                  QStringLiteral("September"),
                  QStringLiteral("October"),
                  QStringLiteral("November"),
                  QStringLiteral("December")};
    const QDate today = localNow().date();
    // On 1 January 2000 this is 1 and the serial 36526, so the offset is 36525. From 1 March 2100
    // on it comes out as 36524, because the DayNumber calendar has counted a 29 February that the
    // system calendar lacks.
    const qint32 todayNumber = DayNumberFromDate(today.day(), today.month(), today.year());
    // A clock outside the years 2000 to 3000 (say, a machine that booted in 1970) must not
    // shift every day of the run: the fixed offset holds for all dates the program can use.
    DayNumberOffset = todayNumber == -1 ? FixedDayNumberOffset : GetTodaySerial() - todayNumber;
}

void resetTimeRoutines()
{
    MonthLengths.fill(0);
    MonthNames.fill(QString());
    DayNumberOffset = 0;
    DateFormat = QString::fromLatin1(DefaultDateFormat);
}

qint32 GetTodaySerial()
{
    // Julian days are consecutive whole numbers, so a subtraction is enough: 1 January 2000 is
    // 2451545, and 2451545 - 2415019 = 36526.
    return static_cast<qint32>(localNow().date().toJulianDay() - kDateSerialZeroJulianDay);
}

qint32 GetTodayDayNumber()
{
    // Goes through the offset and not through DayNumberFromDate, so a clock set before 2000 gives
    // a number below 1 here rather than the error value -1.
    return DateToDayNumber(GetTodaySerial());
}

float GetTimeOfDay()
{
    // Noon gives 0.5. The division is done in double and then rounded to float, so the last two
    // milliseconds before midnight come out as 1.0.
    return static_cast<float>(localNow().time().msecsSinceStartOfDay() / 86400000.0);
}

qint32 GetCurrentMinute()
{
    // One reading supplies both hour and minute; two readings could fall on either side of a full
    // hour.
    const QTime time = localNow().time();
    return HourMinuteToMinutes(time.hour(), time.minute());
}

qint32 HourMinuteToMinutes(qint32 Hours, qint32 Minutes)
{
    // No range check: callers that read text test hours and minutes first. 23 and 59 give 1439.
    return Hours * 60 + Minutes;
}

// Both saturate instead of overflowing: a day read from a file may be any 32-bit value.
qint32 DayNumberToDate(qint32 DayNumber)
{
    return static_cast<qint32>(std::clamp<qint64>(qint64(DayNumber) + DayNumberOffset,
                                                  std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

qint32 DateToDayNumber(qint32 DateSerial)
{
    // Undoes DayNumberToDate as long as neither saturates: with the offset 36525, serial 36526
    // gives day 1.
    return static_cast<qint32>(std::clamp<qint64>(qint64(DateSerial) - DayNumberOffset,
                                                  std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

qint32 DayNumberToWeek(qint32 DayNumber)
{
    // Monday 3 January 2000 is day 3 and starts week 1: (3 + 4) / 7 = 1, while days 1 and 2 fall
    // in week 0. The division truncates towards zero, so the result follows the Monday weeks from
    // day -4 upwards.
    return (DayNumber + 4) / 7;
}

qint32 WeekToFirstDay(qint32 Week)
{
    return Week * 7 - 4;
}

qint32 DaysInMonth(qint32 Month, qint32 Year)
{
    // Month 0 is let through because the table has an entry for it, which is 0; the test keeps
    // other values from indexing outside the array.
    if (Month < 0 || Month > 12)
        return 0;
    // Year 0, which ParseDateText gives for a date without a year, is divisible by 4 and so allows
    // 29 February.
    if (Month == 2 && Year % 4 == 0)
        return 29;
    return MonthLengths[static_cast<size_t>(Month)];
}

qint32 DayNumberFromDate(qint32 Day, qint32 Month, qint32 Year)
{
    if (Month < 1 || Month > 12 || Year < 2000 || Year > 3000)
        return -1;
    const bool leap = Year % 4 == 0;
    const qint32 lastDay = (Month == 2 && leap) ? 29 : MonthLengths[static_cast<size_t>(Month)];
    // Day 0 passes on purpose: day 0 of March 2001 has the number of 28 February 2001, and day 0
    // of January 2000 gives 0, which DayNumberToCalendarDate refuses.
    if (Day > lastDay || Day < 0)
        return -1;
    qint32 days = 0;
    // Counts the days of the years before Year. The quarter leaves out the leap year 2000, hence
    // the extra 1; in a leap year it already counts Year itself, which makes up for 2000. 2001
    // gives 365 + 0 + 1 = 366, and 2004 gives 1460 + 1 + 0 = 1461.
    if (Year > 2000)
        days = 365 * (Year - 2000) + (Year - 2000) / 4 + (leap ? 0 : 1);
    for (qint32 m = 1; m < Month; ++m)
        days += MonthLengths[static_cast<size_t>(m)];
    // The table has February at 28, so the leap day is added once February is past: 1 March 2004
    // is 1461 + 31 + 28 + 1 + 1 = 1522.
    if (Month > 2 && leap)
        days += 1;
    return days + Day;
}

bool DayNumberToCalendarDate(qint32 DayNumber, qint32& Day, qint32& Month, qint32& Year)
{
    // Cleared before the range test, so a refused day leaves no old values in the caller's
    // variables.
    Day = 0;
    Month = 0;
    Year = 0;
    if (DayNumber < 1 || DayNumber > LastValidDayNumber)
        return false;
    // Every fourth year is a leap year without exception, so the calendar repeats every four
    // years (1461 days), each cycle starting with its leap year.
    constexpr qint32 CycleDays = 4 * 365 + 1;
    // Counting from 0 puts the first day of a cycle at remainder 0: day 1462 becomes 1461, which
    // is one full cycle and 0 days, so 1 January 2004.
    const qint32 zeroBased = DayNumber - 1;
    qint32 year = 2000 + 4 * (zeroBased / CycleDays);
    qint32 rest = zeroBased % CycleDays;
    // The first year of a cycle takes remainders 0 to 365. Past it the other three have 365 days
    // each: day 367 leaves 366, which becomes 0 in the year 2001.
    if (rest >= 366) {
        rest -= 366;
        year += 1 + rest / 365;
        rest %= 365;
    }
    // Its own month lengths: this may run before InitTimeRoutines has filled MonthLengths.
    static constexpr std::array<qint32, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    qint32 month = 1;
    // Needs no upper bound, since rest is below the length of the year and the loop stops in
    // December at the latest. Day 1522 has rest 60: 29 is left after January and 0 after a
    // February of 29 days, which makes 1 March 2004.
    for (;; ++month) {
        const qint32 length = lengths[static_cast<size_t>(month - 1)] + (month == 2 && year % 4 == 0 ? 1 : 0);
        if (rest < length)
            break;
        rest -= length;
    }
    Day = rest + 1;
    Month = month;
    Year = year;
    return true;
}

// Day 1 shows why 7 is added: -2 % 7 is -2 in C++, then 5, so the result is 6, Saturday.
qint32 DayNumberToWeekday(qint32 DayNumber)
{
    // Monday 3 January 2000 is day 3; the modulo is taken in 64 bits and made positive.
    return static_cast<qint32>(((qint64(DayNumber) - 3) % 7 + 7) % 7) + 1;
}

qint32 DayNumberOfWeekday(bool NextWeek, qint32 Weekday)
{
    if (Weekday < 1 || Weekday > 7)
        return -1;
    // The date is read once, so the week day and the day number below belong to the same day even
    // around midnight.
    const QDate today = localNow().date();
    const qint32 w = today.dayOfWeek();
    if (!NextWeek && Weekday < w)
        return -1;
    const qint32 todayNumber =
        DateToDayNumber(static_cast<qint32>(today.toJulianDay() - kDateSerialZeroJulianDay));
    // On a Wednesday (3), Friday (5) of this week is today + 2, and Monday (1) of the next week is
    // today - 2 + 7 = today + 5.
    return todayNumber + (Weekday - w) + (NextWeek ? 7 : 0);
}

bool IsValidDateFormat(const QString& Format)
{
    // Tests Format itself without the fallback to DateFormat, so an empty format is not valid
    // here. "yyyy" passes through the "yy" it contains.
    const QString lower = Format.toLower();
    return lower.contains(QLatin1String("dd")) && lower.contains(QLatin1String("mm")) &&
           lower.contains(QLatin1String("yy"));
}

bool IsReadableDateFormat(const QString& Format)
{
    if (!IsValidDateFormat(Format))
        return false;
    // Days and months of one and two digits, a day above 12, the ends of the two-digit years and
    // a leap day: enough to tell every field apart and to catch a field the text loses.
    struct Sample
    {
        qint32 day, month, year;
    };
    static constexpr Sample samples[] = {
        {5, 3, 2007}, {28, 11, 2099}, {31, 12, 2000}, {29, 2, 2004}, {1, 10, 2040}};
    for (const Sample& s : samples) {
        qint32 d = 0, m = 0, y = 0;
        if (ParseDateText(FormatDateText(s.day, s.month, s.year, false, Format), d, m, y, Format, false) !=
                0 ||
            d != s.day || m != s.month || y != s.year)
            return false;
        // The second pass has dashes for the year, which hold no digits, so the text has two runs:
        // "yyyy/mm/dd" gives "----/03/05", and the parser has to skip the year although it stands
        // first.
        if (ParseDateText(FormatDateText(s.day, s.month, 0, true, Format), d, m, y, Format, true) != 0 ||
            d != s.day || m != s.month || y != 0)
            return false;
    }
    return true;
}

QString FormatDateText(qint32 Day, qint32 Month, qint32 Year, bool YearZeroAsDashes, const QString& Format)
{
    const QString yearText = (Year == 0 && YearZeroAsDashes) ? QStringLiteral("----") : QString::number(Year);
    // The whole pattern is lower-cased, so letters outside the fields also come out in lower case.
    // The values written are digits or signs and cannot form a field name that a later search
    // would find.
    QString text = effectiveFormat(Format).toLower();
    if (const qsizetype pos = text.indexOf(QLatin1String("dd")); pos >= 0)
        overwriteField(text, pos, 2, twoDigits(Day));
    if (const qsizetype pos = text.indexOf(QLatin1String("mm")); pos >= 0)
        overwriteField(text, pos, 2, twoDigits(Month));
    // "yyyy" is looked for first, since "yy" would also match its first half. A two-digit field
    // takes the third and fourth characters of the year: 2007 gives "07", and the dashes give
    // "--".
    if (const qsizetype pos = text.indexOf(QLatin1String("yyyy")); pos >= 0)
        overwriteField(text, pos, 4, yearText);
    else if (const qsizetype pos2 = text.indexOf(QLatin1String("yy")); pos2 >= 0)
        overwriteField(text, pos2, 2, yearText.mid(2, 2));
    return text;
}

QString DayNumberToDateText(qint32 DayNumber)
{
    qint32 day = 0, month = 0, year = 0;
    if (!DayNumberToCalendarDate(DayNumber, day, month, year))
        return QString();
    return FormatDateText(day, month, year, false);
}

QString DayNumberToFriendlyText(qint32 DayNumber)
{
    qint32 day = 0, month = 0, year = 0;
    if (!DayNumberToCalendarDate(DayNumber, day, month, year))
        return QString();
    // Reached by valid days only, so a clock outside the valid years cannot turn a refused day
    // into "Today".
    const qint32 today = GetTodayDayNumber();
    if (DayNumber == today)
        return QStringLiteral("Today");
    // Added in 64 bits, because today may have been saturated at the largest 32-bit value.
    if (qint64(DayNumber) == qint64(today) + 1)
        return QStringLiteral("Tomorrow");
    // "dddd, MMM d yyyy", put together here: the system calendar has no 29 February 2100.
    const QLocale locale;
    // DayNumberToWeekday and QLocale::dayName both count from 1 = Monday, so the number is passed
    // on unchanged.
    return locale.dayName(DayNumberToWeekday(DayNumber)) + QStringLiteral(", ") +
           locale.monthName(month, QLocale::ShortFormat) + u' ' + QString::number(day) + u' ' +
           QString::number(year);
}

qint32 ParseDateText(const QString& Text, qint32& Day, qint32& Month, qint32& Year, const QString& Format,
                     bool YearOptional)
{
    Day = 0;
    Month = 0;
    Year = 0;
    const QString pattern = effectiveFormat(Format).toLower();

    std::array<QString, 3> runs;
    size_t current = 0;
    for (QChar c : platform::trimSpaces(Text)) {
        if (isAsciiDigit(c)) {
            // Anything but a digit ends a run, and separators before or between runs are skipped,
            // so the separators need not match the pattern's: "5.3.2007" can be read with
            // "dd/mm/yyyy".
            runs[current].append(c);
        } else if (!runs[current].isEmpty()) {
            // Stops once the third run has ended, so a time after the date is ignored and runs is
            // not indexed past its end.
            if (++current == runs.size())
                break;
        }
    }
    if (runs[0].isEmpty() || runs[1].isEmpty())
        return -1;
    const bool hasYear = !runs[2].isEmpty();
    if (!hasYear && !YearOptional)
        return -1;

    // Fields in the order in which they stand in the pattern; one that is missing counts as
    // standing first (position 0), and equal positions keep the order day, month, year.
    const auto position = [&pattern](QLatin1String field) { return pattern.indexOf(field) + 1; };
    // Prefers "yyyy" just as FormatDateText does, so writing and reading use the same year field.
    const qsizetype yearPos = pattern.contains(QLatin1String("yyyy")) ? position(QLatin1String("yyyy"))
                                                                      : position(QLatin1String("yy"));
    std::array<std::pair<qsizetype, Field>, 3> order{{{position(QLatin1String("dd")), Field::Day},
                                                      {position(QLatin1String("mm")), Field::Month},
                                                      {yearPos, Field::Year}}};
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    size_t run = 0;
    for (const auto& [pos, field] : order) {
        // A missing year is skipped without taking a run: with "yyyy/mm/dd" the text "3/5" still
        // gives month 3 and day 5.
        if (field == Field::Year && !hasYear)
            continue;
        const qint32 value = digitsValue(runs[run++]);
        switch (field) {
        case Field::Day:
            Day = value;
            break;
        case Field::Month:
            Month = value;
            break;
        case Field::Year:
            // 7 becomes 2007, but 1999 becomes 3999, which DayNumberFromDate then refuses as a
            // year above 3000.
            Year = value < 2000 ? value + 2000 : value;
            break;
        }
    }
    return 0;
}

qint32 ParseDateToDayNumber(const QString& Text, const QString& Format)
{
    qint32 day = 0;
    qint32 month = 0;
    qint32 year = 0;
    if (ParseDateText(Text, day, month, year, Format, false) != 0)
        return -1;
    // The range check happens here: "02/30/2007" in the default format parses well, but day 30
    // exceeds 28 and gives -1.
    return DayNumberFromDate(day, month, year);
}

qint32 ParseDateByPattern(qint32& Day, qint32& Month, qint32& Year, const QString& DateText,
                          const QString& Pattern)
{
    // A failure in a later part leaves the parts before it filled in, so the outputs count only
    // when 0 is returned. Unlike ParseDateText, this adds no 2000 to a short year.
    Day = 0;
    Month = 0;
    Year = 0;
    const QStringList textParts = DateText.split(u'/');
    const QStringList patternParts = Pattern.split(u'/');
    if (textParts.size() != patternParts.size())
        return -1;
    for (qsizetype i = 0; i < textParts.size(); ++i) {
        const QString digits = DigitsOnly(textParts.at(i));
        const QString& part = patternParts.at(i);
        // With "dd/mm", "12/5" is accepted and "123/5" refused. As there is at least one digit, an
        // empty pattern part fails here too, so part.at(0) below has a character to read.
        if (digits.isEmpty() || digits.size() > part.size())
            return -1;
        const qint32 value = digitsValue(digits);
        switch (part.at(0).toLower().unicode()) {
        case u'd':
            Day = value;
            break;
        case u'm':
            Month = value;
            break;
        case u'y':
            Year = value;
            break;
        default:
            break;
        }
    }
    return 0;
}

QString PatternWithoutYear(const QString& Pattern)
{
    // Makes patterns for ParseDateByPattern, where a leftover slash would count as an extra part:
    // "mm/dd/yyyy" becomes "mm/dd/" and then "mm/dd", and "dd/yyyy/mm" becomes "dd//mm" and then
    // "dd/mm".
    QString result = Pattern;
    result.remove(QChar(u'y'), Qt::CaseInsensitive);
    result.replace(QLatin1String("//"), QLatin1String("/"));
    if (result.startsWith(u'/'))
        result.remove(0, 1);
    if (result.endsWith(u'/'))
        result.chop(1);
    return result;
}

QString DigitsOnly(const QString& Text)
{
    QString digits;
    for (QChar c : Text) {
        if (isAsciiDigit(c))
            digits.append(c);
    }
    return digits;
}

qint32 ParseTimeText(const QString& Text)
{
    const QString text = platform::trimSpaces(Text);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return -1;
    // Both views point into text, which therefore has to stay alive and unchanged while they are
    // used. A second colon stays in the minutes part and fails the digit test, so "1:02:03" is
    // refused.
    const QStringView hoursPart = QStringView(text).left(colon);
    const QStringView minutesPart = QStringView(text).mid(colon + 1);
    if (!allDigits(hoursPart) || !allDigits(minutesPart))
        return -1;
    const qint32 hours = digitsValue(hoursPart);
    const qint32 minutes = digitsValue(minutesPart);
    // No test for negative values is needed, because a sign is not a digit. "9:05" gives 545, and
    // so does "9:5".
    if (hours > 23 || minutes > 59)
        return -1;
    return HourMinuteToMinutes(hours, minutes);
}

qint32 ParseHourMinuteText(const QString& Text)
{
    const QString text = platform::trimSpaces(Text).toLower();
    if (text.isEmpty())
        return -1;
    QString accumulator;
    QString hoursText;
    QString minutesText;
    // A number belongs to the letter that follows it, and clearing the accumulator keeps the hours
    // out of the minutes. Other characters are passed over, so "1 h 30 m" gives 90; digits with no
    // letter behind them are dropped, so "1h30" gives 60 and "30" alone fails.
    for (QChar c : text) {
        if (isAsciiDigit(c)) {
            accumulator.append(c);
        } else if (c == u'h') {
            hoursText = accumulator;
            accumulator.clear();
        } else if (c == u'm') {
            minutesText = accumulator;
            accumulator.clear();
        }
    }
    if (hoursText.isEmpty() && minutesText.isEmpty())
        return -1;
    const qint32 hours = digitsValue(hoursText);
    const qint32 minutes = digitsValue(minutesText);
    if (hours > 23 || minutes > 59)
        return -1;
    return HourMinuteToMinutes(hours, minutes);
}

QString MinutesToTimeText(qint32 Minutes)
{
    return twoDigits(Minutes / 60) + u':' + twoDigits(Minutes % 60);
}

QString MinutesToHourMinuteText(qint32 Minutes)
{
    // From 0 to 1439 ParseHourMinuteText reads the result back to the same number.
    const qint32 hours = Minutes / 60;
    const qint32 rest = Minutes % 60;
    if (hours == 0)
        return QString::number(rest) + u'm';
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + u'h' + QString::number(rest) + u'm';
}

QString OrdinalText(qint32 N)
{
    // Widened before the sign changes, because the smallest 32-bit value has no positive
    // counterpart in 32 bits.
    const qint64 magnitude = N < 0 ? -static_cast<qint64>(N) : N;
    const qint64 lastTwo = magnitude % 100;
    const char* suffix = "th";
    // 11 to 13 keep "th" in every hundred: 111 ends in 11 and stays "111th", while 121 ends in 21
    // and becomes "121st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (magnitude % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(N) + QLatin1String(suffix);
}

} // namespace TimeRoutines
