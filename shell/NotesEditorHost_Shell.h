#pragma once

// The notes editor as the toolbar, its menus and the exit reach it.
namespace NotesEditorShell {

// Opens the notes editor (the toolbar's notes button, "View Notes", the link command), after
// taking the notes file the start-up left waiting.
void showNotesEditor();
// Stores the note open in the editor, when one is; the exit runs this before the notes file is
// written.
void storeOpenNote();

} // namespace NotesEditorShell
