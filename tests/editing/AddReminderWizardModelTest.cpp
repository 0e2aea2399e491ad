// The add-reminder wizard's rules without its window: every page check with its message, the
// reminder built for every type against what the reminder editor stores for the same choices,
// the birthday in several date formats, the Time page's rebuild, the grid and the live texts.
#include "editing/AddReminderWizardModel.h"

#include "EditingGlobals.h"
#include "QtPrinters.h"
#include "ReminderFields.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Model = AddReminderWizardModel;
using Pages = AddReminderWizardModel::Pages;
using Refusal = AddReminderWizardModel::Refusal;
using RemindersModule::ReminderTable;

// The style that warn() puts into each refusal it builds. The "Please select a type" refusal is
// the exception in the tables: it carries vbOKOnly alone, so the style is compared as well as the
// text.
constexpr int kExclamation = platform::vbOKOnly + platform::vbExclamation;

// On the fake clock's Wednesday 15 May 2024, a leap year.
class WizardModel : public ::testing::Test
{
protected:
    // "Next >" from the Type page up to (not including) page `last`; every check must pass.
    static void nextUpTo(Model& m, int last)
    {
        // A failed ASSERT returns from this helper alone, which ends the loop on a refused page
        // but lets the calling test go on. Callers therefore assert something about the page or
        // the next step right after it.
        while (m.CurrentPage < last)
            ASSERT_EQ(m.navigate(1), Model::Step::Moved) << "refused on page " << m.CurrentPage;
    }

    // gtest builds a new fixture for each test, so the clock and the list of dialog calls start
    // afresh and a test can count the dialogs from zero.
    testsupport::TestServices ts;
    editingtest::EditingGlobals globals;
};

// Day, month, year in that order. The result is the day number that rs_SRLongday and
// rs_ActivationDay are compared with.
qint32 day(int d, int m, int y)
{
    return TimeRoutines::DayNumberFromDate(d, m, y);
}

// ---- Page checks -----------------------------------------------------------------------------

struct CheckCase
{
    // Becomes the last part of the test's name, so it must be unique in its table and hold nothing
    // but letters, digits or underscores; gtest rejects other names.
    const char* name;
    qint32 type; // chosen on the Type page, which is applied first
    // Zero-based: 0 is the Type page, 1 the Date page, 2 the Time page, 4 the Message page, and 7
    // is Model::LastPage.
    int page;
    // Changes the page's values after the Type page (and, for pages past 1, the Date page) has
    // been applied. Left empty, the values the model loaded with are what is checked.
    std::function<void(Pages&)> fill;
    // What checkPage must return; nullopt when the page has to pass.
    std::optional<Refusal> refusal;
};

// Returns the optional that checkPage returns, so it can stand in a table row or be compared with
// a check's result directly.
std::optional<Refusal> warn(const QString& text)
{
    return Refusal{text, kExclamation};
}

// Sets both halves of a time box, its tick and its text. `box` counts from 0, and the conditions
// built from the boxes follow that order.
void tickTime(Pages& p, int box, const QString& text)
{
    p.atTicked[size_t(box)] = true;
    p.atTimes[size_t(box)] = text;
}

// One row per check. Limits are tried from both sides: 32767 days pass and 32768 are refused.
// "0.5" rounds half to even, giving 0, and is refused like "0". "00/01/2000" has the form of a
// date, but day 0 is the last day of the month before, 31 December 1999, which lies before the
// accepted years. Refusal texts quote what was typed, unchanged.
const CheckCase kChecks[] = {
    {"NoTypeChosen", Model::None, 0, {}, Refusal{"Please select a type", platform::vbOKOnly}},
    {"TypeChosen", Model::EveryDay, 0, {}, std::nullopt},
    {"ExactDateToday", Model::ExactDate, 1, {}, std::nullopt},
    {"ExactDateBad", Model::ExactDate, 1, [](Pages& p) { p.exactDate = "32/13/2024"; },
     warn("Invalid date: 32/13/2024")},
    {"ExactDateWithoutYear", Model::ExactDate, 1, [](Pages& p) { p.exactDate = "18/12"; },
     warn("Invalid date: 18/12")},
    {"ExactDateBeforeTheValidYears", Model::ExactDate, 1, [](Pages& p) { p.exactDate = "00/01/2000"; },
     warn("Invalid date: 00/01/2000")},
    {"EveryDayNeedsNothing", Model::EveryDay, 1, {}, std::nullopt},
    {"WeekdayNone", Model::Weekday, 1, {}, warn("Select at least one day")},
    {"WeekdaySunday", Model::Weekday, 1, [](Pages& p) { p.weekDays[6] = true; }, std::nullopt},
    {"EveryMonth31", Model::EveryMonth, 1, [](Pages& p) { p.monthDayCell = 30; }, std::nullopt},
    {"EveryXDaysZero", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = "0"; }, warn("Invalid value: 0")},
    {"EveryXDaysEmpty", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = ""; }, warn("Invalid value: ")},
    {"EveryXDaysLeadingZeros", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = "007"; }, std::nullopt},
    {"EveryXDaysTop", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = "32767"; }, std::nullopt},
    {"EveryXDaysPastTop", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = "32768"; },
     warn("Invalid value: 32768")},
    {"EveryXDaysFar", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = "99999"; },
     warn("Invalid value: 99999")},
    {"EveryXDaysHalfRoundsToEvenZero", Model::EveryXDays, 1, [](Pages& p) { p.everyXDays = "0.5"; },
     warn("Invalid value: 0.5")},
    {"BirthdayLeapDay", Model::Birthday, 1, [](Pages& p) { p.birthday = "29/02"; }, std::nullopt},
    {"BirthdayDayPastMonth", Model::Birthday, 1, [](Pages& p) { p.birthday = "31/04"; },
     warn("Invalid date: 31/04")},
    {"BirthdayMonth13", Model::Birthday, 1, [](Pages& p) { p.birthday = "12/13"; },
     warn("Invalid date: 12/13")},
    {"BirthdayDay45", Model::Birthday, 1, [](Pages& p) { p.birthday = "45/01"; },
     warn("Invalid date: 45/01")},
    {"BirthdayDayZero", Model::Birthday, 1, [](Pages& p) { p.birthday = "00/05"; },
     warn("Invalid date: 00/05")},
    {"BirthdayOneNumber", Model::Birthday, 1, [](Pages& p) { p.birthday = "5"; }, warn("Invalid date: 5")},
    {"BirthdayWithYear", Model::Birthday, 1, [](Pages& p) { p.birthday = "12/05/2024"; },
     warn("Invalid date: 12/05/2024")},
    {"BirthdayEmpty", Model::Birthday, 1, [](Pages& p) { p.birthday = ""; }, warn("Invalid date: ")},
    {"TimeNothingChosen", Model::EveryDay, 2, {}, warn("Select at least one condition")},
    {"TimeStartUpOnly", Model::EveryDay, 2, [](Pages& p) { p.atStartUp = true; }, std::nullopt},
    {"TimeShortForm", Model::EveryDay, 2, [](Pages& p) { tickTime(p, 0, "6:5"); }, std::nullopt},
    {"TimeBadOnes", Model::EveryDay, 2,
     [](Pages& p) {
         tickTime(p, 1, "24:00");
         // A good time between two bad ones: the message must leave it out and list the others in
         // box order, "24:00, ab".
         tickTime(p, 3, "09:00");
         tickTime(p, 5, "ab");
     },
     warn("Invalid value: 24:00, ab")},
    {"DisplayModeNeverRefuses", Model::EveryDay, 3, [](Pages& p) { p.displayMode = 2; }, std::nullopt},
    {"MessageAsLoaded", Model::EveryDay, 4, {}, std::nullopt},
    {"MessageEmpty", Model::EveryDay, 4, [](Pages& p) { p.message = ""; }, warn("Message is empty")},
    {"MessageSpaces", Model::EveryDay, 4, [](Pages& p) { p.message = "   "; }, warn("Message is empty")},
    {"MessageSpacesAndBreak", Model::EveryDay, 4, [](Pages& p) { p.message = "  \r\n"; },
     warn("Message is empty")},
    {"MiscNeverRefuses", Model::EveryDay, 5, [](Pages& p) { p.category = "  "; }, std::nullopt},
    {"StartAlwaysActive", Model::EveryDay, 6, [](Pages& p) { p.startDate = "nonsense"; }, std::nullopt},
    {"StartOnGood", Model::EveryDay, 6,
     [](Pages& p) {
         p.startOn = true;
         p.startDate = "01/06/2024";
     },
     std::nullopt},
    {"StartOnBad", Model::EveryDay, 6, [](Pages& p) { p.startOn = true; }, warn("Invalid date: dd/mm/yyyy")},
    {"StartOnBeforeTheValidYears", Model::EveryDay, 6,
     [](Pages& p) {
         // Without this tick the date is not judged at all: the StartAlwaysActive row passes with
         // "nonsense" in the same box.
         p.startOn = true;
         p.startDate = "00/01/2000";
     },
     warn("Invalid date: 00/01/2000")},
    {"FinishedNeverRefuses", Model::EveryDay, 7, {}, std::nullopt},
};

// Joins the fixture's fake services with a table row, so the test body reaches both `ts` and
// GetParam().
class WizardChecks : public WizardModel, public ::testing::WithParamInterface<CheckCase>
{};

// Asks the same question by two roads: checkPage, which only returns the refusal, and navigate,
// which also shows it and decides whether the page changes.
TEST_P(WizardChecks, RefusesWithItsMessageOrPasses)
{
    const CheckCase& c = GetParam();
    Model m;
    m.page.chosenType = c.type;
    // A row about the Type page itself must not pass through here, because NoTypeChosen expects
    // that very check to refuse.
    if (c.page != 0) {
        ASSERT_EQ(m.checkPage(0), std::nullopt);
    }
    // Pages after the Date page are checked with the date rule already applied, as in the window.
    // Pages between the Date page and c.page are skipped, so a row cannot count on their values
    // having been stored.
    if (c.page > 1) {
        ASSERT_EQ(m.checkPage(1), std::nullopt);
    }
    // Calling an empty std::function throws, so rows without changes are passed over.
    if (c.fill)
        c.fill(m.page);
    EXPECT_EQ(m.checkPage(c.page), c.refusal);

    // The window's road shows the same message once and keeps the page.
    m.CurrentPage = c.page;
    // A refusal keeps the page, a pass on the last page finishes the wizard, and any other pass
    // moves on by one.
    const Model::Step step = c.refusal                   ? Model::Step::Stayed
                             : c.page == Model::LastPage ? Model::Step::Finished
                                                         : Model::Step::Moved;
    EXPECT_EQ(m.navigate(1), step);
    if (c.refusal) {
        // Exactly one dialog, although the page was checked twice: checkPage above must not have
        // shown any. The ASSERT also guards the [0] below.
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, c.refusal->text);
        EXPECT_EQ(ts.dialogs.calls()[0].style, c.refusal->style);
        EXPECT_EQ(m.CurrentPage, c.page);
    } else {
        EXPECT_TRUE(ts.dialogs.calls().isEmpty());
        // On the last page the number stays where it is: min(7 + 1, 7) is 7.
        EXPECT_EQ(m.CurrentPage, std::min(c.page + 1, int(Model::LastPage)));
    }
}

// The row's name ends the test's full name, as in
// Pages/WizardChecks.RefusesWithItsMessageOrPasses/WeekdayNone, which is what a gtest filter has
// to match.
INSTANTIATE_TEST_SUITE_P(Pages, WizardChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The reminder built, against the editor -----------------------------------------------------

// What the reminder editor stores for a new reminder (its defaults) once the same choices are
// ticked on its pages and committed: the rule fields cleared and rewritten by its Date Setup
// rules, the hour rows rebuilt, then title, text, display mode, sound and category.
struct EditorChoices
{
    // Called without a check, so a row must give one. It runs after all rule fields are zeroed and
    // sets just those that its type uses.
    std::function<void(ReminderClass&)> dateRule;
    QDate start; // null for "Always active"
    // In the order expected in the reminder: the start-up row, whose StartMinute is -1, comes
    // before the times.
    std::vector<HourSetupEntry> hours;
    QString title, text, category, icon;
    quint8 displayMode = 1;
    bool minimize = false;
};

// Builds the expected reminder by hand, without the wizard's model, so a mistake in the model
// cannot appear on both sides of the comparison. Defaults come first, then the clearing, then the
// date rule: in another order the clearing would wipe out what the rule has set.
ReminderClass editorStores(const EditorChoices& c)
{
    ReminderClass e;
    e.SetDefaultValues();
    e.Set_Rs_Rdays({});
    e.rs_REveryDay = e.rs_ReWeeks = e.rs_ReMonths = e.rs_ReDays = 0;
    e.rs_SRDay = e.rs_SRMonth = 0;
    e.rs_SRYear = 0;
    e.rs_SRLongday = e.rs_ActivationDay = e.rs_REDayOfMonth = 0;
    c.dateRule(e);
    // With no start day rs_ActivationDay keeps the 0 set above, which stands for always active.
    if (c.start.isValid()) {
        // A start that differs from the old one (always active) renews the anchors.
        e.rs_ActivationDay = day(c.start.day(), c.start.month(), c.start.year());
        e.rs_FirstRunDate = e.rs_ActivationDay;
        e.rs_wDaysArray_LWeek = TimeRoutines::DayNumberToWeek(e.rs_ActivationDay);
        // Months counted from the year 2000. A start on 1 June 2024 gives 12 * 24 + 6 = 294.
        e.rs_wDaysArray_LMonth = 12 * (c.start.year() - 2000) + c.start.month();
    }
    e.ClearAllHourSetup();
    for (const HourSetupEntry& h : c.hours)
        e.AddNewHourSetup(h.Enabled, h.StartMinute, h.EndMinute, h.EveryXMinutes);
    e.rs_Title = c.title;
    e.rs_Text = c.text;
    e.rs_Reminder_Type = c.displayMode;
    // Flags in these reminders hold -1 for true and 0 for false, so writing 1 here would fail the
    // comparison of fields.
    e.rs_Minimize_Apps = c.minimize ? -1 : 0;
    e.rs_PlaySound = -1;
    e.rs_SoundPath.clear();
    e.rs_Category = c.category;
    e.rs_Icon = c.icon;
    return e;
}

// The same choices told twice: `fill` makes them on the wizard's pages, `editor` describes what
// the editor stores for them.
struct BuildCase
{
    const char* name;
    qint32 type;
    // Runs after the test has ticked box 7 at 18:30, so a row adds to that time and need not
    // choose one. It is called without a check and must not be empty.
    std::function<void(Pages&)> fill;
    EditorChoices editor;
};

// The hour row for box 7 at 18:30, which the test ticks for every case: 18 * 60 + 30 = minute
// 1110, with no end and no repeat. It must change together with the time set in the test.
const std::vector<HourSetupEntry> kOneTime{{-1, 18 * 60 + 30, 0, 0}};

BuildCase exactDate()
{
    return {"ExactDate",
            Model::ExactDate,
            [](Pages& p) { p.exactDate = "18/12/2026"; },
            {[](ReminderClass& e) {
                 // Exact dates and birthdays share the value 3. What tells them apart is
                 // rs_SRYear: 2026 here, 0 in the birthday row.
                 e.rs_DateType_Used = 3;
                 e.rs_SRDay = 18;
                 e.rs_SRMonth = 12;
                 e.rs_SRYear = 2026;
                 e.rs_SRLongday = day(18, 12, 2026);
             },
             {},
             kOneTime,
             "Message",
             "Message",
             "",
             "",
             1,
             false}};
}

// Six rows, one for each type that the checks above choose. The day() calls stand inside the
// lambdas and so run with the test, not while the table is built.
std::vector<BuildCase> buildCases()
{
    return {
        exactDate(),
        {"EveryDayAtStartUpAndTwoTimes",
         Model::EveryDay,
         [](Pages& p) {
             // Three conditions result: start up (minute -1), 18:00 from box 6 (minute 1080) and
             // 18:30 from box 7 (minute 1110), in that order.
             p.atStartUp = true;
             tickTime(p, 6, "18:00");
             p.displayMode = 0;
         },
         {[](ReminderClass& e) {
              e.rs_DateType_Used = 0;
              e.rs_REveryDay = -1;
          },
          {},
          {{-1, -1, 0, 0}, {-1, 18 * 60, 0, 0}, {-1, 18 * 60 + 30, 0, 0}},
          "Message",
          "Message",
          "",
          "",
          0,
          false}},
        {"WeekdaysWithCategory",
         Model::Weekday,
         [](Pages& p) {
             p.weekDays[0] = p.weekDays[4] = true;
             // The blanks around the name must go before it is looked up and stored: "Work" then
             // finds its entry and brings the icon "Write".
             p.category = "  Work ";
         },
         {[](ReminderClass& e) {
              e.rs_DateType_Used = 1;
              // Flags 0 and 4 of the page land at the same positions here; the list has eight
              // places.
              e.Set_Rs_Rdays({1, 0, 0, 0, 1, 0, 0, 0});
          },
          {},
          kOneTime,
          "Message",
          "Message",
          "Work",
          "Write",
          1,
          false}},
        {"EveryMonthCentredMinimizing",
         Model::EveryMonth,
         [](Pages& p) {
             // Cells count from 0 and days from 1, so cell 30 is stored as day 31.
             p.monthDayCell = 30;
             p.displayMode = 2;
             p.minimizeApps = true;
         },
         {[](ReminderClass& e) {
              e.rs_DateType_Used = 4;
              e.rs_REDayOfMonth = 31;
          },
          {},
          kOneTime,
          "Message",
          "Message",
          "",
          "",
          2,
          true}},
        {"EveryXDaysFromAStartDay",
         Model::EveryXDays,
         [](Pages& p) {
             p.everyXDays = "300";
             p.startOn = true;
             p.startDate = "01/06/2024";
             // Gives a shortened title. The break turns into ". ", which makes "Water the plants.
             // " exactly 18 characters; the rest is cut and "..." added. The text itself keeps its
             // line break.
             p.message = "Water the plants\r\nand the tree";
             p.category = "Home";
         },
         {[](ReminderClass& e) {
              e.rs_DateType_Used = 2;
              e.rs_ReDays = 300;
          },
          QDate(2024, 6, 1), kOneTime, "Water the plants. ...", "Water the plants\r\nand the tree", "Home",
          "", 1, false}},
        {"Birthday",
         Model::Birthday,
         [](Pages& p) { p.birthday = "29/02"; },
         {[](ReminderClass& e) {
              e.rs_DateType_Used = 3;
              e.rs_SRDay = 29;
              e.rs_SRMonth = 2;
              // Year 0 marks a date that comes back yearly. rs_SRLongday still names a real day,
              // the one in the fake clock's year 2024.
              e.rs_SRYear = 0;
              e.rs_SRLongday = day(29, 2, 2024);
          },
          {},
          kOneTime,
          "Message",
          "Message",
          "",
          "",
          1,
          false}},
    };
}

class WizardBuilds : public WizardModel, public ::testing::WithParamInterface<BuildCase>
{};

// Goes through the whole wizard by navigate, as a user does, then compares the reminder in the
// table with the one built by editorStores.
TEST_P(WizardBuilds, WhatTheEditorStoresForTheSameChoices)
{
    const BuildCase& c = GetParam();
    Model m;
    m.page.chosenType = c.type;
    // Set before `fill`, so that the Time page passes for all types, whatever the row adds.
    m.page.atTicked[7] = true;
    m.page.atTimes[7] = "18:30";
    c.fill(m.page);
    nextUpTo(m, Model::LastPage);
    // Also catches a refusal inside nextUpTo: the wizard would then still be on an earlier page,
    // and this step could not finish it.
    ASSERT_EQ(m.navigate(1), Model::Step::Finished);

    // The new reminder takes the first free slot, which is slot 0 here.
    const RemindersModule::ReminderSlot& slot = ReminderTable[0];
    ASSERT_EQ(slot.InUse, -1);
    EXPECT_EQ(slot.Pending, 0);
    // A copy, so that nothing done for the comparison touches the reminder in the table.
    ReminderClass stored = *slot.Reminder;
    ReminderClass editor = editorStores(c.editor);

    // The editor renews the start anchors; the wizard leaves them for the engine, which anchors
    // at the start day: the next run is the same.
    EXPECT_EQ(stored.GetNext_RunDate(), editor.GetNext_RunDate());
    // Must come after the next runs are compared, since that comparison needs the editor's anchors
    // as they were. From here on they are levelled so that the remaining fields can be compared as
    // a whole.
    editor.rs_FirstRunDate = editor.rs_wDaysArray_LWeek = editor.rs_wDaysArray_LMonth = 0;
    // The pair of ids is given out when the wizard finishes, so the editor's side cannot foretell
    // it and takes it over.
    editor.rs_ID = stored.rs_ID;
    editor.rs_ID2 = stored.rs_ID2;
    EXPECT_EQ(editingtest::reminderFields(stored), editingtest::reminderFields(editor));
}

INSTANTIATE_TEST_SUITE_P(Types, WizardBuilds, ::testing::ValuesIn(buildCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Birthday in other date formats ---------------------------------------------------------------

struct FormatCase
{
    const char* name;
    const char* format;
    const char* typed;   // 29 February as the user types it
    const char* hint;    // the year-less pattern shown
    const char* picked;  // 7 March 2024 as the calendar writes it
    const char* reduced; // what the birthday box then shows
    char separator;
};

// The hint drops the year together with its separator, at either end, and keeps the case of the
// letters: "yyyy-mm-dd" becomes "mm-dd" and "DD/MM/YYYY" becomes "DD/MM". Two rows type a number
// without its leading zero ("29/2", "2/29"), which must be read as well.
const FormatCase kFormats[] = {
    {"DaySlashMonth", "dd/mm/yyyy", "29/02", "dd/mm", "07/03/2024", "07/03", '/'},
    {"DotsOfEurope", "dd.mm.yyyy", "29.02", "dd.mm", "07.03.2024", "07.03", '.'},
    {"CapitalLetters", "DD/MM/YYYY", "29/2", "DD/MM", "07/03/2024", "07/03", '/'},
    {"YearFirst", "yyyy-mm-dd", "02-29", "mm-dd", "2024-03-07", "03-07", '-'},
    {"MonthFirstShortYear", "mm/dd/yy", "2/29", "mm/dd", "03/07/24", "03/07", '/'},
};

class WizardBirthdayFormats : public WizardModel, public ::testing::WithParamInterface<FormatCase>
{};

TEST_P(WizardBirthdayFormats, ReadsTheDayAndMonthWhateverTheFormat)
{
    const FormatCase& c = GetParam();
    // Has to be set before the model is made, because the birthday box is filled at load in this
    // format. birthdayFromDate and readBirthday get no format argument and depend on it too.
    TimeRoutines::DateFormat = c.format;
    EXPECT_EQ(Model::birthdayPattern(c.format), c.hint);
    EXPECT_EQ(Model::birthdayFromDate(c.picked), c.reduced);
    EXPECT_TRUE(Model::dateKeyAllowed(QChar::fromLatin1(c.separator), c.format));
    EXPECT_FALSE(Model::dateKeyAllowed(u'a', c.format));

    Model m;
    // The box made at load reads back too.
    qint32 d = 0, mo = 0;
    // Reads the loaded text back: 15 May is "15/05" in one row and "05-15" in another, and both
    // must give day 15 and month 5.
    EXPECT_TRUE(Model::readBirthday(m.page.birthday, d, mo)) << m.page.birthday.toStdString();
    EXPECT_EQ(d, 15);
    EXPECT_EQ(mo, 5);

    m.page.chosenType = Model::Birthday;
    m.page.birthday = c.typed;
    ASSERT_EQ(m.checkPage(0), std::nullopt);
    ASSERT_EQ(m.checkPage(1), std::nullopt);
    EXPECT_EQ(m.WizardReminder->rs_SRDay, 29);
    EXPECT_EQ(m.WizardReminder->rs_SRMonth, 2);
    EXPECT_EQ(m.WizardReminder->rs_SRYear, 0);
    EXPECT_EQ(m.WizardReminder->rs_SRLongday, day(29, 2, 2024));

    // 30 February exists in no year, so it is refused in every format. The digits "29" occur once
    // in each typed text, so the replacement changes the day alone.
    m.page.birthday = QString(c.typed).replace(QLatin1String("29"), QLatin1String("30"));
    EXPECT_EQ(m.checkPage(1), warn("Invalid date: " + m.page.birthday));
}

INSTANTIATE_TEST_SUITE_P(Formats, WizardBirthdayFormats, ::testing::ValuesIn(kFormats),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WizardModel, LeapDayBirthdayInAnOrdinaryYearRunsOnTheNextTwentyNinth)
{
    // Set before the model is made. 2026 has no 29 February, unlike the fixture's 2024.
    ts.clock.set(2026, 1, 10, 9, 0);
    Model m;
    m.page.chosenType = Model::Birthday;
    m.page.birthday = "29/02";
    ASSERT_EQ(m.checkPage(0), std::nullopt);
    ASSERT_EQ(m.checkPage(1), std::nullopt);
    // No day number exists for the birthday this year, so -1 is stored. The next run is then found
    // from day and month, in the next leap year, 2028.
    EXPECT_EQ(m.WizardReminder->rs_SRLongday, -1);
    EXPECT_EQ(m.WizardReminder->GetNext_RunDate(), day(29, 2, 2028));
}

// ---- Other rules ------------------------------------------------------------------------------------

TEST_F(WizardModel, AStartDateIsDroppedForExactDatesAndBirthdays)
{
    // Starts with a type that allows a start date, so that the loop has a tick and a valid date to
    // drop.
    Model m;
    m.page.chosenType = Model::EveryDay;
    ASSERT_EQ(m.checkPage(0), std::nullopt);
    EXPECT_TRUE(m.page.startOnEnabled);
    m.page.startOn = true;
    m.page.startDate = "01/06/2024";

    for (qint32 type : {Model::ExactDate, Model::Birthday}) {
        // Ticked again because the pass before cleared it; otherwise the second type would have
        // nothing to drop.
        m.page.startOn = true;
        m.page.chosenType = type;
        ASSERT_EQ(m.checkPage(0), std::nullopt);
        EXPECT_FALSE(m.page.startOnEnabled);
        EXPECT_FALSE(m.page.startOn);
        ASSERT_EQ(m.checkPage(6), std::nullopt);
        // The start box still holds "01/06/2024", yet 0 is stored: the tick decides, not the text.
        EXPECT_EQ(m.WizardReminder->rs_ActivationDay, 0);
    }
    m.page.chosenType = Model::Weekday;
    ASSERT_EQ(m.checkPage(0), std::nullopt);
    EXPECT_TRUE(m.page.startOnEnabled);
}

struct TitleCase
{
    const char* name;
    // What is typed, then the text stored for it, then the title derived from that text.
    QString message, text, title;
};

class WizardTitles : public WizardModel, public ::testing::WithParamInterface<TitleCase>
{};

TEST_P(WizardTitles, TheMessageGivesTextAndTitle)
{
    const TitleCase& c = GetParam();
    Model m;
    m.page.message = c.message;
    // The Message page is checked on a new model without the pages before it, so its result rests
    // on the message alone.
    ASSERT_EQ(m.checkPage(4), std::nullopt);
    EXPECT_EQ(m.WizardReminder->rs_Text, c.text);
    EXPECT_EQ(m.WizardReminder->rs_Title, c.title);
    EXPECT_EQ(m.page.title, c.title);
    // The title box shows it whole, also at 21 characters, and the Misc* page stores it so.
    ASSERT_EQ(m.checkPage(5), std::nullopt);
    // The longest title is 18 characters and "...", 21 in all. It must not be cut a second time
    // when the Misc page stores it.
    EXPECT_EQ(m.WizardReminder->rs_Title, c.title);
}

// Blanks at the ends go first, and one final line break is dropped from the text. For the title,
// breaks become ". ", blanks at the end go, and what passes 18 characters is cut and given "...".
// "Hi\r\n\r\n" thus keeps one break in the text, its title "Hi. " ending as "Hi.". TwoLines comes
// to exactly 18 characters (9 + 2 + 7) and stays whole.
INSTANTIATE_TEST_SUITE_P(
    Messages, WizardTitles,
    ::testing::Values(
        TitleCase{"AsLoaded", "Message\r\n", "Message", "Message"},
        TitleCase{"Eighteen", "123456789012345678", "123456789012345678", "123456789012345678"},
        TitleCase{"Nineteen", "1234567890123456789", "1234567890123456789", "123456789012345678..."},
        TitleCase{"TwoLines", "123456789\r\n1234567", "123456789\r\n1234567", "123456789. 1234567"},
        TitleCase{"TwoFinalBreaksKeepOne", "Hi\r\n\r\n", "Hi\r\n", "Hi."},
        TitleCase{"SpacesGoLineBreaksStay", "  \r\nHi  ", "\r\nHi", ". Hi"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WizardModel, TheTitleBoxWinsUntilTheMessagePageIsLeftAgain)
{
    Model m;
    m.page.chosenType = Model::EveryDay;
    // The Time page needs at least one condition, or nextUpTo would stop on page 2.
    m.page.atStartUp = true;
    nextUpTo(m, 5);
    EXPECT_EQ(m.page.title, "Message");
    m.page.title = "My own";
    // Leaving the Misc page stores the title box, and leads to page 6.
    ASSERT_EQ(m.navigate(1), Model::Step::Moved);
    EXPECT_EQ(m.WizardReminder->rs_Title, "My own");
    // Back to the Message page and on again: the derived title comes back.
    m.navigate(0);
    m.navigate(0);
    ASSERT_EQ(m.CurrentPage, 4);
    // Leaving the Message page derives the title anew and overwrites the box, although the message
    // has not changed.
    ASSERT_EQ(m.navigate(1), Model::Step::Moved);
    EXPECT_EQ(m.page.title, "Message");
}

TEST_F(WizardModel, CategoryIsTrimmedAndTakesTheIconOfItsEntry)
{
    Model m;
    // Unlike the editor, a name typed in lower case is stored as typed.
    const struct
    {
        // "work" finds the icon of the entry "Work", so case does not count in the lookup. "--"
        // stands for no category and is stored as an empty name.
        QString typed, category, icon;
    } rows[] = {
        {" work ", "work", "Write"}, {"--", "", ""}, {"Home", "Home", ""}, {"New one", "New one", ""}};
    // One model serves all rows, so the icon "Write" of the first must be cleared again by the
    // second.
    for (const auto& row : rows) {
        m.page.category = row.typed;
        ASSERT_EQ(m.checkPage(5), std::nullopt);
        EXPECT_EQ(m.WizardReminder->rs_Category, row.category);
        EXPECT_EQ(m.WizardReminder->rs_Icon, row.icon);
    }
    // A new name is not added to the list here.
    EXPECT_EQ(RemindersModule::FindCategory("New one"), -1);
}

struct HourCase
{
    const char* name;
    std::function<void(Pages&)> fill;
    // `result` is empty when all is well, "--" when nothing is chosen, and otherwise the bad texts
    // joined by ", ". `summary` lists the accepted conditions.
    QString result, summary;
    std::vector<HourSetupEntry> entries;
    // The indexes of the boxes marked as bad, counted from 0.
    std::vector<int> bad;
};

class WizardHours : public WizardModel, public ::testing::WithParamInterface<HourCase>
{};

TEST_P(WizardHours, RebuildsTheConditionsAndTheSummary)
{
    const HourCase& c = GetParam();
    Model m;
    if (c.fill)
        c.fill(m.page);
    // Twice: the rebuild never adds to what was there.
    m.Update_HourSetup_FromPage();
    EXPECT_EQ(m.Update_HourSetup_FromPage(), c.result);
    EXPECT_EQ(m.hourSummary, c.summary);
    std::vector<HourSetupEntry> entries;
    // HourSetupList_Size is the index of the last row, not a count: 0 with one row and below 0
    // with none, hence the <=.
    for (qint32 i = 0; i <= m.WizardReminder->HourSetupList_Size; ++i) {
        HourSetupEntry h;
        m.WizardReminder->GetHourSetup(i, h.Enabled, h.StartMinute, h.EndMinute, h.EveryXMinutes);
        entries.push_back(h);
    }
    EXPECT_EQ(entries, c.entries);
    std::vector<int> bad;
    for (int i = 0; i < Model::TimeBoxes; ++i) {
        // Boxes that are good or not ticked must carry no mark, so the list has to match exactly,
        // not merely contain the bad ones.
        if (m.badTimeBox[size_t(i)])
            bad.push_back(i);
    }
    EXPECT_EQ(bad, c.bad);
}

INSTANTIATE_TEST_SUITE_P(
    TimePage, WizardHours,
    ::testing::Values(
        HourCase{"Nothing", {}, "--", "", {}, {}},
        HourCase{"StartUpOnly", [](Pages& p) { p.atStartUp = true; }, "", "start up", {{-1, -1, 0, 0}}, {}},
        HourCase{"ShortTime", [](Pages& p) { tickTime(p, 2, "6:5"); }, "", "06:05", {{-1, 365, 0, 0}}, {}},
        HourCase{"StartUpAndTwo",
                 [](Pages& p) {
                     p.atStartUp = true;
                     tickTime(p, 0, "06:00");
                     tickTime(p, 6, "18:00");
                 },
                 "",
                 "start up, 06:00, 18:00",
                 {{-1, -1, 0, 0}, {-1, 360, 0, 0}, {-1, 1080, 0, 0}},
                 {}},
        HourCase{"Duplicates",
                 [](Pages& p) {
                     // The same time in two boxes is neither refused nor merged: 7 * 60 = 420 is
                     // stored twice.
                     tickTime(p, 0, "07:00");
                     tickTime(p, 4, "07:00");
                 },
                 "",
                 "07:00, 07:00",
                 {{-1, 420, 0, 0}, {-1, 420, 0, 0}},
                 {}},
        HourCase{"BadOnesTurnRed",
                 [](Pages& p) {
                     // The day ends at 23:59, so 24:00 is no time. With just bad boxes ticked, no
                     // condition is stored and the summary stays empty.
                     tickTime(p, 1, "24:00");
                     tickTime(p, 5, "ab");
                 },
                 "24:00, ab",
                 "",
                 {},
                 {1, 5}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WizardModel, GridChoosesTheLastCellThatHoldsTheClick)
{
    // Every day label's corner chooses its own day.
    for (int i = 0; i < Model::GridDays; ++i)
        EXPECT_EQ(Model::gridCellAt(Model::dayLabelLeft(i), Model::dayLabelTop(i)), i) << i;
    // Where columns 1 and 2 meet, the one to the right; where rows meet, the one below.
    EXPECT_EQ(Model::gridCellAt(107, 90), 1);
    // 107 still belongs to column 1; from 108 on the column to the right takes the click.
    EXPECT_EQ(Model::gridCellAt(108, 90), 2);
    EXPECT_EQ(Model::gridCellAt(109, 90), 2);
    // Seven days to a row, so the first cell of the second row is number 7. That row begins at y
    // 100, while 99 is still the first.
    EXPECT_EQ(Model::gridCellAt(60, 100), 7);
    EXPECT_EQ(Model::gridCellAt(60, 99), 0);
    // Far edges count.
    EXPECT_EQ(Model::gridCellAt(204 + 25, 80), 6);
    // The four empty cells after 31 and the space outside the grid choose nothing.
    EXPECT_EQ(Model::gridCellAt(140, 170), -1);
    // Five rows of seven make 35 places for 31 days. Indexes 31 to 34 must give -1, not a day that
    // does not exist.
    EXPECT_EQ(Model::gridCellAt(230, 170), -1);
    EXPECT_EQ(Model::gridCellAt(10, 10), -1);
}

// The texts come from static functions, so what is typed can be described without a model or a
// page check.
TEST_F(WizardModel, LiveTexts)
{
    EXPECT_EQ(Model::everyMonthText(14), "The reminder will be displayed the 15th day of each month.");
    EXPECT_EQ(Model::everyMonthText(21), "The reminder will be displayed the 22nd day of each month.");
    EXPECT_EQ(Model::everyXDaysText("2"), "The reminder will be displayed every 2 day(s)");
    // 2.5 rounds half to even, to 2 and not 3, and the blank in front does no harm.
    EXPECT_EQ(Model::everyXDaysText(" 2.5"), "The reminder will be displayed every 2 day(s)");
    EXPECT_EQ(Model::everyXDaysText(""), "Invalid value");
    EXPECT_EQ(Model::everyXDaysText("000"), "Invalid value");
    EXPECT_EQ(Model::exactDateText("18/12/2026"), "The reminder will be displayed on: 18/12/2026");
    EXPECT_EQ(Model::birthdayText("18/12"), "The reminder will be displayed every year on: 18/12");
    EXPECT_EQ(Model::startDateText("01/01/2027"), "The reminder will be activated on: 01/01/2027");
    // Nothing while the text is not a day.
    for (const char* noDay : {"31/02/2027", "31/04/2027", "29/02/2027", "20/0", ""}) {
        SCOPED_TRACE(noDay);
        // QString() equals an empty string as well as a null one, so this asks for no text without
        // telling the two apart.
        EXPECT_EQ(Model::exactDateText(noDay), QString());
        EXPECT_EQ(Model::startDateText(noDay), QString());
    }
    // A birthday must be a day and a month alone, so "29/02/2027" is refused for its form, and a
    // lone "29" because it has no month.
    for (const char* noDay : {"31/02", "30/02", "00/05", "12/13", "29", "29/02/2027"}) {
        SCOPED_TRACE(noDay);
        EXPECT_EQ(Model::birthdayText(noDay), QString());
    }
    EXPECT_EQ(Model::birthdayText("29/02"), "The reminder will be displayed every year on: 29/02");
}

// The exact and start dates' live texts name the day that the checks store: a day 0 is the last
// day of the month before, a short year is the year stored.
TEST_F(WizardModel, TheDateLiveTextsShowTheDayThatIsStored)
{
    // `stored` is the day number that both checks must keep, `shown` the same day written out. Day
    // 0 of March 2024 is 29 February, the leap day, and the year "27" is 2027.
    const struct
    {
        const char* typed;
        qint32 stored;
        const char* shown;
    } rows[] = {
        {"00/01/2027", day(31, 12, 2026), "31/12/2026"},
        {"00/03/2024", day(29, 2, 2024), "29/02/2024"},
        {"1/2/27", day(1, 2, 2027), "01/02/2027"},
        {"18/12/2026", day(18, 12, 2026), "18/12/2026"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        Model m;
        m.page.chosenType = Model::ExactDate;
        m.page.exactDate = QString::fromLatin1(row.typed);
        ASSERT_EQ(m.checkPage(0), std::nullopt);
        ASSERT_EQ(m.checkPage(1), std::nullopt);
        EXPECT_EQ(m.WizardReminder->rs_SRLongday, row.stored);
        EXPECT_EQ(Model::exactDateText(m.page.exactDate),
                  QStringLiteral("The reminder will be displayed on: ") + QLatin1String(row.shown));

        // The same model goes on as a daily reminder, because an exact date would drop the start.
        // Checking the Type page with this type enables the start date again and keeps the tick
        // set here.
        m.page.chosenType = Model::EveryDay;
        m.page.startOn = true;
        m.page.startDate = m.page.exactDate;
        ASSERT_EQ(m.checkPage(0), std::nullopt);
        ASSERT_EQ(m.checkPage(6), std::nullopt);
        EXPECT_EQ(m.WizardReminder->rs_ActivationDay, row.stored);
        EXPECT_EQ(Model::startDateText(m.page.startDate),
                  QStringLiteral("The reminder will be activated on: ") + QLatin1String(row.shown));
    }
    // Refused, so not shown.
    EXPECT_EQ(Model::exactDateText("00/01/2000"), QString());
    // Day 0 of January 2000 would be 31 December 1999, which the checks refuse for both dates.
    EXPECT_EQ(Model::startDateText("00/01/2000"), QString());
}

TEST_F(WizardModel, TheBirthdayBoxTakesAnySeparatorButNoLetterOrBlank)
{
    // Backspace reaches the filter as a character too and has to pass, or the box could not be
    // corrected.
    for (char c : {'.', '/', '-', ',', ':', '\\', '0', '9', '\b'})
        EXPECT_TRUE(Model::birthdayKeyAllowed(QChar::fromLatin1(c))) << c;
    for (char c : {'a', 'X', ' ', '\t'})
        EXPECT_FALSE(Model::birthdayKeyAllowed(QChar::fromLatin1(c))) << c;
    // The format names "/", yet all three separators must be read: the birthday box does not
    // insist on the format's own.
    TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
    for (const char* typed : {"29.02", "29/02", "29-02"}) {
        // These locals hide the helper day() until the end of the loop body.
        qint32 day = 0, month = 0;
        EXPECT_TRUE(Model::readBirthday(typed, day, month)) << typed;
        EXPECT_EQ(day, 29);
        EXPECT_EQ(month, 2);
    }
}

TEST_F(WizardModel, TheLoadStateIsTodayAndTheDesignValues)
{
    Model m;
    EXPECT_EQ(m.page.exactDate, "15/05/2024");
    EXPECT_EQ(m.page.birthday, "15/05");
    EXPECT_EQ(m.page.chosenType, Model::ExactDate);
    EXPECT_EQ(m.page.monthDayCell, 14);
    EXPECT_EQ(m.hourSummary, "");
    EXPECT_EQ(m.CurrentPage, 0);
    // The page offers ExactDate already, while WizardType, a separate value, is still None.
    EXPECT_EQ(m.WizardType, Model::None);
}

TEST_F(WizardModel, NavigationChecksOnlyForwardAndFinishesOnTheLastPage)
{
    Model m;
    // Going back from the first page is reported as Moved, although the page number stays 0.
    EXPECT_EQ(m.navigate(0), Model::Step::Moved);
    EXPECT_EQ(m.CurrentPage, 0);
    m.page.chosenType = Model::EveryDay;
    m.page.atStartUp = true;
    nextUpTo(m, 2);
    // Kept to compare addresses later, never to be read through: the model drops this reminder
    // when the Date page is applied again.
    const ReminderClass* afterDate = m.WizardReminder.get();
    nextUpTo(m, Model::LastPage);
    // Backwards never checks: an empty message is not refused on the way back.
    m.page.message.clear();
    m.navigate(0);
    m.navigate(0);
    m.navigate(0);
    EXPECT_EQ(m.CurrentPage, 4);
    // Must be asked before the next step, whose refusal shows a dialog.
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    EXPECT_EQ(m.navigate(1), Model::Step::Stayed);
    m.page.message = "Back again";
    // Back to the Date page: a new object, and every later page is applied to it again.
    while (m.CurrentPage > 1)
        m.navigate(0);
    nextUpTo(m, Model::LastPage);
    EXPECT_NE(m.WizardReminder.get(), afterDate);
    EXPECT_EQ(m.WizardReminder->rs_Text, "Back again");
    // One row, at index 0: the start-up condition was applied again to the new object and is not
    // there twice.
    EXPECT_EQ(m.WizardReminder->HourSetupList_Size, 0);
    EXPECT_EQ(m.navigate(1), Model::Step::Finished);
    // The table holds the model's own object, not a copy of it.
    EXPECT_EQ(ReminderTable[0].Reminder.get(), m.WizardReminder.get());
}

TEST_F(WizardModel, FinishTakesTheFirstFreeSlotWithANewIdPairAndGrowsAFullTable)
{
    // Leaves two slots, both filled by the loop below, so the table is full when the first model
    // is added.
    RemindersModule::resetReminderTable(1);
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_shared<ReminderClass>();
        // The ids 0 and 2 leave a gap, which shows that a new reminder takes the lowest free id,
        // 1, and not the highest plus one.
        r->rs_ID = i == 0 ? 0 : 2;
        ReminderTable[size_t(i)] = {-1, 0, r};
    }
    ts.clock.setTick(500);
    Model first;
    EXPECT_EQ(first.AddReminder_ToList(), 2);
    // A full table grows by 20 slots, from 2 to 22, and the new reminder goes into the first of
    // them, index 2.
    EXPECT_EQ(ReminderTable.size(), 22u);
    EXPECT_EQ(first.WizardReminder->rs_ID, 1);
    EXPECT_EQ(first.WizardReminder->rs_ID2, 500);

    // Frees the slot of the reminder with id 2. Slots 0 and 2 keep the ids 0 and 1, so both slot 1
    // and id 2 are given out again.
    ReminderTable[1] = {};
    ts.clock.setTick(900);
    Model second;
    EXPECT_EQ(second.AddReminder_ToList(), 1);
    EXPECT_EQ(second.WizardReminder->rs_ID, 2);
    // The second id is the clock's tick when the reminder is added. It tells this reminder from an
    // earlier one that had the same first id.
    EXPECT_EQ(second.WizardReminder->rs_ID2, 900);
    EXPECT_EQ(ReminderTable[1].Pending, 0);
}

} // namespace
