#pragma once

#include "notes/NoteRecord.h"
#include "notes/NotesModule.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The rules of the notes editor over the notes tables: list order, paging, storing an edited
// note and the note and category operations. The window (notes/gui/frmNotesEditor) only shows
// what these give.
namespace NotesEditing {

// What a new note holds until the user types.
inline constexpr auto NewNoteTitle = "New Note";
inline constexpr auto NewNoteText = "Additional text (Click to change)";
// The name of a category added with a blank name.
inline constexpr auto NewCategoryName = "New Category";
// A category no note can have: lists nothing.
inline constexpr int NoCategory = -10;

// The list panel's inner height and the rows that fit in it: a row r is shown while
// (r + 1) * 19 + 21 is not above the height.
inline constexpr int ListPanelHeight = 377;
int rowsThatFit(int panelHeight = ListPanelHeight);

// The slots of the notes in use of `category`, newest first (by CreatedDay). Notes of the same
// day come in the order of the editor's selection sort: slots A, B, C of one day give B, C, A.
std::vector<qint32> sortedSlots(const std::vector<NoteRecord>& notes, int category);
// The indexes into `days` (the CreatedDay of each note, in slot order) in list order: newest
// first, equal days in the order of the editor's selection sort. Runs in O(k log k).
std::vector<qint32> selectionOrder(const std::vector<qint32>& days);

// One page of a sorted list of `count` notes.
struct NotePage
{
    int firstRow = 0; // list position of the first row shown
    int rows = 0;     // rows filled
    bool scrollEnabled = false;
    int scrollMax = 0; // meaningful while scrollEnabled
};
// The page that starts at `firstRow`. A first row past the last full page (the notes of the last
// page were deleted or moved away) moves back to it, so a category with notes never shows an
// empty page.
NotePage notePage(int count, int firstRow, int rowsPerPage = rowsThatFit());

// Notes in use in `category`.
int noteCount(const std::vector<NoteRecord>& notes, int category);

// Stores an edit of note `n`: when `title` or `text` differ from the note's (exactly), stamps
// the note with `day` and `minute` and stores both; an unchanged note keeps its stamp. True when
// it stored.
bool SaveNote(NoteRecord& n, const QString& title, const QString& text, qint32 day, qint32 minute);

// A new note in `category` created on `day` at `minute`, in the first free slot; with none free
// the table grows by 50 slots first. Returns the slot.
qint32 AddNewNote(std::vector<NoteRecord>& notes, quint8 category, qint32 day, qint32 minute);

// The index of the first empty category name, -1 when all 18 are in use.
int firstFreeCategory(const NotesModule::NoteCategoryNames& names);
// The categories in use (the names before the first empty one).
int categoryCount(const NotesModule::NoteCategoryNames& names);
// The name an add-category answer gives: nothing for an empty answer (also Cancel), else the
// answer without its leading and trailing spaces, or NewCategoryName when only spaces were typed.
QString addCategoryName(const QString& answer);
// Stores `name` at the first empty index; returns it, or -1 when the list is full.
int addCategory(NotesModule::NoteCategoryNames& names, const QString& name);
// Renames category `index` to `text` exactly as typed, unless it is blank (only spaces) or
// the index names no category. True when it stored.
bool renameCategory(NotesModule::NoteCategoryNames& names, int index, const QString& text);
// Deletes category `index`: its notes are freed, the notes of the later categories move down by
// one and the names close the gap.
void DeleteCategory(std::vector<NoteRecord>& notes, NotesModule::NoteCategoryNames& names, int index);

// Note texts keep CR LF line breaks; a text box holds plain "\n" lines.
QString toBoxText(const QString& stored);
QString fromBoxText(const QString& boxText);

} // namespace NotesEditing
