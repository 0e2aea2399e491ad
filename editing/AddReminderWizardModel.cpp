/*
 * Holds the state and rules of a step-by-step wizard that builds one reminder: the page fields
 * hold what the user entered, and WizardReminder holds the result. Moving forward runs the current
 * page's check, which validates the input and writes it into WizardReminder, or returns a Refusal
 * that is shown as a message box and keeps the wizard on that page. Going back checks nothing. The
 * Date page replaces WizardReminder with a new object, so the pages after it have to be passed
 * again to refill it. Advancing past the last page gives the reminder its ids and places it in the
 * reminder list. The remaining functions work out grid geometry, preview sentences, accepted keys
 * and parsed text without touching that state.
 */
#include "editing/AddReminderWizardModel.h"

#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/TrimSpaces.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using platform::vbExclamation;
using platform::vbOKOnly;

const QString kExactTemplate = QStringLiteral("The reminder will be displayed on: [date]");
const QString kBirthdayTemplate = QStringLiteral("The reminder will be displayed every year on: [date]");
const QString kMonthTemplate = QStringLiteral("The reminder will be displayed the [ddd] day of each month.");
const QString kDaysTemplate = QStringLiteral("The reminder will be displayed every [dd] day(s)");
const QString kStartTemplate = QStringLiteral("The reminder will be activated on: [date]");

// Pairs a text with the exclamation style. The missing type on page 0 is refused without this
// helper and so shows no exclamation icon.
AddReminderWizardModel::Refusal exclamation(const QString& text)
{
    return {text, vbOKOnly + vbExclamation};
}

QString twoDigits(qint32 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Tests ASCII letters only. birthdayPattern uses it to tell the d, m and y of a date format from
// the separators, and dateKeyAllowed uses it to keep those letters from being typed.
bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The day a date box's text stands for, as the checks store it: day 0 of a month is the last day
// of the month before ("00/01/2027" is 31 December 2026). -1 when the text is no day, or no day
// of the valid years (the day before 1 January 2000).
qint32 dayOfDateText(const QString& text)
{
    const qint32 d = TimeRoutines::ParseDateToDayNumber(text, TimeRoutines::DateFormat);
    return d >= 1 && d <= TimeRoutines::LastValidDayNumber ? d : -1;
}

// A live text: the template with the day the text stands for, written in the date format as it
// will be stored; "" when the text is no day.
QString dayLiveText(const QString& templateText, const QString& text)
{
    const qint32 d = dayOfDateText(text);
    if (d == -1)
        return {};
    // The template is copied first because replace edits the string in place and the templates are
    // shared constants.
    return QString(templateText).replace(QLatin1String("[date]"), TimeRoutines::DayNumberToDateText(d));
}

} // namespace

// The position of a tag is its page number, so the order must match the case numbers in checkPage.
const std::array<QString, AddReminderWizardModel::PageCount>& AddReminderWizardModel::pageTags()
{
    static const std::array<QString, PageCount> tags{
        QStringLiteral("Type"),         QStringLiteral("Date"),    QStringLiteral("Time"),
        QStringLiteral("Display mode"), QStringLiteral("Message"), QStringLiteral("Misc*"),
        QStringLiteral("Start date"),   QStringLiteral("Finished")};
    return tags;
}

// Fills the date and birthday boxes with today, then runs the time check once so that hourSummary
// matches the initial ticks. The returned error text is ignored here, as nothing has been
// submitted yet.
AddReminderWizardModel::AddReminderWizardModel() : WizardReminder(std::make_shared<ReminderClass>())
{
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    page.exactDate = TimeRoutines::DayNumberToDateText(today);
    page.birthday = birthdayFromDate(page.exactDate);
    Update_HourSetup_FromPage();
}

// ---- Checks -----------------------------------------------------------------------------------

std::optional<AddReminderWizardModel::Refusal> AddReminderWizardModel::checkPage(qint32 Page)
{
    if (Page < 0 || Page >= PageCount)
        return std::nullopt;
    // This reference is bound to the object held on entry. Case 1 swaps that object out, which may
    // destroy it, so that case must work through n instead.
    ReminderClass& r = *WizardReminder;
    switch (Page) {
    case 0: // Type
        WizardType = page.chosenType >= ExactDate && page.chosenType <= Birthday ? page.chosenType : None;
        // A start date cannot go with a single or yearly date: the choice goes back to
        // "Always active" as the option is disabled.
        page.startOnEnabled = WizardType != ExactDate && WizardType != Birthday;
        // Clearing the tick also makes case 6 store activation day 0, even if a start date was
        // chosen before the type was changed.
        if (!page.startOnEnabled)
            page.startOn = false;
        if (WizardType == None)
            return Refusal{QStringLiteral("Please select a type"), vbOKOnly};
        return std::nullopt;
    case 1: { // Date: a fresh object every time
        // A new object keeps fields of a previously chosen type from surviving, such as weekday
        // flags after switching to a monthly reminder. It also drops the times, message and
        // category stored so far; the later pages write them back from the page fields on the way
        // forward.
        WizardReminder = std::make_shared<ReminderClass>();
        SetReminderDefaults();
        ReminderClass& n = *WizardReminder;
        switch (WizardType) {
        case ExactDate: {
            // Single dates and birthdays share date type 3. They differ in rs_SRYear, which holds
            // the real year here and 0 for a birthday.
            n.rs_DateType_Used = 3;
            const qint32 d = dayOfDateText(page.exactDate);
            if (d == -1)
                return exclamation(QStringLiteral("Invalid date: ") + page.exactDate);
            qint32 day = 0, month = 0, year = 0;
            TimeRoutines::DayNumberToCalendarDate(d, day, month, year);
            n.rs_SRLongday = d;
            n.rs_SRDay = static_cast<quint8>(day);
            n.rs_SRMonth = static_cast<quint8>(month);
            n.rs_SRYear = static_cast<qint16>(year);
            return std::nullopt;
        }
        case EveryDay:
            n.rs_DateType_Used = 0;
            n.rs_REveryDay = -1;
            return std::nullopt;
        case Weekday: {
            n.rs_DateType_Used = 1;
            // The array has eight entries but only the first seven are filled from the weekday
            // boxes; the last stays 0.
            std::array<quint8, 8> flags{};
            bool any = false;
            for (size_t i = 0; i < 7; ++i) {
                if (page.weekDays[i]) {
                    flags[i] = 1;
                    any = true;
                }
            }
            n.Set_Rs_Rdays(flags);
            if (!any)
                return exclamation(QStringLiteral("Select at least one day"));
            return std::nullopt;
        }
        case EveryMonth:
            n.rs_DateType_Used = 4;
            // Grid cells count from 0 and days from 1, so cell 14 is stored as day 15.
            n.rs_REDayOfMonth = page.monthDayCell + 1;
            return std::nullopt;
        case EveryXDays: {
            n.rs_DateType_Used = 2;
            const double value = leadingWholeNumber(page.everyXDays);
            // The range is tested while the value is still a double, so an oversized number is
            // refused before the cast to qint16 could mangle it.
            if (!(value >= 1 && value <= MaxEveryXDays))
                return exclamation(QStringLiteral("Invalid value: ") + page.everyXDays);
            n.rs_ReDays = static_cast<qint16>(value);
            return std::nullopt;
        }
        case Birthday: {
            n.rs_DateType_Used = 3;
            qint32 day = 0, month = 0;
            if (!readBirthday(page.birthday, day, month))
                return exclamation(QStringLiteral("Invalid date: ") + page.birthday);
            n.rs_SRDay = static_cast<quint8>(day);
            n.rs_SRMonth = static_cast<quint8>(month);
            n.rs_SRYear = 0;
            // -1 in a year without 29 February; the yearly rule works from the day and month.
            qint32 todayDay = 0, todayMonth = 0, year = 0;
            TimeRoutines::DayNumberToCalendarDate(TimeRoutines::GetTodayDayNumber(), todayDay, todayMonth,
                                                  year);
            n.rs_SRLongday = TimeRoutines::DayNumberFromDate(day, month, year);
            return std::nullopt;
        }
        default:
            return std::nullopt;
        }
    }
    case 2: { // Time
        const QString bad = Update_HourSetup_FromPage();
        if (bad.isEmpty())
            return std::nullopt;
        // "--" is the marker from Update_HourSetup_FromPage for no usable condition; other
        // non-empty results are the rejected time texts themselves.
        if (bad == QLatin1String("--"))
            return exclamation(QStringLiteral("Select at least one condition"));
        return exclamation(QStringLiteral("Invalid value: ") + bad);
    }
    case 3: // Display mode
        r.rs_Reminder_Type = static_cast<quint8>(std::clamp(page.displayMode, 0, 2));
        // Minimizing goes with display mode 2 alone; in the other modes the tick is ignored and 0
        // is stored.
        r.rs_Minimize_Apps = r.rs_Reminder_Type == 2 && page.minimizeApps ? -1 : 0;
        return std::nullopt;
    case 4: { // Message
        QString t = platform::trimSpaces(page.message);
        // Drops one trailing line break, so a message consisting of just a line break counts as
        // empty and is refused.
        if (t.endsWith(QLatin1String("\r\n")))
            t.chop(2);
        if (t.isEmpty())
            return exclamation(QStringLiteral("Message is empty"));
        r.rs_Text = t;
        r.rs_Title = titleFromMessage(t);
        // Hands the derived title to the Misc page, where it can be edited before case 5 stores
        // it. Passing the Message page again overwrites such an edit.
        page.title = r.rs_Title;
        return std::nullopt;
    }
    case 5: { // Misc*
        QString c = platform::trimSpaces(page.category);
        // "--" is the entry for no category and is stored as an empty string.
        if (c == QLatin1String("--"))
            c.clear();
        r.rs_Category = c;
        // Cleared first so that the icon of an earlier category does not remain when the new one
        // is unknown or has no icon.
        r.rs_Icon.clear();
        if (!c.isEmpty()) {
            const qint32 i = RemindersModule::FindCategory(c);
            if (i != -1 && !RemindersModule::CategoryTable[size_t(i)].Icon.isEmpty())
                r.rs_Icon = RemindersModule::CategoryTable[size_t(i)].Icon;
        }
        r.rs_Title = page.title;
        return std::nullopt;
    }
    case 6: // Start date
        if (!page.startOn) {
            r.rs_ActivationDay = 0;
            return std::nullopt;
        }
        if (const qint32 d = dayOfDateText(page.startDate); d != -1) {
            r.rs_ActivationDay = d;
            return std::nullopt;
        }
        return exclamation(QStringLiteral("Invalid date: ") + page.startDate);
    default: // Finished
        return std::nullopt;
    }
}

// The result is inverted from what the name suggests: true means the page was refused and the
// message has been shown, false means it was accepted.
bool AddReminderWizardModel::CheckPage_And_Apply(qint32 Page)
{
    const std::optional<Refusal> refusal = checkPage(Page);
    if (!refusal)
        return false;
    platform::services().dialogs->msgBox(refusal->text, refusal->style);
    return true;
}

// Index 0 goes back, other values go forward, and Index 1 is the one that checks the page first.
// Going back from page 0 stays at 0 but still returns Moved. On Finished, CurrentPage is left
// unchanged.
AddReminderWizardModel::Step AddReminderWizardModel::navigate(qint32 Index)
{
    if (Index == 1 && CheckPage_And_Apply(CurrentPage))
        return Step::Stayed;
    const qint32 p = std::max(0, Index == 0 ? CurrentPage - 1 : CurrentPage + 1);
    if (p >= PageCount) {
        AddReminder_ToList();
        return Step::Finished;
    }
    CurrentPage = p;
    return Step::Moved;
}

// Rebuilds the reminder's times from the ticked boxes and returns what is wrong with them: the
// rejected texts joined by ", ", or "--" when there is neither a summary nor a rejected text. It
// also refreshes hourSummary and the badTimeBox flags. Valid times are added even when another box
// is bad.
QString AddReminderWizardModel::Update_HourSetup_FromPage()
{
    ReminderClass& r = *WizardReminder;
    // Without this, passing the Time page twice would add the same times again.
    r.ClearAllHourSetup();
    QString s;
    QString b;
    badTimeBox.fill(false);
    if (page.atStartUp) {
        r.AddNewHourSetup(-1, -1, 0, 0);
        s = QStringLiteral("start up, ");
    }
    for (size_t i = 0; i < TimeBoxes; ++i) {
        if (!page.atTicked[i])
            continue;
        const qint32 t = TimeRoutines::ParseTimeText(page.atTimes[i]);
        if (t != -1) {
            s += TimeRoutines::MinutesToTimeText(t) + QStringLiteral(", ");
            r.AddNewHourSetup(-1, static_cast<qint16>(t), 0, 0);
        } else {
            b = b.isEmpty() ? page.atTimes[i] : b + QStringLiteral(", ") + page.atTimes[i];
            badTimeBox[i] = true;
        }
    }
    // Entries are appended with a trailing ", ", which is removed here: "start up, " is trimmed to
    // "start up," and then loses its comma.
    s = platform::trimSpaces(s);
    if (s.endsWith(u','))
        s.chop(1);
    hourSummary = s;
    return (!b.isEmpty() || !s.isEmpty()) ? b : QStringLiteral("--");
}

void AddReminderWizardModel::SetReminderDefaults()
{
    ReminderClass& r = *WizardReminder;
    r.SetDefaultValues();
    r.rs_REveryDay = 0;
    r.rs_PlaySound = -1;
    r.rs_SoundPath.clear();
}

// Both ids must be set before the reminder is placed in its slot. Returns that slot.
qint32 AddReminderWizardModel::AddReminder_ToList()
{
    qint32 id2 = 0;
    WizardReminder->rs_ID = RemindersModule::NewReminderId(id2);
    WizardReminder->rs_ID2 = id2;
    const int slot = RemindersModule::takeFreeSlot();
    RemindersModule::placeReminder(slot, WizardReminder, -1, 0);
    return slot;
}

// ---- The grid and the live texts ----------------------------------------------------------------

int AddReminderWizardModel::gridCellLeft(int i)
{
    const int c = i % 7;
    return c == 0 ? 56 : 84 + 24 * (c - 1);
}

int AddReminderWizardModel::gridCellTop(int i)
{
    return 80 + 20 * (i / 7);
}

int AddReminderWizardModel::gridCellWidth(int i)
{
    return i % 7 == 0 ? 29 : 25;
}

// Neighbouring cells overlap by a pixel: the first column spans 56 to 85 while the second starts
// at 84. The loop runs on after a hit, so the higher cell wins where two match. Returns -1 outside
// the grid.
int AddReminderWizardModel::gridCellAt(int x, int y)
{
    int found = -1;
    for (int i = 0; i < GridDays; ++i) {
        if (platform::pointInRect(x, y, gridCellLeft(i), gridCellTop(i), gridCellLeft(i) + gridCellWidth(i),
                                  gridCellTop(i) + GridCellHeight))
            found = i;
    }
    return found;
}

QString AddReminderWizardModel::everyMonthText(qint32 cell)
{
    return QString(kMonthTemplate).replace(QLatin1String("[ddd]"), TimeRoutines::OrdinalText(cell + 1));
}

QString AddReminderWizardModel::everyXDaysText(const QString& text)
{
    // Uses the same parser as the Date page check, so preview and stored value agree. The upper
    // limit is not applied here but in checkPage.
    const double n = leadingWholeNumber(text);
    if (!(n > 0))
        return QStringLiteral("Invalid value");
    return QString(kDaysTemplate).replace(QLatin1String("[dd]"), QString::number(n, 'f', 0));
}

QString AddReminderWizardModel::exactDateText(const QString& text)
{
    return dayLiveText(kExactTemplate, text);
}

QString AddReminderWizardModel::birthdayText(const QString& text)
{
    qint32 day = 0, month = 0;
    if (!readBirthday(text, day, month))
        return {};
    // Shows the birthday as typed, whereas the other date previews rewrite the day in the date
    // format.
    return QString(kBirthdayTemplate).replace(QLatin1String("[date]"), text);
}

QString AddReminderWizardModel::startDateText(const QString& text)
{
    return dayLiveText(kStartTemplate, text);
}

// Removes the year and the separators beside it from a date format: "dd/mm/yyyy" gives "dd/mm" and
// "yyyy-mm-dd" gives "mm-dd". With the year in the middle, "dd/yyyy/mm" first becomes "dd//mm",
// and then the separator after the gap goes too. A format without a year is returned unchanged.
QString AddReminderWizardModel::birthdayPattern(const QString& dateFormat)
{
    QString pattern = dateFormat;
    // "yyyy" is looked for before "yy", since "yy" would also match inside it and leave half of
    // the year behind.
    qsizetype at = pattern.indexOf(QLatin1String("yyyy"), 0, Qt::CaseInsensitive);
    qsizetype length = 4;
    if (at < 0) {
        at = pattern.indexOf(QLatin1String("yy"), 0, Qt::CaseInsensitive);
        length = 2;
    }
    if (at < 0)
        return pattern;
    pattern.remove(at, length);
    // One separator next to the year goes with it.
    qsizetype from = at;
    qsizetype to = at;
    if (at == 0) {
        while (to < pattern.size() && !isLetter(pattern.at(to)))
            ++to;
    } else if (at >= pattern.size()) {
        while (from > 0 && !isLetter(pattern.at(from - 1)))
            --from;
    } else {
        while (to < pattern.size() && !isLetter(pattern.at(to)))
            ++to;
    }
    pattern.remove(from, to - from);
    return pattern;
}

// Writes the day and month of a full date in the yearless pattern: with "dd/mm/yyyy", 5 March of
// some year becomes "05/03". Returns an empty string when the date cannot be parsed.
QString AddReminderWizardModel::birthdayFromDate(const QString& dateText)
{
    qint32 d = 0, m = 0, y = 0;
    if (TimeRoutines::ParseDateText(dateText, d, m, y, TimeRoutines::DateFormat, true) != 0)
        return {};
    QString text = birthdayPattern(TimeRoutines::DateFormat);
    text.replace(QLatin1String("dd"), twoDigits(d), Qt::CaseInsensitive);
    text.replace(QLatin1String("mm"), twoDigits(m), Qt::CaseInsensitive);
    return text;
}

// Accepts a day and month without a year; a text that yields a non-zero year is refused. The
// outputs are written on success only.
bool AddReminderWizardModel::readBirthday(const QString& text, qint32& day, qint32& month)
{
    qint32 d = 0, m = 0, y = 0;
    if (TimeRoutines::ParseDateText(text, d, m, y, TimeRoutines::DateFormat, true) != 0 || y != 0)
        return false;
    // 2000 is a leap year: 29 February counts as a day of the month.
    if (m < 1 || m > 12 || d < 1 || d > TimeRoutines::DaysInMonth(m, 2000))
        return false;
    day = d;
    month = m;
    return true;
}

bool AddReminderWizardModel::dateKeyAllowed(QChar c, const QString& dateFormat)
{
    // QChar(8) is the backspace character, which has to pass or typed text could not be deleted.
    if ((c >= u'0' && c <= u'9') || c == u'/' || c == QChar(8))
        return true;
    // Lets through the separators of the current format, such as '.' for "dd.mm.yyyy", but not its
    // letters or spaces.
    return !isLetter(c) && !c.isSpace() && dateFormat.contains(c);
}

bool AddReminderWizardModel::birthdayKeyAllowed(QChar c)
{
    if ((c >= u'0' && c <= u'9') || c == QChar(8))
        return true;
    // Looser than dateKeyAllowed: any punctuation or symbol may be typed, and readBirthday decides
    // later whether the text is valid.
    return c.isPunct() || c.isSymbol();
}

// Reads the number at the start of the text and ignores what follows, so "7 days" gives 7 and
// "1e2" gives 100. Text without a leading number gives 0, which both callers reject.
double AddReminderWizardModel::leadingWholeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(platform::trimSpaces(text));
    if (!match.hasMatch())
        return 0;
    // With the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. A value such as 0.4 becomes 0 and is refused.
    return std::nearbyint(match.captured(0).toDouble());
}

// Joins the message lines with ". " and keeps at most 18 characters plus "...": "Water the plants
// tonight" becomes "Water the plants t...".
QString AddReminderWizardModel::titleFromMessage(const QString& message)
{
    QString line = message;
    line.replace(QLatin1String("\r\n"), QLatin1String(". "));
    line = platform::trimSpaces(line);
    if (line.size() > 18)
        line = line.left(18) + QStringLiteral("...");
    return line;
}
