/*
 * Turns one action slot into the dialog's ticks and texts and back again. UpdateView fills the
 * state from the slot, UncheckOtherOptions keeps each group of boxes exclusive while the user
 * ticks, and applyOk writes the outcome back through okValues. The box numbers carry the mapping
 * in both directions: a type is its box number plus 1, and a window mode is its box number minus
 * Normal.
 */
#include "editing/FunctionEdit.h"

#include "engine/ReminderClass.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QDir>

namespace FunctionEdit {

QString examplePageAddress()
{
    return QStringLiteral("http://www.example.com");
}

QString exampleFilePath()
{
    return QDir::homePath() + QStringLiteral("/Documents/Doc1.txt");
}

State initialState()
{
    State state;
    state.text = {examplePageAddress(), exampleFilePath()};
    return state;
}

void UncheckOtherOptions(State& state, int box)
{
    // Only the other boxes are cleared here; the caller ticks `box` itself, as applyBrowse does.
    if (box >= Normal && box <= Maximized) {
        for (int other = Normal; other <= Maximized; ++other) {
            if (other != box)
                state.ticked[size_t(other)] = false;
        }
    } else if (box == OpenPage || box == OpenFile) {
        state.ticked[size_t(box == OpenPage ? OpenFile : OpenPage)] = false;
    }
}

void UpdateView(State& state, const ReminderClass& wOBJ, qint32 WIndex)
{
    const FunctionSlot f = wOBJ.functionSlot(WIndex);
    state.ticked.fill(false);
    if (f.Function_Type == 1 || f.Function_Type == 2) {
        state.ticked[size_t(f.Function_Type - 1)] = true;
        state.text[size_t(f.Function_Type - 1)] = f.Function_Path;
    }
    // Mode 1 ticks box 3. A stored mode above 2 leaves all three sizes clear, and okValues then
    // hands that same mode back.
    if (f.Window_Mode <= 2)
        state.ticked[size_t(f.Window_Mode + Normal)] = true;
}

OkResult okValues(State& state, qint32 storedWindowMode)
{
    OkResult out;
    if (state.ticked[OpenPage]) {
        out.Function_Type = 1;
        if (!state.text[0].contains(QLatin1String("://")))
            state.text[0] = QStringLiteral("http://") + state.text[0].trimmed();
    }
    if (state.ticked[OpenFile])
        out.Function_Type = 2;
    out.Window_Mode = storedWindowMode;
    // Counting down lets the lowest box win should several sizes be ticked.
    for (int box = Maximized; box >= Normal; --box) {
        if (state.ticked[size_t(box)])
            out.Window_Mode = box - Normal;
    }
    // Read only after the address may have received its prefix above, so the slot gets the
    // completed address.
    if (out.Function_Type != 0)
        out.Function_Path = state.text[size_t(out.Function_Type - 1)].trimmed();
    return out;
}

void applyOk(State& state, ReminderClass& wOBJ, qint32 WIndex)
{
    FunctionSlot f = wOBJ.functionSlot(WIndex);
    const OkResult values = okValues(state, f.Window_Mode);
    f.Function_Type = values.Function_Type;
    f.Function_Path = values.Function_Path;
    f.Window_Mode = quint8(values.Window_Mode);
    wOBJ.setFunctionSlot(WIndex, f);
}

bool applyBrowse(State& state, const QString& file)
{
    if (!platform::isOrdinaryFile(file)) {
        platform::services().dialogs->msgBox(QStringLiteral("Can't open file: ") + file,
                                             platform::vbCritical);
        return false;
    }
    state.text[1] = file;
    state.ticked[OpenFile] = true;
    UncheckOtherOptions(state, OpenFile);
    return true;
}

} // namespace FunctionEdit
