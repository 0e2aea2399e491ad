#pragma once

#include "notes/NoteRecord.h"
#include "platform/ChangeCount.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <string_view>
#include <vector>

// The notes archive in memory.
namespace NotesModule {

constexpr int NoteCategoryCount = 18;
using NoteCategoryNames = std::array<QString, NoteCategoryCount>;

// What the notes file holds.
struct NotesArchive
{
    // The notes, in no particular order; 51 free slots at start-up.
    std::vector<NoteRecord> Notes = std::vector<NoteRecord>(51);
    // The category names; those in use are contiguous from 0 and the first empty name ends them.
    NoteCategoryNames NoteCategories;
};

// The name the read of a notes file left for after the first picture waits under
// (platform::AfterFirstPicture).
inline constexpr std::string_view kNotesFileWaiting = "notes file";
// The notes and their names for a change: whatever changes them comes here, and moves
// archiveChanges. A notes file the start-up left waiting is read first.
NotesArchive& archive();
// The notes and their names to look at (a paint, a list, a count, a save): moves nothing. A notes
// file the start-up left waiting is read first.
const NotesArchive& readArchive();
// How many times archive() handed the notes out for a change; whoever writes the notes file
// compares it with the count it wrote last.
const platform::ChangeCount& archiveChanges();
// The category selected when the notes editor last closed (-1 none); never saved.
extern qint16 LastNoteCategory;

// Writes the built-in example categories 0 and 1 and notes 0 to 2; everything else stays. Needs
// the start-up sizes (at least three note slots).
void Load_ExampleNotes();

// Program start: 51 free note slots, 18 empty names, LastNoteCategory 0. Also the reset for tests.
void resetNotesGlobals();

} // namespace NotesModule
