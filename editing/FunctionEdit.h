#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class ReminderClass;

// The rules of the action dialog (frmRE_FunctionEdit) over a plain state: which of its five
// drawn boxes are ticked and what its two text boxes hold. The dialog edits the type, the
// target and the window mode of one action slot; Enabled and Title belong to the Message page.
namespace FunctionEdit {

enum Box : int {
    OpenPage = 0,
    OpenFile = 1,
    Normal = 2,
    Minimized = 3,
    Maximized = 4,
};
constexpr int kBoxes = 5;

struct State
{
    std::array<bool, kBoxes> ticked{};
    // 0 the page address box, 1 the file path box.
    std::array<QString, 2> text;
};

// The texts the two boxes hold when the dialog is first shown.
QString examplePageAddress();
QString exampleFilePath();

// The state of a freshly loaded dialog.
State initialState();

// A box was just ticked: the other box of its group (the two types, the three sizes) is cleared.
void UncheckOtherOptions(State& state, int box);

// Shows slot `WIndex` of `wOBJ`: every tick cleared, the slot's type and window mode ticked and
// its target put into the box of its type; the other box keeps its text.
void UpdateView(State& state, const ReminderClass& wOBJ, qint32 WIndex);

// What Ok writes into the slot.
struct OkResult
{
    quint8 Function_Type = 0;
    QString Function_Path;
    qint32 Window_Mode = 0;
};

// The values Ok stores for the slot whose window mode is `storedWindowMode`. An address without
// "://" gets "http://" before its trimmed text, also in the address box; a target is stored
// trimmed and otherwise exactly as typed; no type ticked stores type 0 and an empty path; no
// size ticked keeps the stored window mode.
OkResult okValues(State& state, qint32 storedWindowMode);

// Ok on slot `WIndex` of `wOBJ`: writes type, target and window mode, keeping Enabled and Title.
void applyOk(State& state, ReminderClass& wOBJ, qint32 WIndex);

// The end of the browse "...": an existing ordinary file goes into the path box and ticks
// "Open file:" (clearing "Open page:"); otherwise "Can't open file: " and the path (critical
// icon) and nothing changes. Returns true when the state changed.
bool applyBrowse(State& state, const QString& file);

} // namespace FunctionEdit
