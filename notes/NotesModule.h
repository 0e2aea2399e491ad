#pragma once

#include "notes/NoteRecord.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// The notes archive in memory.
namespace NotesModule {

constexpr int NoteCategoryCount = 18;
using NoteCategoryNames = std::array<QString, NoteCategoryCount>;

// The notes, in no particular order; 51 free slots at start-up.
extern std::vector<NoteRecord> Notes;
// The category names; those in use are contiguous from 0 and the first empty name ends them.
extern NoteCategoryNames NoteCategories;
// The category selected when the notes editor last closed (-1 none); never saved.
extern qint16 LastNoteCategory;

// Writes the built-in example categories 0 and 1 and notes 0 to 2; everything else stays. Needs
// the start-up sizes (at least three note slots).
void Load_ExampleNotes();

// Program start: 51 free note slots, 18 empty names, LastNoteCategory 0. Also the reset for tests.
void resetNotesGlobals();

} // namespace NotesModule
