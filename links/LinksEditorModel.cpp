/*
 * Carries out the editor's actions on the global link array, with the panel as a working copy of
 * the selected entry. Adding and moving first commit the panel, then take a snapshot, edit the
 * array in place and set the new selection. Undo takes the newest snapshot off the stack and
 * rebuilds the array from it. Opening and saving make a backup, which closing puts back when the
 * user declines to save changes.
 */
#include "links/LinksEditorModel.h"

#include "links/LinkListOps.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksTree.h"
#include "platform/Services.h"

#include <algorithm>

using Module1::Global_LinkArray;

namespace {

// The holder is a function-local static, so the model is created on first use and can be destroyed
// and made anew by resetting the pointer.
std::unique_ptr<LinksEditorModel>& modelHolder()
{
    static std::unique_ptr<LinksEditorModel> model;
    return model;
}

// The index is not checked here. The pointer leads into the vector and dangles once an insert or
// an undo resizes it, so fetch it again after such a call.
LinkRecord* entryAt(qint32 index)
{
    return &Global_LinkArray()[static_cast<size_t>(index)];
}

} // namespace

LinksEditorModel& linksEditor()
{
    auto& m = modelHolder();
    if (!m)
        m = std::make_unique<LinksEditorModel>();
    return *m;
}

void resetLinksEditor()
{
    modelHolder().reset();
}

QString panelText(const QString& stored)
{
    QString s = stored;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Lone carriage returns must come second: done first, this would turn each "\r\n" into two
    // line breaks.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString storedText(const QString& shown)
{
    // Normalising first keeps a "\r\n" already in the text from becoming "\r\r\n".
    QString s = panelText(shown);
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

qint32 LinksEditorModel::validSelection() const
{
    // SelectedIndex is a plain public field and may lie past the end marker, so the edits ask here
    // before they use it as an index.
    return (SelectedIndex >= 0 && SelectedIndex < LinkListOps::endOf(Global_LinkArray())) ? SelectedIndex
                                                                                          : -1;
}

// ---- Undo stack and backup ----

void LinksEditorModel::SaveUndo()
{
    // A full stack drops its oldest snapshot. That is the one end where removal is free, because a
    // snapshot depends on the one above it and none depends on the oldest.
    if (m_undoStack.size() >= static_cast<size_t>(UndoCapacity))
        m_undoStack.erase(m_undoStack.begin());
    auto snapshot = std::make_unique<UndoClass>();
    const int n = LinkListOps::endOf(Global_LinkArray());
    if (n == 0) {
        snapshot->IsEmpty = true;
        snapshot->PropertiesWorkI = -1;
    } else {
        // The snapshot takes the upper bound, not the count: 5 entries give 4. UndoLastAction adds
        // the 1 back.
        snapshot->SetArraySize(n - 1);
        for (int i = 0; i < n; ++i) {
            const LinkRecord& e = Global_LinkArray()[static_cast<size_t>(i)];
            snapshot->SetLinkData(e.URL, e.LinkName, e.Description, e.LastVisited, e.StartSize);
        }
        snapshot->PropertiesWorkI = SelectedIndex;
    }
    // Below the newest snapshot each one keeps only what differs from the one above it.
    if (!m_undoStack.empty())
        m_undoStack.back()->keepChangesFrom(*snapshot);
    m_undoStack.push_back(std::move(snapshot));
}

// The stack must not be empty. The snapshot below holds just its differences from the newest, so
// it is made whole while the newest is still unchanged; otherwise the next undo would restore an
// incomplete list.
std::unique_ptr<UndoClass> LinksEditorModel::takeNewestUndo()
{
    std::unique_ptr<UndoClass> newest = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    if (!m_undoStack.empty())
        m_undoStack.back()->restoreFrom(*newest);
    return newest;
}

void LinksEditorModel::DiscardLastUndo()
{
    // Goes through takeNewestUndo, as a bare pop would leave the new top without the entries it
    // shares with the removed one.
    if (!m_undoStack.empty())
        takeNewestUndo();
}

void LinksEditorModel::BackupList()
{
    m_backup = Global_LinkArray();
    m_backupHeld = true;
    ListModified = false;
}

void LinksEditorModel::RestoreBackup()
{
    // After a save ListModified is false, so the restore in Close leaves the saved list alone.
    if (!ListModified || !m_backupHeld)
        return;
    Global_LinkArray() = m_backup;
}

void LinksEditorModel::SaveList()
{
    // The backup comes first and clears ListModified; from here on the current list is the state
    // that closing falls back to.
    BackupList();
    Module1::noteLinkListSaved();
    Module1::Build_LinksTree();
}

// ---- The panel ----

void LinksEditorModel::fillPanelForLink(const LinkRecord& e)
{
    Panel.title = e.LinkName;
    // The first character is the depth digit and is hidden from the user: "2C:\\docs" shows as
    // "C:\\docs". Writing back must put it in front again.
    Panel.path = panelText(e.URL.mid(1));
    Panel.description = panelText(e.Description);
    Panel.titleLocked = Panel.pathLocked = Panel.descriptionLocked = false;
    Panel.categoryButtonsShown = false;
}

void LinksEditorModel::SelectItem(qint32 index)
{
    if (index < 0 || index >= LinkListOps::endOf(Global_LinkArray())) {
        SelectedIndex = -1;
        ClearProperties();
        return;
    }
    const LinkRecord& e = *entryAt(index);
    if (!LinkListOps::isHeader(e)) {
        fillPanelForLink(e);
        Panel.boxesDisabled = false;
        // A start size other than the three boxes' (only from a foreign file) ticks none.
        Panel.tick = e.StartSize <= 2 ? e.StartSize : -1;
    } else {
        Panel.title = e.LinkName;
        Panel.titleLocked = false;
        Panel.path.clear();
        Panel.pathLocked = true;
        Panel.description = QString::fromLatin1(CategoryDescription);
        Panel.descriptionLocked = true;
        Panel.tick = -1;
        Panel.boxesDisabled = true;
        Panel.categoryButtonsShown = true;
    }
    // Remembers the tick as filled in, so that startSizeFor can tell a user's choice from an
    // untouched panel.
    m_shownTick = Panel.tick;
    m_tickFromBoxes = false;
    SelectedIndex = index;
}

void LinksEditorModel::ClearProperties()
{
    // The category buttons keep their visibility through a clear; the rest of the panel returns to
    // its locked, empty defaults.
    const bool buttons = Panel.categoryButtonsShown;
    Panel = LinksPanel{};
    Panel.categoryButtonsShown = buttons;
    m_shownTick = -1;
    m_tickFromBoxes = false;
}

// An untouched tick returns the stored value, so a start size of 7, shown as -1, stays 7. Once the
// tick differs or the boxes rule after Add Link, the tick is written, with -1 becoming 0.
quint8 LinksEditorModel::startSizeFor(const LinkRecord& e) const
{
    if (Panel.tick == m_shownTick && !m_tickFromBoxes)
        return e.StartSize;
    return static_cast<quint8>(std::max(Panel.tick, 0));
}

void LinksEditorModel::CommitProperties()
{
    const qint32 sel = validSelection();
    if (sel < 0)
        return;
    LinkRecord& e = *entryAt(sel);
    // A changed title is enough for Set, for headers and links alike. The path and description of
    // a header are locked display text and must not reach the list.
    if (Panel.title != e.LinkName) {
        Set();
        return;
    }
    if (LinkListOps::isHeader(e))
        return;
    // An unchanged multi-line text compares equal however its line breaks are stored.
    const QString url = e.URL.left(1) + Panel.path;
    if (panelText(e.URL) != url || panelText(e.Description) != Panel.description) {
        Set();
        return;
    }
    // A start size that changed alone is written without a snapshot, so it forms no undo step of
    // its own.
    e.StartSize = startSizeFor(e);
}

void LinksEditorModel::Set()
{
    const qint32 sel = validSelection();
    if (sel < 0)
        return;
    // The snapshot must precede the first write, because the entry is edited in place.
    SaveUndo();
    ListModified = true;
    LinkRecord& e = *entryAt(sel);
    e.LinkName = Panel.title;
    if (!LinkListOps::isHeader(e)) {
        const QString url = e.URL.left(1) + Panel.path;
        // Text that differs just in its line breaks keeps its stored form. Changed text is written
        // with "\r\n" behind the entry's old depth digit.
        if (panelText(e.URL) != url)
            e.URL = e.URL.left(1) + storedText(Panel.path);
        if (panelText(e.Description) != Panel.description)
            e.Description = storedText(Panel.description);
        e.StartSize = startSizeFor(e);
    }
}

// ---- Opening and closing ----

void LinksEditorModel::Open()
{
    BackupList();
    SelectedIndex = -1;
    ClearProperties();
}

LinksEditorModel::CloseOutcome LinksEditorModel::Close()
{
    // Commits before ListModified is tested, since a pending panel edit may be the one change that
    // sets it.
    CommitProperties();
    CloseOutcome outcome = CloseOutcome::NotSaved;
    if (ListModified) {
        const int answer = platform::services().dialogs->msgBox(QStringLiteral("Save new list ?"),
                                                                platform::vbQuestion + platform::vbYesNo);
        if (answer == platform::kNoAnswer)
            return CloseOutcome::Unanswered;
        if (answer == platform::vbYes) {
            SaveList();
            outcome = CloseOutcome::Saved;
        }
    }
    // Does nothing after "Yes"; after "No" it replaces the edited list with the backup.
    RestoreBackup();
    // The list is the saved or the put-back one, and the next opening takes a backup of its own:
    // the copy of every entry (400 KB at 5,011 links) is not kept while the window is closed.
    LinkArray().swap(m_backup);
    m_backupHeld = false;
    ListModified = false;
    return outcome;
}

// ---- The edit operations ----

void LinksEditorModel::AddLink(const QString& path)
{
    // The pending edit belongs to the old selection and must be written before SelectedIndex moves
    // to the new entry. If the commit takes a snapshot, undoing the add leaves that edit in place.
    CommitProperties();
    SaveUndo();
    ListModified = true;
    const qint32 index = LinkListOps::insertLink(Global_LinkArray(), validSelection(), path);
    SelectedIndex = index;
    fillPanelForLink(*entryAt(index));
    // The start-size boxes stay as they are; the next commit takes the new link's start size
    // from them.
    m_tickFromBoxes = true;
}

void LinksEditorModel::addCategory()
{
    CommitProperties();
    SaveUndo();
    ListModified = true;
    // The new header can land well behind the selection, at the next header or the end marker, so
    // the returned index is used and not the selection plus 1.
    const qint32 index = LinkListOps::insertCategory(Global_LinkArray(), validSelection());
    if (index < 0) {
        platform::services().dialogs->msgBox(QStringLiteral("Only 8 sub Categories are supported"),
                                             platform::vbOKOnly);
        return;
    }
    SelectedIndex = index;
    Panel.title = QStringLiteral("New Category");
    Panel.titleLocked = false;
    Panel.path.clear();
    Panel.pathLocked = true;
    Panel.description = QString::fromLatin1(CategoryDescription);
    Panel.descriptionLocked = true;
    Panel.categoryButtonsShown = true;
    m_tickFromBoxes = false;
    // The ticks are left as they were and taken as the shown state, so a commit sees no change in
    // them.
    m_shownTick = Panel.tick;
}

void LinksEditorModel::moveUpDown(int direction)
{
    if (validSelection() < 0)
        return;
    CommitProperties();
    SaveUndo();
    // The move works in place, so the snapshot has to exist before it is known whether anything
    // moves. A move that does nothing takes it off again, leaving no empty undo step.
    const int r = LinkListOps::MoveLink(Global_LinkArray(), SelectedIndex, direction);
    if (r == LinkListOps::NothingMoved) {
        DiscardLastUndo();
        return;
    }
    SelectedIndex = r;
    ListModified = true;
}

void LinksEditorModel::moveLevel(bool inward)
{
    if (validSelection() < 0)
        return;
    CommitProperties();
    SaveUndo();
    // Both calls return the block's new index, or the old one when it stayed, so the selection
    // follows the category.
    SelectedIndex = inward ? LinkListOps::MoveCategoryIn(Global_LinkArray(), SelectedIndex)
                           : LinkListOps::MoveCategoryOut(Global_LinkArray(), SelectedIndex);
    ListModified = true;
}

void LinksEditorModel::Delete()
{
    // The panel is not committed: pending edits of a deleted entry vanish with ClearProperties.
    const qint32 sel = validSelection();
    if (sel < 0)
        return;
    if (!LinkListOps::isHeader(*entryAt(sel))) {
        SaveUndo();
        LinkListOps::DeleteLink(Global_LinkArray(), sel);
    } else {
        const QString prompt = QStringLiteral("Are you sure you want to delete the category:\n") +
                               entryAt(sel)->LinkName + QStringLiteral(" ?");
        const int answer = platform::services().dialogs->msgBox(
            prompt, platform::vbQuestion + platform::vbYesNo, QStringLiteral("Confirm"));
        // No answer (the program's exit ended the question) changes nothing, not even the undo
        // steps; "No" still leaves its snapshot.
        if (answer == platform::kNoAnswer)
            return;
        SaveUndo();
        if (answer != platform::vbYes)
            return;
        LinkListOps::DeleteCategoryBlock(Global_LinkArray(), sel);
    }
    ListModified = true;
    ClearProperties();
    SelectedIndex = -1;
}

bool LinksEditorModel::drop(const QList<QUrl>& urls)
{
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return false;
    const QString path = urls.front().toLocalFile();
    if (path.isEmpty())
        return false;
    const int answer = platform::services().dialogs->msgBox(QStringLiteral("Add link to file ?\n") + path,
                                                            platform::vbQuestion + platform::vbYesNo);
    // An unanswered question counts as "No" here, as just an explicit "Yes" adds the link.
    if (answer != platform::vbYes)
        return false;
    AddLink(path);
    return true;
}

void LinksEditorModel::UndoLastAction()
{
    if (m_undoStack.empty())
        return;
    const std::unique_ptr<UndoClass> s = takeNewestUndo();
    if (s->IsEmpty) {
        Global_LinkArray().assign(EmptyUndoSize, LinkRecord{});
    } else {
        const qint32 m = s->Get_LinksArray_Size();
        // An upper bound of 4 gives 15 slots: 5 entries and 10 empty ones, the first of which
        // serves as the end marker.
        Global_LinkArray().assign(static_cast<size_t>(m + 1 + UndoSpareEntries), LinkRecord{});
        for (qint32 i = 0; i <= m; ++i) {
            LinkRecord& e = *entryAt(i);
            // The calls carry no index, so the entries are read back in the order SaveUndo wrote
            // them.
            s->GetLinkData(e.URL, e.LinkName, e.Description, e.LastVisited, e.StartSize);
        }
    }
    ListModified = true;
    // The selection is checked against the rebuilt list, so a snapshot taken with nothing selected
    // clears the panel.
    if (s->PropertiesWorkI < 0 || s->PropertiesWorkI >= LinkListOps::endOf(Global_LinkArray())) {
        SelectedIndex = -1;
        ClearProperties();
    } else {
        SelectItem(s->PropertiesWorkI);
    }
}

void LinksEditorModel::Save()
{
    // Without this commit, text still in the panel would be missing from the new backup and the
    // tree.
    CommitProperties();
    SaveList();
}
