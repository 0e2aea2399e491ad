#pragma once

#include "engine/ReminderClass.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

// The rules of the eight-page "Add new reminder" wizard over what its pages hold: the check that
// runs when a page is left with "Next >", the reminder built from the pages, its storing on
// "Finish", the Time page's rebuild of the hour conditions, the month-day grid and the live texts.
// The window (editing/gui/frmAddReminderWizard) keeps `page` in step with its controls.
class AddReminderWizardModel
{
public:
    static constexpr int PageCount = 8;
    static constexpr int LastPage = PageCount - 1;
    // The page names; the step list shows them and the check of a page is chosen by them.
    static const std::array<QString, PageCount>& pageTags();

    enum Type : qint32 {
        None = -1,
        ExactDate = 0,
        EveryDay = 1,
        Weekday = 2,
        EveryMonth = 3,
        EveryXDays = 4,
        Birthday = 5
    };
    static constexpr int TimeBoxes = 8;
    static constexpr qint32 MaxEveryXDays = 32767;

    // What the controls of the pages hold. Texts with line breaks use CR LF.
    struct Pages
    {
        qint32 chosenType = ExactDate;            // Type page: the chosen option, None when none is
        QString exactDate;                        // Date page: Text1
        std::array<bool, 7> weekDays{};           // Check1, Monday first
        qint32 monthDayCell = 14;                 // the grid marker's cell: day - 1
        QString everyXDays = QStringLiteral("2"); // Text2
        QString birthday;                         // Text3
        bool atStartUp = false;                   // Time page: Check2
        std::array<bool, TimeBoxes> atTicked{};   // Check3
        std::array<QString, TimeBoxes> atTimes{QStringLiteral("06:00"), QStringLiteral("08:00"),
                                               QStringLiteral("10:00"), QStringLiteral("12:00"),
                                               QStringLiteral("14:00"), QStringLiteral("16:00"),
                                               QStringLiteral("18:00"), QStringLiteral("20:00")};
        qint32 displayMode = 1;                           // Display mode page: Option3
        bool minimizeApps = false;                        // Check4
        QString message = QStringLiteral("Message\r\n");  // Message page: Text5
        QString title = QStringLiteral("Title");          // Misc* page: Text7
        QString category = QStringLiteral("--");          // Combo1
        bool startOn = false;                             // Start date page: Option1(1) chosen
        bool startOnEnabled = true;                       // Option1(1) enabled
        QString startDate = QStringLiteral("dd/mm/yyyy"); // Text8
    };

    // A refusal: the message box's text and style (platform::MsgBoxStyle).
    struct Refusal
    {
        QString text;
        int style = 0;
        bool operator==(const Refusal&) const = default;
    };

    // What "< Previous", "Next >" and "Finish" did.
    enum class Step { Stayed, Moved, Finished };

    // The state of a fresh load: today's date in the exact-date box and today's day and month in
    // the birthday box, and a reminder object with no defaults yet.
    AddReminderWizardModel();

    Pages page;
    qint32 CurrentPage = 0;
    qint32 WizardType = None;
    std::shared_ptr<ReminderClass> WizardReminder;
    // The Time page's summary of the chosen conditions (Label26) and the boxes the last rebuild
    // found bad (their text turns red).
    QString hourSummary;
    std::array<bool, TimeBoxes> badTimeBox{};

    // Checks page `Page` and writes it into WizardReminder; the refusal when it fails.
    std::optional<Refusal> checkPage(qint32 Page);
    // As checkPage, showing a refusal in a message box; true (Cancel) when the page was refused.
    bool CheckPage_And_Apply(qint32 Page);
    // "< Previous" (Index 0) and "Next >"/"Finish" (Index 1). "Finish" on the last page stores the
    // reminder; the window then unloads.
    Step navigate(qint32 Index);
    // Rebuilds the hour conditions of WizardReminder and hourSummary from the Time page: "" when
    // at least one condition is chosen and every chosen time reads, "--" when none is chosen,
    // else the unreadable texts joined by ", ".
    QString Update_HourSetup_FromPage();
    // The defaults of a fresh wizard reminder.
    void SetReminderDefaults();
    // Gives WizardReminder a new id pair and stores it in the first free slot (the table grows
    // when none is free); returns the slot. The table owns the reminder from then on.
    qint32 AddReminder_ToList();

    // ---- The grid and the live texts --------------------------------------------------------

    // Cell i of the month-day grid (row i / 7, column i % 7) in the month panel's pixels.
    static int gridCellLeft(int i);
    static int gridCellTop(int i);
    static int gridCellWidth(int i);
    static constexpr int GridCellHeight = 21;
    static constexpr int GridCells = 35;
    static constexpr int GridDays = 31;
    // The top-left corner of day label i.
    static int dayLabelLeft(int i) { return 64 + 24 * (i % 7); }
    static int dayLabelTop(int i) { return 84 + 20 * (i / 7); }
    // The grid hit test: the last cell with a day whose frame holds (x, y), edges included;
    // -1 when none.
    static int gridCellAt(int x, int y);

    static QString everyMonthText(qint32 cell);         // Label13
    static QString everyXDaysText(const QString& text); // Label16
    // The dates' live texts; "" while the text is not a day (or, for the birthday, not a day of
    // a month), so no day that does not exist is shown as one. The exact and start dates show the
    // day as it will be stored, in the date format (day 0 is the last day of the month before).
    static QString exactDateText(const QString& text); // Label20
    static QString birthdayText(const QString& text);  // Label19
    static QString startDateText(const QString& text); // Label42

    // The date format without its year field and the separator next to it ("dd/mm", "mm-dd").
    static QString birthdayPattern(const QString& dateFormat);
    // A picked date reduced to day and month in birthdayPattern (two digits each); "" when the
    // date does not read.
    static QString birthdayFromDate(const QString& dateText);
    // The day and month of a birthday text: any separator, no year, a day within the month
    // (29 February allowed) and a month 1..12.
    static bool readBirthday(const QString& text, qint32& day, qint32& month);
    // Whether a typed character may enter a date box: digits, "/", Backspace and the date
    // format's own separators.
    static bool dateKeyAllowed(QChar c, const QString& dateFormat);
    // Whether a typed character may enter the Birthday box: digits, Backspace and any
    // punctuation or symbol, each of which readBirthday takes as the separator.
    static bool birthdayKeyAllowed(QChar c);
    // The number at the start of the trimmed text made whole (halves to even); 0 when none.
    static double leadingWholeNumber(const QString& text);
    // The derived title of a message: one line, at most 18 characters and "...".
    static QString titleFromMessage(const QString& message);
    // The text without leading and trailing spaces (line breaks stay).
};
