#pragma once

#include "links/LinkRecord.h"
#include "links/UndoClass.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <memory>
#include <vector>

// What the links editor's property panel shows. Line breaks in the two multi-line boxes are
// "\n" here; the list keeps the "\r\n" of the links file.
struct LinksPanel
{
    QString title;
    QString path;
    QString description;
    bool titleLocked = true;
    bool pathLocked = true;
    bool descriptionLocked = true;
    // The ticked start-size box: 0 "Normal", 1 "Minimized", 2 "Maximized", -1 none.
    int tick = -1;
    bool boxesDisabled = true;
    // "Move to previous category" and "Move to next category".
    bool categoryButtonsShown = false;

    bool operator==(const LinksPanel&) const = default;
};

// The links editor without its window: the selection, the modified flag, the panel's contents,
// the undo stack and the backup, and every operation of the editor on Module1::Global_LinkArray,
// which it edits in place. It outlives the window, so undo reaches into earlier openings of the
// editor. Questions and messages go through the Dialogs service.
class LinksEditorModel
{
public:
    static constexpr int UndoCapacity = 51;
    // Spare entries behind a list put back by an undo, and the size after undoing to an empty list.
    static constexpr int UndoSpareEntries = 10;
    static constexpr int EmptyUndoSize = 31;
    static constexpr auto CategoryDescription = "---- Category ----";

    // The selected entry, -1 for none; row i of the outline shows entry i.
    qint32 SelectedIndex = -1;
    // The list or the panel changed since the last backup.
    bool ListModified = false;
    LinksPanel Panel;

    // Undo stack and backup.
    void SaveUndo();
    void DiscardLastUndo();
    void BackupList();
    void RestoreBackup();
    // Takes the list as saved: a new backup, and the link tree built anew from it.
    void SaveList();
    qint32 UndoCount() const { return static_cast<qint32>(m_undoStack.size()); }
    // Snapshot `slot`, 0 the oldest.
    const UndoClass& undoSlot(int slot) const { return *m_undoStack[static_cast<size_t>(slot)]; }
    const LinkArray& BackupLinks() const { return m_backup; }

    // The panel.
    void SelectItem(qint32 index);
    void ClearProperties();
    // Writes pending panel edits into the selected entry.
    void CommitProperties();
    // The apply step: the panel into the selected entry, with a snapshot.
    void Set();
    // A press on a start-size box, disabled ones included.
    void startSizePressed() { ListModified = true; }

    // Opening and closing the window. Close asks "Save new list ?" when the list changed; the
    // list is the saved or the backed-up one afterwards and the backup is let go, unless the
    // question went unanswered (the program's exit ended it): then the list stays as it is and
    // the window stays open, the backup kept.
    enum class CloseOutcome {
        Saved,
        NotSaved,
        Unanswered,
    };
    void Open();
    CloseOutcome Close();

    // The buttons and the drop.
    void AddLink(const QString& path);
    void addCategory();
    // Move up (0) or down (other values).
    void moveUpDown(int direction);
    // Move to the previous (outward) or next (inward) category level.
    void moveLevel(bool inward);
    void Delete();
    // A drop of `urls`: exactly one local file or folder is offered as a link. True when added.
    bool drop(const QList<QUrl>& urls);
    void UndoLastAction();
    // The Save button: the pending panel edit, then SaveList.
    void Save();

    // The selection when it names an entry of the list, else -1.
    qint32 validSelection() const;

private:
    void fillPanelForLink(const LinkRecord& e);
    // Takes the newest snapshot off the undo stack, the one below it made whole again.
    std::unique_ptr<UndoClass> takeNewestUndo();
    quint8 startSizeFor(const LinkRecord& e) const;

    std::vector<std::unique_ptr<UndoClass>> m_undoStack;
    LinkArray m_backup;
    // Between Open (or a save) and Close; without it there is nothing to put back.
    bool m_backupHeld = false;
    // The tick the panel was filled with; the entry's start size is written only when the
    // boxes differ from it (or after Add Link), so a value from a foreign file is kept.
    int m_shownTick = -1;
    bool m_tickFromBoxes = false;
};

// The editor's one model, alive for the program's run.
LinksEditorModel& linksEditor();
// For tests: a fresh model.
void resetLinksEditor();

// A multi-line text as a box shows it ("\r\n" and "\r" become "\n") and as the list stores it.
QString panelText(const QString& stored);
QString storedText(const QString& shown);
