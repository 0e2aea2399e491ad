// The notes editor's actions on the archive: adding, deleting and moving notes, adding, renaming
// and deleting categories, and its help page.
#include "notes/gui/frmNotesEditor.h"

#include "engine/TimeRoutines.h"
#include "notes/NotesEditing.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Services.h"
#include "widgets/ElidedText.h"
#include "widgets/wbButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <optional>

namespace {

// The ids of the category menu's items.
constexpr int kRename = 0;
constexpr int kDelete = 2;

// A category name as a menu item shows it: "&" is no shortcut mark, and a name "-" is no
// separator.
QString menuText(const QString& name)
{
    // Each "&" is doubled, so "R&D" becomes "R&&D" and the menu shows "R&D" with no letter
    // underlined.
    QString text = name;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text == QLatin1String("-") ? QStringLiteral("- ") : text;
}

// Marks the note as not in use and leaves the vector as long as it was, so the slot numbers held
// by the other rows stay right. A slot outside the vector, -1 included, is passed over.
void freeSlot(qint32 slot)
{
    if (slot >= 0 && size_t(slot) < NotesModule::readArchive().Notes.size())
        NotesModule::archive().Notes[size_t(slot)].InUse = 0;
}

} // namespace

// ---- Notes --------------------------------------------------------------------------------------

void frmNotesEditor::wbButton1_Click()
{
    if (SelectedCategory == -1) {
        platform::services().dialogs->msgBox(QStringLiteral("Please select a category"), platform::vbOKOnly);
        return;
    }
    // The open note is stored while SelectedNoteRow still fits the list; the calls below clear the
    // view and refresh the list.
    SaveNote(SelectedNoteRow);
    // The cast fits because -1 was turned away above; as a quint8 it would have become category
    // 255.
    const qint32 slot =
        NotesEditing::AddNewNote(NotesModule::archive().Notes, quint8(SelectedCategory),
                                 TimeRoutines::GetTodayDayNumber(), TimeRoutines::GetCurrentMinute());
    ClearNoteView();
    UpdateNotesList(SelectedCategory, 0, slot);
    UpdateCategoryCount(SelectedCategory);
}

void frmNotesEditor::Text2_GotFocus()
{
    // Only the untouched starting text is selected, so that the first key typed replaces it; with
    // one character more the comparison fails and nothing is selected.
    if (Text2->toPlainText() == QLatin1String(NotesEditing::NewNoteText))
        Text2->selectAll();
}

// Deletes the note of the row clicked, which need not be the open one; hence the open note is
// saved first. With an Index outside the rows nothing is freed, but the list and the count are
// still refreshed.
void frmNotesEditor::Label7_Click(int Index)
{
    SaveNote(SelectedNoteRow);
    if (Index >= 0 && Index < int(noteRows.size()))
        freeSlot(noteRows[size_t(Index)].slot);
    ClearNoteView();
    UpdateNotesList(SelectedCategory, -1, -1);
    UpdateCategoryCount(SelectedCategory);
}

// No SaveNote here, unlike the other actions on notes: the open note is the one that goes, so its
// typing goes with it.
void frmNotesEditor::wbButton2_Click()
{
    if (SelectedNoteRow == -1)
        return;
    freeSlot(noteRows[size_t(SelectedNoteRow)].slot);
    ClearNoteView();
    UpdateNotesList(SelectedCategory, -1, -1);
    UpdateCategoryCount(SelectedCategory);
}

void frmNotesEditor::wbButton3_Click()
{
    if (SelectedNoteRow == -1)
        return;
    SaveNote(SelectedNoteRow);
    // Every category, the note's own included.
    QList<platform::MenuItem> items;
    // Item ids are category indexes, and the walk stops at the first empty name: "Work", "Home",
    // "" gives ids 0 and 1. Names must therefore stand without gaps, or those after a gap would be
    // missing from the menu.
    for (int i = 0; i < NotesModule::NoteCategoryCount &&
                    !NotesModule::readArchive().NoteCategories[size_t(i)].isEmpty();
         ++i)
        items.append(platform::MenuItem{
            menuText(NotesModule::readArchive().NoteCategories[size_t(i)]), i, true, false, {}});
    const QPoint at = mapToGlobal(QPoint(wbButton3->x() + wbButton3->width(), wbButton3->y()));
    // The form may be destroyed while the menu is open; the pointer then reads null and no member
    // is touched. A negative id moves nothing.
    QPointer<frmNotesEditor> self(this);
    const int id = platform::services().menus->popup(items, at);
    if (self && id >= 0)
        Mnu_MoveToCategory_Click(id);
}

void frmNotesEditor::Mnu_MoveToCategory_Click(int Index)
{
    if (SelectedNoteRow == -1 || Index < 0 || Index >= NotesModule::NoteCategoryCount)
        return;
    SaveNote(SelectedNoteRow);
    const qint32 slot = noteRows[size_t(SelectedNoteRow)].slot;
    if (slot >= 0 && size_t(slot) < NotesModule::readArchive().Notes.size())
        NotesModule::archive().Notes[size_t(slot)].NoteCategory = quint8(Index);
    ClearNoteView();
    UpdateNotesList(SelectedCategory, -1, -1);
    // The target gained a note and the category on show lost one, so both counts are refreshed; a
    // move within the same category merely refreshes it twice.
    UpdateCategoryCount(Index);
    UpdateCategoryCount(SelectedCategory);
}

// ---- Categories ---------------------------------------------------------------------------------

void frmNotesEditor::wbButton5_Click()
{
    platform::Dialogs& dialogs = *platform::services().dialogs;
    if (NotesEditing::firstFreeCategory(NotesModule::readArchive().NoteCategories) < 0) {
        dialogs.msgBox(
            QStringLiteral("You can create a maximun of %1 categories.").arg(NotesModule::NoteCategoryCount),
            platform::vbOKOnly + platform::vbExclamation);
        return;
    }
    QPointer<frmNotesEditor> self(this);
    const QString answer =
        dialogs.inputBox(QStringLiteral("Insert the new category name:"), QStringLiteral("Add Category"),
                         QLatin1String(NotesEditing::NewCategoryName));
    const QString name = NotesEditing::addCategoryName(answer);
    if (!self || name.isEmpty())
        return;
    NotesEditing::addCategory(NotesModule::archive().NoteCategories, name);
    UpdateCategoryList();
    // The rebuild gave every name the normal look.
    if (SelectedCategory != -1)
        Label1_MouseMove(SelectedCategory);
}

void frmNotesEditor::categoryMenu(int Index)
{
    // Text3_Store writes under MenuCategory, so it must be -1 during the hide. With Index set
    // first, the old rename's text could end up as the name of the category just clicked.
    MenuCategory = -1;
    Text3->hide(); // a rename in progress ends without storing
    MenuCategory = Index;
    const QList<platform::MenuItem> items{
        platform::MenuItem{QStringLiteral("Rename"), kRename, true, false, {}},
        platform::MenuItem::separator(),
        platform::MenuItem{QStringLiteral("Delete"), kDelete, true, false, {}},
    };
    const std::optional<QPoint> at = platform::services().pointer->position();
    QPointer<frmNotesEditor> self(this);
    const int id = platform::services().menus->popup(items, at.value_or(mapToGlobal(QPoint(0, 0))));
    if (!self)
        return;
    if (id == kRename)
        Mnu_CatProperties_Rename_Click();
    else if (id == kDelete)
        Mnu_CatProperties_Delete_Click();
}

void frmNotesEditor::Mnu_CatProperties_Rename_Click()
{
    if (MenuCategory < 0 || MenuCategory >= int(categoryRows.size()))
        return;
    QLabel* name = categoryRows[size_t(MenuCategory)].Label1;
    Text3->setGeometry(38, name->y() - 2, 109, 19);
    // Taken from the archive, since the label may show a shortened name, which would then be
    // stored.
    Text3->setText(NotesModule::readArchive().NoteCategories[size_t(MenuCategory)]);
    Text3->show();
    Text3->raise();
    Text3->setFocus(Qt::OtherFocusReason);
}

void frmNotesEditor::Text3_Escape()
{
    // Before the hide: hiding the box takes its focus, and the loss of the focus stores.
    MenuCategory = -1;
    Text3->hide();
}

void frmNotesEditor::Text3_Store()
{
    if (Text3->isHidden())
        return;
    // The label is set from the archive only when renameCategory returns true, so it shows the
    // name as stored; otherwise it keeps the old one, and the box closes either way.
    if (MenuCategory != -1 &&
        NotesEditing::renameCategory(NotesModule::archive().NoteCategories, MenuCategory, Text3->text()) &&
        MenuCategory < int(categoryRows.size()))
        widgets::setElidedText(categoryRows[size_t(MenuCategory)].Label1,
                               NotesModule::readArchive().NoteCategories[size_t(MenuCategory)]);
    Text3->hide();
}

void frmNotesEditor::Mnu_CatProperties_Delete_Click()
{
    if (MenuCategory < 0 || MenuCategory >= NotesModule::NoteCategoryCount)
        return;
    // A copy, because the message box below lets other events run, and one of them may change
    // MenuCategory.
    const int index = MenuCategory;
    const bool hasNotes = index < int(categoryRows.size()) && !categoryRows[size_t(index)].Label6->isHidden();
    if (hasNotes) {
        QPointer<frmNotesEditor> self(this);
        const int answer = platform::services().dialogs->msgBox(
            QStringLiteral("All the notes inside this category will be deleted\r\nContinue ?"),
            platform::vbYesNo + platform::vbQuestion,
            NotesModule::readArchive().NoteCategories[size_t(index)]);
        if (!self || answer != platform::vbYes)
            return;
    }
    // The open note may belong to another category: its typing is kept.
    SaveNote(SelectedNoteRow);
    NotesEditing::DeleteCategory(NotesModule::archive().Notes, NotesModule::archive().NoteCategories, index);
    UpdateCategoryList();
    ClearNoteView();
    SelCategoryShape.visible = false;
    Picture1->update();
    UpdateNotesList(NotesEditing::NoCategory, 0, -1);
    // The selection is dropped whichever category was deleted, so that no index from before the
    // deletion is used again.
    SelectedCategory = -1;
    SelectedNoteRow = -1;
}

void frmNotesEditor::wbButton14_Click()
{
    m_host.showHelpPage(QLatin1String(HelpPage));
}
