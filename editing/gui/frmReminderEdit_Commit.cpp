// Loading a reminder into the pages of the reminder editor and committing the pages back.
//
// The commit writes every page into a scratch copy of the selected reminder and checks it; only
// when every check passed does the copy replace the reminder in the table, so a refused commit
// leaves the reminder exactly as it was.

#include "editing/EditorHost.h"
#include "editing/ReminderCommit.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "platform/Services.h"

namespace {

// Counts a commit under way for as long as it runs.
class CommitDepth
{
public:
    explicit CommitDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~CommitDepth() { --m_depth; }
    CommitDepth(const CommitDepth&) = delete;
    CommitDepth& operator=(const CommitDepth&) = delete;

private:
    int& m_depth;
};

} // namespace

void frmReminderEdit::ResetEditorFields()
{
    ClearDateChecks();
    ClearHourChecks();
    ClearMessageChecks();
    ClearSoundChecks();
    ResetMessagePage();
    ResetSoundPage();
}

void frmReminderEdit::LoadReminder_IntoForm(qint32 Row)
{
    const qint32 slot = State.slotOfRow(Row);
    if (slot < 0 || slot >= static_cast<qint32>(RemindersModule::ReminderTable.size()))
        return;
    const auto reminder = RemindersModule::ReminderTable[static_cast<size_t>(slot)].Reminder;
    if (!reminder)
        return;
    State.setWork(slot);
    State.Loaded = *reminder;
    ResetEditorFields();
    State.LoadingReminder = true;
    LoadDateSetupPage(*reminder);
    if (reminder->rs_ReMonths != 0)
        platform::services().dialogs->msgBox(ReminderCommit::everyXMonthsWarning(), platform::vbExclamation);
    UpdateHourSetupView(*reminder);
    LoadMessagePage(*reminder);
    LoadSoundPage(*reminder);
    LoadMiscPage(*reminder);
    State.LoadingReminder = false;
    State.CategoryComboLock = false;
    UpdateNextRunView();
}

qint32 frmReminderEdit::SaveReminder_FromForm(bool KeepCategory, bool ShowMessages)
{
    // What the table got from elsewhere is shown first, so that the pages write none of what
    // they showed before it.
    ShowTableChanges();
    State.CategoryChanged = false;
    if (State.SelectedRow == -1)
        return -1;
    const auto reminder = State.SelectedReminder();
    if (!reminder)
        return -1;
    const CommitDepth depth(m_commitDepth);
    UpdateNextRunView();
    State.Scratch = *reminder;
    if (!SaveDateSetup(State.Scratch, ShowMessages))
        return -1;
    if (!SaveHourSetup(State.Scratch, ShowMessages))
        return -1;
    SaveMessagePage(State.Scratch);
    SaveSoundPage(State.Scratch);
    if (!SaveMiscPage(State.Scratch, KeepCategory, ShowMessages))
        return -1;
    // Every check passed: the fields the pages own go into the reminder of the table; its
    // enabled state, ids and the engine's state for today stay as they are.
    RemindersModule::commitReminder(State.SelectedSlot(), [this, KeepCategory](ReminderClass& r) {
        ReminderCommit::copyPageOwnedFields(State.Scratch, r, KeepCategory);
    });
    if (const auto committed = State.SelectedReminder())
        State.Loaded = *committed;
    return 0;
}

bool frmReminderEdit::savePage(ReminderCommit::Page page, ReminderClass& reminder)
{
    switch (page) {
    case ReminderCommit::Page::DateSetup:
        return SaveDateSetup(reminder, false);
    case ReminderCommit::Page::HoursSetup:
        return SaveHourSetup(reminder, false);
    case ReminderCommit::Page::Message:
        SaveMessagePage(reminder);
        return true;
    case ReminderCommit::Page::Sound:
        SaveSoundPage(reminder);
        return true;
    case ReminderCommit::Page::Misc: {
        const bool categoryChanged = State.CategoryChanged;
        const bool saved = SaveMiscPage(reminder, false, false);
        State.CategoryChanged = categoryChanged;
        return saved;
    }
    }
    return false;
}

void frmReminderEdit::loadPage(ReminderCommit::Page page, const ReminderClass& reminder)
{
    State.LoadingReminder = true;
    switch (page) {
    case ReminderCommit::Page::DateSetup:
        ClearDateChecks();
        LoadDateSetupPage(reminder);
        break;
    case ReminderCommit::Page::HoursSetup:
        ClearHourChecks();
        UpdateHourSetupView(reminder);
        break;
    case ReminderCommit::Page::Message:
        ClearMessageChecks();
        ResetMessagePage();
        LoadMessagePage(reminder);
        break;
    case ReminderCommit::Page::Sound:
        ClearSoundChecks();
        ResetSoundPage();
        LoadSoundPage(reminder);
        break;
    case ReminderCommit::Page::Misc:
        LoadMiscPage(reminder);
        State.CategoryComboLock = false;
        break;
    }
    State.LoadingReminder = false;
}

void frmReminderEdit::LoadPagesChangedInTable()
{
    if (State.SelectedRow == -1 || State.LoadingReminder || m_commitDepth > 0)
        return;
    const auto reminder = State.SelectedReminder();
    if (!reminder || State.workSlot() != State.SelectedSlot())
        return;
    const ReminderClass& table = *reminder;
    const QByteArray loaded = ReminderRecord::recordBytes(State.Loaded);
    // What the pages are compared with from now on: the table, except where a page keeps typing.
    ReminderClass next = table;
    bool reloaded = false;
    for (const ReminderCommit::Page page : ReminderCommit::kPages) {
        ReminderClass inTable = State.Loaded;
        ReminderCommit::copyPageFields(page, table, inTable);
        const QByteArray tableBytes = ReminderRecord::recordBytes(inTable);
        if (tableBytes == loaded)
            continue;
        ReminderClass shown = State.Loaded;
        const bool read = savePage(page, shown);
        const QByteArray shownBytes = ReminderRecord::recordBytes(shown);
        // The page shows what the table holds (the editor wrote it there itself).
        if (read && shownBytes == tableBytes)
            continue;
        // Typing, or a value its check refuses: the page keeps it, compared with what it was
        // loaded from.
        if (!read || shownBytes != loaded) {
            ReminderCommit::copyPageFields(page, State.Loaded, next);
            continue;
        }
        loadPage(page, table);
        reloaded = true;
    }
    State.Loaded = next;
    if (reloaded)
        UpdateNextRunView();
}

void frmReminderEdit::CommitOnExit()
{
    if (frmReminderEdit* editor = instance())
        editor->SaveReminder_FromForm(false, false);
}

void frmReminderEdit::wbButton10_Click()
{
    if (State.SelectedRow == -1)
        return;
    if (SaveReminder_FromForm(true) == -1)
        return;
    const qint32 slot = State.SelectedSlot();
    if (slot >= 0 && m_host)
        m_host->ShowReminder(slot);
}
