/*
 * Converts between a reminder's hour conditions, held as minute numbers, and rows of editable
 * text. UpdateHourSetupView rebuilds the rows from the reminder, the box functions reach the texts
 * through one running number, and SaveHourSetup parses the rows back through readRow. AddToList
 * and DeleteRow change the reminder first and then redraw from it, which discards row text not yet
 * saved, so the rows have to be written back before either is called.
 */
#include "editing/HoursSetupPage.h"

#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString invalidTime(const QString& text)
{
    return QStringLiteral("Invalid time: ") + kCrLf + text;
}

// Two fields decide the kind: whether there is an interval, and whether the start minute is -1,
// which stands for program start. Interval 90 with start -1 and end 840 gives kind '4'; the same
// interval with start 600 gives kind '3'. The order of the boxes matters because readRow finds
// them by place, not by role: the end time sits at place 2 in kind '3' but at place 1 in kind '4'.
HourRow rowOf(const HourSetupEntry& e)
{
    HourRow row;
    row.ticked = e.Enabled != 0;
    const QString interval = TimeRoutines::MinutesToHourMinuteText(e.EveryXMinutes);
    if (e.EveryXMinutes != 0 && e.StartMinute == -1) {
        row.code = '4';
        row.captions = {QStringLiteral("Every"), QStringLiteral("starting at start up until")};
        row.boxes = {{3, interval}, {2, TimeRoutines::MinutesToTimeText(e.EndMinute)}};
    } else if (e.EveryXMinutes != 0) {
        row.code = '3';
        row.captions = {QStringLiteral("Every"), QStringLiteral("starting at"), QStringLiteral("until")};
        row.boxes = {{3, interval},
                     {1, TimeRoutines::MinutesToTimeText(e.StartMinute)},
                     {2, TimeRoutines::MinutesToTimeText(e.EndMinute)}};
    } else if (e.StartMinute == -1) {
        row.code = '1';
        row.captions = {QStringLiteral("At start up")};
    } else {
        row.code = '2';
        row.captions = {QStringLiteral("At")};
        row.boxes = {{1, TimeRoutines::MinutesToTimeText(e.StartMinute)}};
    }
    return row;
}

} // namespace

void HoursSetupPage::Reset()
{
    startChecks = {false, true};
    Text5 = QStringLiteral("20:30");
    Text6 = QStringLiteral("1h30m");
    Text7 = QStringLiteral("10:00");
    Text13 = QStringLiteral("14:00");
}

void HoursSetupPage::UpdateHourSetupView(const ReminderClass& reminder)
{
    rows.clear();
    // HourSetupList_Size is the index of the last condition, not a count: an empty list has -1 and
    // the loop does not run.
    const qint32 last = reminder.HourSetupList_Size;
    for (qint32 i = 0; i <= last; ++i) {
        HourSetupEntry e;
        reminder.GetHourSetup(i, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
        rows.push_back(rowOf(e));
    }
}

HoursSetupPage::RowRead HoursSetupPage::readRow(int i, HourSetupEntry& e, PageRefusal* refusal) const
{
    const HourRow& row = rows[size_t(i)];
    // The refusal carries the row index, so the caller can point at the row. A null `refusal`
    // drops the message but the row is still Bad.
    auto fail = [&](const QString& message) {
        if (refusal)
            *refusal = PageRefusal{message, 7, i};
        return RowRead::Bad;
    };
    auto time = [&](size_t place, qint32& out) {
        out = TimeRoutines::ParseTimeText(row.boxes[place].text);
        return out != -1;
    };
    auto interval = [&](size_t place, qint32& out) {
        out = TimeRoutines::ParseHourMinuteText(row.boxes[place].text);
        return out != -1;
    };
    e.Enabled = row.ticked ? -1 : 0;
    // Values for the fields a kind has no box for. A '1' row keeps start -1 and interval 0,
    // exactly what rowOf tests for, so it is drawn as the same kind after saving.
    qint32 start = -1, end = 0, every = 0;
    switch (row.code) {
    case '1':
        break;
    case '2':
        if (!time(0, start))
            return fail(invalidTime(row.boxes[0].text));
        break;
    case '3':
        if (!interval(0, every))
            return fail(invalidTime(row.boxes[0].text));
        if (!time(1, start))
            return fail(invalidTime(row.boxes[1].text));
        if (!time(2, end))
            return fail(invalidTime(row.boxes[2].text));
        // Equal times are refused as well, so the end must lie at least one minute after the
        // start. Kind '4' has no start time to compare.
        if (start >= end)
            return fail(QStringLiteral("'Starting at' value is greater than 'until' value"));
        break;
    case '4':
        if (!interval(0, every))
            return fail(invalidTime(row.boxes[0].text));
        if (!time(1, end))
            return fail(invalidTime(row.boxes[1].text));
        break;
    default:
        return RowRead::Skip;
    }
    e.StartMinute = static_cast<qint16>(start);
    e.EndMinute = static_cast<qint16>(end);
    e.EveryXMinutes = static_cast<qint16>(every);
    return RowRead::Good;
}

bool HoursSetupPage::SaveHourSetup(ReminderClass& target, PageRefusal* refusal) const
{
    // Collecting the entries first is what keeps `target` untouched on a refusal, since nothing is
    // written until the last row has been read. A skipped row is left out, and the conditions
    // after it move up one index.
    std::vector<HourSetupEntry> entries;
    entries.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        HourSetupEntry e;
        const RowRead read = readRow(i, e, refusal);
        if (read == RowRead::Bad)
            return false;
        if (read == RowRead::Good)
            entries.push_back(e);
    }
    // Writing -1 keeps the list's room and the engine's state for today, so a rebuilt list of
    // the same conditions does not fire again.
    target.HourSetupList_Size = -1;
    for (const HourSetupEntry& e : entries)
        target.AddNewHourSetup(e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    return true;
}

HoursSetupPage::AddResult HoursSetupPage::AddToList(int index, ReminderClass& target, PageRefusal* refusal)
{
    auto refuse = [&](const QString& text) {
        if (refusal)
            *refusal = PageRefusal{invalidTime(text), -1, -1};
        return AddResult::Refused;
    };
    switch (index) {
    case 0:
        for (qint32 i = 0; i <= target.HourSetupList_Size; ++i) {
            HourSetupEntry e;
            target.GetHourSetup(i, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
            // The interval has to be tested too, because a repeating condition that begins at
            // start up also has start -1 and must not block this one. A disabled condition counts
            // as present.
            if (e.StartMinute == -1 && e.EveryXMinutes == 0)
                return AddResult::Ignored;
        }
        target.AddNewHourSetup(-1, -1, 0, 0);
        break;
    case 1: {
        const qint32 start = TimeRoutines::ParseTimeText(Text5);
        if (start == -1)
            return refuse(Text5);
        target.AddNewHourSetup(-1, static_cast<qint16>(start), 0, 0);
        break;
    }
    case 2: {
        const qint32 every = TimeRoutines::ParseHourMinuteText(Text6);
        if (every == -1)
            return refuse(Text6);
        // Text7 must hold a readable time even when box 1 is ticked, although -1 is then stored in
        // place of its value.
        const qint32 start = TimeRoutines::ParseTimeText(Text7);
        if (start == -1)
            return refuse(Text7);
        const qint32 end = TimeRoutines::ParseTimeText(Text13);
        if (end == -1)
            return refuse(Text13);
        // With "1h30m", "10:00" and "14:00" and box 1 ticked, this stores start -1, end 840 and
        // interval 90, which is drawn as a '4' row.
        target.AddNewHourSetup(-1, startChecks[0] ? static_cast<qint16>(start) : qint16(-1),
                               static_cast<qint16>(end), static_cast<qint16>(every));
        break;
    }
    default:
        return AddResult::Ignored;
    }
    UpdateHourSetupView(target);
    return AddResult::Added;
}

void HoursSetupPage::EveryStartCheck_Changed(int i)
{
    if (i != 0 && i != 1)
        return;
    startChecks[size_t(i)] = true;
    startChecks[size_t(1 - i)] = false;
}

void HoursSetupPage::HourRowCheck_Changed(ReminderClass& target, int row, bool enabled)
{
    if (row < 0 || row >= int(rows.size()))
        return;
    // Row and condition are both changed, so a later SaveHourSetup, which takes Enabled from the
    // row's tick, writes the same value again.
    rows[size_t(row)].ticked = enabled;
    if (row > target.HourSetupList_Size)
        return;
    HourSetupEntry e;
    target.GetHourSetup(row, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    target.SetHourSetup(row, enabled ? -1 : 0, e.StartMinute, e.EndMinute, e.EveryXMinutes);
}

void HoursSetupPage::DeleteRow(ReminderClass& target, int row)
{
    target.DeleteHourSetup(row);
    UpdateHourSetupView(target);
}

int HoursSetupPage::boxCount() const
{
    int n = 0;
    for (const HourRow& r : rows)
        n += int(r.boxes.size());
    return n;
}

HourBoxRef HoursSetupPage::boxAt(int index) const
{
    if (index < 0)
        return {};
    // Each row passed takes its number of boxes off the index, and what remains is the place in
    // the row. With a '2' row (one box) before a '3' row (three boxes), index 2 becomes 1 after
    // the first row and gives row 1, place 1. An index past the last box ends with row -1, which
    // the callers test for.
    for (int i = 0; i < int(rows.size()); ++i) {
        const int n = int(rows[size_t(i)].boxes.size());
        if (index < n)
            return {i, index};
        index -= n;
    }
    return {};
}

// The reverse of boxAt for place 0. A '1' row has no boxes, so it gets the number of the next box
// after it, and a row past the end gives boxCount().
int HoursSetupPage::firstBoxOfRow(int row) const
{
    int n = 0;
    for (int i = 0; i < row && i < int(rows.size()); ++i)
        n += int(rows[size_t(i)].boxes.size());
    return n;
}

QString HoursSetupPage::boxTag(int index) const
{
    const HourBoxRef ref = boxAt(index);
    if (ref.row == -1)
        return {};
    return QString::number(ref.row) + u';' +
           QString::number(rows[size_t(ref.row)].boxes[size_t(ref.place)].role);
}

bool HoursSetupPage::isTimeBox(int index) const
{
    const HourBoxRef ref = boxAt(index);
    return ref.row != -1 && rows[size_t(ref.row)].boxes[size_t(ref.place)].role != 3;
}

QString HoursSetupPage::boxText(int index) const
{
    const HourBoxRef ref = boxAt(index);
    return ref.row == -1 ? QString() : rows[size_t(ref.row)].boxes[size_t(ref.place)].text;
}

void HoursSetupPage::setBoxText(int index, const QString& text)
{
    const HourBoxRef ref = boxAt(index);
    if (ref.row != -1)
        rows[size_t(ref.row)].boxes[size_t(ref.place)].text = text;
}

int HoursSetupPage::scrollMaximum() const
{
    // Seven rows are 154 pixels high and fit, giving 0; eight rows are 176 high and give 15.
    const int h = panelHeight();
    return h > ListInnerHeight ? h - ListInnerHeight : 0;
}
