/*
 * Moves a reminder's title, text, display mode and action buttons into the page state and back.
 * load fills the page and commit writes it to the reminder, while FunctionCheck_Changed stores a
 * single Enabled flag at once. Slots are read before they are written, so the type, target and
 * window mode, which this page does not edit, survive.
 */
#include "editing/MessagePage.h"

#include "engine/ReminderClass.h"

namespace MessagePage {

namespace {

const QChar kQuote(u'"');

} // namespace

QString describeFunction(quint8 Function_Type, const QString& Function_Path, const QString& previous)
{
    switch (Function_Type) {
    case 0:
        return QStringLiteral("- None -");
    case 1:
        return QStringLiteral("Open page: ") + kQuote + Function_Path + kQuote;
    case 2:
        return QStringLiteral("Open file: ") + kQuote + Function_Path + kQuote;
    default:
        // An unknown type leaves the description already on the page as it was.
        return previous;
    }
}

void UpdateFunctions(const ReminderClass& wOBJ, State& page, bool UpdateTitle)
{
    for (int slot = 0; slot < kActionRows; ++slot) {
        const FunctionSlot f = wOBJ.functionSlot(slot);
        ActionRow& row = page.rows[size_t(slot)];
        row.ticked = f.Enabled != 0;
        // Without UpdateTitle the page's captions stay, so typed ones not yet committed survive a
        // refresh.
        if (UpdateTitle)
            row.caption = f.Title;
        row.description = describeFunction(f.Function_Type, f.Function_Path, row.description);
    }
}

void reset(State& page)
{
    // The first row shows the action button a new reminder starts with.
    ReminderClass fresh;
    fresh.SetDefaultValues();
    const FunctionSlot first = fresh.functionSlot(0);
    for (int slot = 0; slot < kActionRows; ++slot) {
        ActionRow& row = page.rows[size_t(slot)];
        row.ticked = false;
        row.caption = slot == 0 ? QStringLiteral("Check email") : QString();
        row.description = slot == 0 ? describeFunction(first.Function_Type, first.Function_Path, QString())
                                    : describeFunction(0, {}, {});
    }
    page.minimizeTicked = false;
}

void selectDisplayMode(State& page, int index)
{
    // Any index outside 0..2 becomes -1, no mode chosen, which commit stores as type 0. Only mode
    // 2 allows minimizing; leaving it clears the tick, so returning to mode 2 starts unticked.
    page.displayMode = index >= 0 && index <= 2 ? index : -1;
    page.minimizeEnabled = page.displayMode == 2;
    if (!page.minimizeEnabled)
        page.minimizeTicked = false;
}

void load(const ReminderClass& r, State& page)
{
    page.title = r.rs_Title;
    page.text = r.rs_Text;
    UpdateFunctions(r, page, true);
    selectDisplayMode(page, r.rs_Reminder_Type);
    // Has to follow selectDisplayMode, which sets minimizeEnabled for the mode just loaded.
    page.minimizeTicked = page.minimizeEnabled && r.rs_Minimize_Apps != 0;
}

void commit(const State& page, ReminderClass& r)
{
    r.rs_Title = page.title;
    r.rs_Text = page.text;
    r.rs_Reminder_Type = 0;
    if (page.displayMode == 1)
        r.rs_Reminder_Type = 1;
    if (page.displayMode == 2)
        r.rs_Reminder_Type = 2;
    r.rs_Minimize_Apps = page.minimizeTicked ? -1 : 0;
    for (int slot = 0; slot < kActionRows; ++slot) {
        FunctionSlot f = r.functionSlot(slot);
        const ActionRow& row = page.rows[size_t(slot)];
        f.Enabled = row.ticked ? -1 : 0;
        f.Title = row.caption;
        r.setFunctionSlot(slot, f);
    }
}

void FunctionCheck_Changed(ReminderClass& r, int box, bool ticked)
{
    if (box < 0 || box >= kActionRows)
        return;
    FunctionSlot f = r.functionSlot(box);
    f.Enabled = ticked ? -1 : 0;
    r.setFunctionSlot(box, f);
}

bool titleLostFocus(State& page)
{
    // Both comparisons are exact: the title is copied only over the unchanged placeholder, and the
    // default title is not copied.
    if (page.title != QLatin1String("Reminder") && page.text == QLatin1String("Insert text here")) {
        page.text = page.title;
        return true;
    }
    return false;
}

bool selectsPlaceholderOnClick(const QString& text)
{
    // Unlike titleLostFocus, this ignores the placeholder's case.
    return text.toLower() == QLatin1String("insert text here") || text.isEmpty() ||
           text == QLatin1String("...");
}

QString toBoxText(const QString& stored)
{
    QString shown = stored;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

QString fromBoxText(const QString& shown)
{
    QString stored = shown;
    // Existing pairs are reduced first; otherwise the next step would turn "\r\n" into "\r\r\n".
    stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return stored;
}

} // namespace MessagePage
