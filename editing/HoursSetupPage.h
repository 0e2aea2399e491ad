#pragma once

#include "editing/PageRefusal.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

class ReminderClass;
struct HourSetupEntry;

// One value box of an hour row: what it holds (1 start time, 2 end time, 3 interval such as
// "1h30m") and the text the user sees and types.
struct HourRowBox
{
    int role = 1;
    QString text;
};

// One row of the hour list, standing for the reminder's hour condition of the same index.
struct HourRow
{
    // '1' at start up, '2' at a time, '3' every interval from a time, '4' every interval from
    // start up (the code the row's check-box frame carries).
    char code = '1';
    bool ticked = false;
    QStringList captions;
    std::vector<HourRowBox> boxes;
};

// Where a value box of the list lies: its row and its place in the row. Boxes are numbered by
// one running index over the whole list, as p4Text is.
struct HourBoxRef
{
    int row = -1;
    int place = -1;
};

// The rules of the reminder editor's Hours Setup page, over its state and without widgets: the
// rows drawn from a reminder's hour conditions, writing them back with their checks, the three
// "Add new condition" templates and the row ticks and deletes.
class HoursSetupPage
{
public:
    static constexpr int RowHeight = 22;
    // Inner height of the list frame; a longer list scrolls.
    static constexpr int ListInnerHeight = 161;

    std::vector<HourRow> rows;
    // The template boxes: "At" Text5; "Every" Text6 starting "At" Text7 (box 0) or "When the
    // program starts" (box 1), "Until" Text13.
    QString Text5;
    QString Text6;
    QString Text7;
    QString Text13;
    std::array<bool, 2> startChecks{};

    // The templates' starting values before a reminder is shown.
    void Reset();
    // Draws the rows of `reminder`'s hour conditions.
    void UpdateHourSetupView(const ReminderClass& reminder);

    // Checks every row and, only when all pass, rebuilds the hour list of `target` from them in
    // screen order. False with the refusal of the first bad row; `target` is then untouched.
    bool SaveHourSetup(ReminderClass& target, PageRefusal* refusal) const;

    enum class AddResult { Added, Ignored, Refused };
    // "Add to list" of template `index` (0 at start up, 1 at a time, 2 every interval) after the
    // rows were written back by the caller: appends the condition to `target` and redraws the rows.
    // Ignored for a second once-at-start-up condition; Refused with the refusal (no frame) for a
    // template box that does not read.
    AddResult AddToList(int index, ReminderClass& target, PageRefusal* refusal);

    // Template box i (0 "At", 1 "When the program starts") was ticked: the other is cleared.
    void EveryStartCheck_Changed(int i);
    // The tick of row `row` was set or cleared: the condition of that index is written at once
    // with the new Enabled and its other fields kept. A row the list does not hold changes only
    // its tick.
    void HourRowCheck_Changed(ReminderClass& target, int row, bool enabled);
    // Deletes condition `row` of `target` (the caller has committed, so rows and conditions agree)
    // and redraws. The engine's state for today moves with the later conditions.
    void DeleteRow(ReminderClass& target, int row);

    // The running box numbering.
    int boxCount() const;
    HourBoxRef boxAt(int index) const;
    int firstBoxOfRow(int row) const;
    // A box's tag: the row, ";" and its role ("2;3" is the interval of row 2).
    QString boxTag(int index) const;
    // Interval boxes open no clock picker.
    bool isTimeBox(int index) const;
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);

    int panelHeight() const { return int(rows.size()) * RowHeight; }
    // The scroll bar's maximum; 0 (and the bar disabled) while the rows fit the frame.
    int scrollMaximum() const;

private:
    enum class RowRead { Good, Skip, Bad };
    // The entry a row stands for; Bad with the refusal; Skip for a row of no known kind.
    RowRead readRow(int row, HourSetupEntry& entry, PageRefusal* refusal) const;
};
