#include "notes/NotesModule.h"

#include "platform/AfterFirstPicture.h"

namespace NotesModule {

qint16 LastNoteCategory = 0;

namespace {

// The notes and their category names, reached through archive() and readArchive(), and the count
// of archive()'s hand-outs for a change.
NotesArchive s_archive;
platform::ChangeCount s_archiveChanges;

NoteRecord exampleNote(const QString& title, const QString& text, quint8 category, qint32 createdDay)
{
    NoteRecord n;
    n.InUse = -1;
    n.NoteTitle = title;
    n.NoteText = text;
    n.NoteCategory = category;
    n.CreatedDay = createdDay;
    return n;
}

} // namespace

NotesArchive& archive()
{
    platform::AfterFirstPicture::take(kNotesFileWaiting);
    s_archiveChanges.move();
    return s_archive;
}

const NotesArchive& readArchive()
{
    platform::AfterFirstPicture::take(kNotesFileWaiting);
    return s_archive;
}

const platform::ChangeCount& archiveChanges()
{
    return s_archiveChanges;
}

void Load_ExampleNotes()
{
    NotesArchive& changed = archive();
    std::vector<NoteRecord>& Notes = changed.Notes;
    NoteCategoryNames& NoteCategories = changed.NoteCategories;
    // A caller that broke the precondition gets room rather than a crash.
    if (Notes.size() < 3)
        Notes.resize(3);
    NoteCategories[0] = QStringLiteral("Work Stuff");
    NoteCategories[1] = QStringLiteral("Another Category");
    Notes[0] = exampleNote(QStringLiteral("Example note 1"),
                           QStringLiteral("It's not necesary to write text here"), 0, 0);
    Notes[1] = exampleNote(QStringLiteral("Example note 2"), QStringLiteral("Note text"), 0, 1000);
    Notes[2] = exampleNote(QStringLiteral("Example note 3"), QString(), 1, 1000);
}

void resetNotesGlobals()
{
    s_archive = NotesArchive{};
    LastNoteCategory = 0;
}

} // namespace NotesModule
