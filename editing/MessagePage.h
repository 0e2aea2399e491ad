#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class ReminderClass;

// The rules of the reminder editor's Message page over a plain page state: the title and text,
// the display mode with its "Minimize all running applications" box and the four action rows.
// The window shows this state and hands the user's actions to these functions.
namespace MessagePage {

// Action rows "1-" to "4-".
constexpr int kActionRows = 4;
// Index of the "Minimize all running applications" box among the page's drawn boxes.
constexpr int kMinimizeBox = 4;

struct ActionRow
{
    bool ticked = false; // the slot's Enabled
    QString caption;     // the caption box, written into the slot's Title by the commit
    QString description; // what the slot opens, shown only
};

struct State
{
    QString title;
    // CR LF line breaks, as the reminder keeps them.
    QString text;
    // The chosen display-mode option 0..2; -1 when none is chosen.
    int displayMode = -1;
    bool minimizeEnabled = false;
    bool minimizeTicked = false;
    std::array<ActionRow, kActionRows> rows;
};

// The description of an action slot: "- None -", "Open page: "/"Open file: " and the path in
// double quotes; a type the editor does not know leaves `previous` as it was.
QString describeFunction(quint8 Function_Type, const QString& Function_Path, const QString& previous);

// Shows the four action slots of `wOBJ`: the ticks follow the stored Enabled flags, the
// descriptions the stored targets, and the caption boxes the stored titles only with UpdateTitle
// (after the action dialog's Ok they keep what the user typed and has not committed yet).
void UpdateFunctions(const ReminderClass& wOBJ, State& page, bool UpdateTitle);

// The page's part of the editor's reset: slot 0 shows the default slot of a new reminder, the
// other rows are empty, every tick is cleared. Title, text, display mode and the minimise box
// are left to the load.
void reset(State& page);

// The display-mode option `index` is chosen: mode 2 enables the minimise box (its tick kept),
// modes 0 and 1 disable and untick it. Nothing is written into a reminder.
void selectDisplayMode(State& page, int index);

// Fills the page from `r` (after reset). A stored display mode outside 0..2 chooses no option;
// the commit then stores 0, the mode the delivery uses for it.
void load(const ReminderClass& r, State& page);

// The commit's part for this page: title, text, display mode, minimise choice and, for each
// slot, Enabled and Title (type, path and window mode as stored).
void commit(const State& page, ReminderClass& r);

// The tick of action row `box` (0..3) was changed by the user: written into the reminder at once.
// Box 4 and any other index write nothing.
void FunctionCheck_Changed(ReminderClass& r, int box, bool ticked);

// Leaving the title box of a new reminder: when the title is not "Reminder" and the text is still
// exactly "Insert text here", the text becomes the title. True when the text changed.
bool titleLostFocus(State& page);

// Whether a click into the text box selects its first 100 characters so that typing replaces
// a placeholder ("insert text here" in any case, "" or "...").
bool selectsPlaceholderOnClick(const QString& text);

// Texts keep CR LF in the reminder; a text box shows and gives plain LF lines.
QString toBoxText(const QString& stored);
QString fromBoxText(const QString& shown);

} // namespace MessagePage
