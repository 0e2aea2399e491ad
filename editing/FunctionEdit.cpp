#include "editing/FunctionEdit.h"

#include "engine/ReminderClass.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>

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
    qint16 enabled = 0;
    quint8 type = 0;
    QString path;
    QString title;
    qint32 windowMode = 0;
    wOBJ.GetFuncion(WIndex, enabled, type, path, title, windowMode);
    state.ticked.fill(false);
    if (type == 1 || type == 2) {
        state.ticked[size_t(type - 1)] = true;
        state.text[size_t(type - 1)] = path;
    }
    if (windowMode >= 0 && windowMode <= 2)
        state.ticked[size_t(windowMode + Normal)] = true;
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
    for (int box = Maximized; box >= Normal; --box) {
        if (state.ticked[size_t(box)])
            out.Window_Mode = box - Normal;
    }
    if (out.Function_Type != 0)
        out.Function_Path = state.text[size_t(out.Function_Type - 1)].trimmed();
    return out;
}

void applyOk(State& state, ReminderClass& wOBJ, qint32 WIndex)
{
    qint16 enabled = 0;
    quint8 type = 0;
    QString path;
    QString title;
    qint32 windowMode = 0;
    wOBJ.GetFuncion(WIndex, enabled, type, path, title, windowMode);
    const OkResult values = okValues(state, windowMode);
    wOBJ.SetFuncion(WIndex, enabled, values.Function_Type, values.Function_Path, title, values.Window_Mode);
}

bool applyBrowse(State& state, const QString& file)
{
    if (!QFileInfo(file).isFile()) {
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
