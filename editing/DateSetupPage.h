#pragma once

#include "editing/PageRefusal.h"
#include "engine/ReminderClass.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <array>
#include <limits>
#include <optional>

// What the Date Setup page shows: the ticks of its 32 drawn boxes, which week-day boxes "This:"
// has greyed, its five text boxes and the four "This:"/"Next:" options.
//
// Boxes: 0 every day; 1..7 Monday..Sunday; 8 every N weeks (Text1); 9 day of the month (Text2);
// 10 every N days (Text3); 11 today, 12 tomorrow, 13 on a date (Text4[0]), 14..20 Monday..Sunday
// of this or next week (Option1[0] "This:", Option1[1] "Next:"); 21 every year; start: 22 always
// active, 23 tomorrow, 24 on a date (Text4[1]), 25..31 Monday..Sunday (Option1[2], Option1[3]).
struct DatePageState
{
    static constexpr int BoxCount = 32;

    std::array<bool, BoxCount> ticked{};
    std::array<bool, BoxCount> disabled{};
    QString Text1;
    QString Text2;
    QString Text3;
    std::array<QString, 2> Text4;
    std::array<bool, 4> Option1{};
};

// What a tick on the page asks of the window beyond the new state.
struct DateCheckOutcome
{
    // A start day refused while an exact date is ticked: beep, show the error label for 8 s.
    bool refused = false;
    // Refresh the next-run preview (every outcome but the refusal).
    bool preview = true;
};

// The next-run preview of the selected reminder: the card's label and the two page labels.
struct NextRunView
{
    QString cardText;    // "( )" or "(Today)", "(Tomorrow)", "(Friday, Dec 18 2026)"
    quint32 cardColor;   // 0xBBGGRR: blue when the next run is today, else black
    QString label27;     // week-day group
    QString label36;     // every-N-days row
    qint32 dateType = 0; // the rule the page stands for, for the highlight box
    qint32 nextRun = -1; // the DayNumber, -1 when none
};

// The rules of the reminder editor's Date Setup page, over its state and without widgets: the
// exclusivity of the boxes, the "This:"/"Next:" rule, turning the page into a reminder's date
// rule and start day with every check and message, the yearly exact date and the preview.
class DateSetupPage
{
public:
    // GetStartDay's answer for a start that cannot be used.
    static constexpr qint32 StartDayError = std::numeric_limits<qint32>::min();
    // The range of "Every X days"; the add-reminder wizard accepts the same.
    static constexpr qint32 MaxEveryXDays = 32767;
    // The error frames of the two typed dates: "On:" of the exact date and "On:" of the start.
    static constexpr int ExactDateFrame = 3, StartDateFrame = 5;

    DatePageState state;

    // The page's starting values before a reminder is shown: nothing ticked, "2", "2nd", "2",
    // both date boxes the date format itself, no option chosen. Boxes greyed by "This:" stay so.
    void Reset();
    // Fills the page from a reminder (after Reset) by its non-zero fields. True when the reminder
    // holds an every-X-months rule, which the editor warns about.
    bool LoadDateSetup(const ReminderClass& reminder);

    // Box `a` was ticked (by the mouse, a "Set" button or the calendar): applies the exclusivity
    // rules. The tick of `a` is set here too.
    DateCheckOutcome DateCheck_Changed(int a);
    // Box `box` was cleared by the user: "Every year" turns the exact date back into a date of
    // the current year. The caller refreshes the preview in every case.
    void DateCheck_Unticked(int box);
    // Option1(i) chosen: "This:" (0, 2) greys and clears the week days before today in its group,
    // "Next:" (1, 3) enables all seven.
    void Option1_Click(int i);
    // Rewrites the exact-date box as a year-less date (MakeYearless) or as a date of the current
    // year. 1 when Text4[0] was rewritten, 0 when nothing was done.
    qint32 SetExactDate_EveryYear(bool MakeYearless);
    // A date picked in the calendar for box Index (0 exact date, 1 start). For the exact date
    // while "Every year" is ticked it runs the "Every year" rule again and gives its outcome.
    DateCheckOutcome Text4_SetDate_FromCalendar(int Index, const QString& NewDate);

    // The start day: 0 (always active), a DayNumber, or StartDayError with the refusal.
    qint32 GetStartDay(PageRefusal* refusal) const;
    // Checks the page and, only when every check passes, writes the date rule, the start day and
    // the anchors into `target` (the fields the page owns; nothing else). False with the refusal
    // when a check fails; `target` is then untouched.
    bool SaveDateSetup(ReminderClass& target, PageRefusal* refusal) const;
    // The next-run preview for the selected reminder, worked out on a scratch reminder with its
    // start day and anchors and the page's rule. While any box the next run depends on fails its
    // check (a typed date that is not a day, an "Every X" number out of its range or missing),
    // the rule has no next run.
    NextRunView UpdateNextRunView(const ReminderClass& selected) const;
    // Where the highlight box goes for date rule DateType (the rule's group frame grown by 3
    // pixels on every side); nothing for any other value (the box is hidden).
    static std::optional<QRect> HighlightDateType(qint32 DateType);

    // Every field SaveDateSetup writes, copied from one reminder to another.
    static void copyDateFields(const ReminderClass& from, ReminderClass& to);

private:
    // Writes the page into `work`; false with the refusal when a check fails, `work` then holding
    // the type of the ticked rule.
    bool buildDateSetup(ReminderClass& work, PageRefusal* refusal) const;
    // What the preview shows for next-run day `n` (-1 for none) under rule `dateType`.
    static NextRunView nextRunView(qint32 n, qint32 dateType);
    // The day of an exact-date box 11, 12 or 14..20; -1 when that week day has passed.
    qint32 exactBoxDay(int box) const;
    void clear(int from, int to, int exceptA = -1, int exceptB = -1);
    int firstTicked(int from, int to) const;
};
