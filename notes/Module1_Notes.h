#pragma once

#include "notes/NoteRecord.h"
#include "notes/NotesModule.h"
#include "platform/DataFileWrite.h"
#include "platform/SafeFile.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class QIODevice;

namespace platform {
class BinaryReader;
}

// The notes file ("notes.dat" in the user folder, "examplenotes.dat" beside the program).
namespace Module1 {

// The user's notes file in the user folder.
inline constexpr char kNotesFileName[] = "notes.dat";
// What Save_Notes says when the file could not be written, before the reason.
inline constexpr char kSaveNotesError[] = "Error saving notes";

// A notes file larger than this is not read (ten thousand long notes take about a tenth of it).
inline constexpr qint64 kMostNotesFileBytes = qint64(256) << 20;

// Reads the notes file at `path`. 0 read; -1 it cannot be opened or read, is larger than
// kMostNotesFileBytes, its tag is not "NotesSaveFile" or it is damaged; -2 its version is not "001". Shows no
// message. On 0 the 18 names are the file's and, when it holds notes, Notes holds exactly those; a file with
// no notes leaves Notes as it was. On any other result both tables are left exactly as they were. A file that
// fails while another program changes it is read again once it has settled.
qint32 Load_Notes(const QString& FileName);
// What a read of a notes file gave: Load_Notes's result and, on 0, the names and the notes; what
// else it found.
struct NotesFileRead
{
    qint32 result = -1;
    NotesModule::NoteCategoryNames names;
    std::vector<NoteRecord> notes;
    platform::LoadFindings found;
};
// Load_Notes without touching the tables, so it may run on another thread (`notes` is empty for
// a file with no notes).
NotesFileRead readNotesFile(const QString& FileName);
// What follows the version: the 18 names, the last index and the records. Fills `names` and,
// when the file holds notes, `notes`. 0 read, -1 a read failed or a length or count does not fit
// in the bytes left.
qint32 Load_Notes_Data(platform::BinaryReader& FileNum, NotesModule::NoteCategoryNames& names,
                       std::vector<NoteRecord>& notes);
// The write of the notes as they are now to `FileName`, taken at the cost of a copy that shares
// their texts, to run on any thread (once): the notes in use are moved to the front of the copy
// (compactNotes) and written, the file replaced only when every byte was written, one that failed
// to load at start-up only once a copy of it has been kept. The notes themselves stay as they are.
// Shows nothing.
platform::DataFileWrite notesFileWrite(const QString& FileName);
// Writes the notes file (notesFileWrite, run here). Shows "Error saving notes" and the system's
// reason on failure, only with `tellFailure`. False when nothing was written.
bool Save_Notes(const QString& FileName, bool tellFailure = true);

// The start-up step for the notes: "notes.dat" in `userDataPath` (a message and the file kept
// aside as "notes.dat.unreadable" when it cannot be read), else "examplenotes.dat" in
// `programDir`, the resource folder (silently), else the
// built-in examples on tables of start-up size. After a good read of "notes.dat" the copy to
// "notes.bak" is made as `backup` says. A "notes.dat" larger than kMostNotesFileBytes is moved
// aside unread; one with bytes after its counted notes keeps them loaded, is kept aside whole,
// never becomes "notes.bak", and the message says so.
// With `read` "notes.dat" was read already (by readNotesFile).
void loadNotesAtStartUp(const QString& userDataPath, const QString& programDir,
                        platform::StartupBackup backup = platform::StartupBackup::Now,
                        NotesFileRead* read = nullptr);
// True when the last loadNotesAtStartUp read the user's "notes.dat" as it stands, whole.
bool notesLoadedAsStored();

// Moves the notes in use to the front of `notes` (each free slot takes the last note in use
// behind it) and returns their number minus 1.
qint32 compactNotes(std::vector<NoteRecord>& notes);
// Writes a whole notes file with `names` and records 0 to `lastIndex` of `notes` to `device`.
// False when a write failed.
bool writeNotesFile(QIODevice& device, const NotesModule::NoteCategoryNames& names,
                    const std::vector<NoteRecord>& notes, qint32 lastIndex);

} // namespace Module1
