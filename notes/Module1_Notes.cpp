#include "notes/Module1_Notes.h"

#include "platform/BinaryStream.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/WriteFailures.h"

#include <QFileInfo>
#include <QIODevice>

#include <memory>
#include <optional>

namespace Module1 {

namespace {

const QByteArray NotesTag = QByteArrayLiteral("NotesSaveFile");
const QByteArray NotesVersion = QByteArrayLiteral("001");
// InUse, two empty lengths, three day and minute numbers and the category.
constexpr qint64 MinNoteRecordSize = 2 + 2 + 2 + 4 + 4 + 4 + 1;

// The user's "notes.dat" while it failed to load.
platform::FailedLoadGuard s_failedLoad;

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

// The notes of examplenotes.dat beside the program or, when it is missing or cannot be read,
// the built-in ones.
void loadExampleNotes(const QString& programDir)
{
    const QString exampleFile = platform::joinPath(programDir, QStringLiteral("examplenotes.dat"));
    if (isFile(exampleFile) && Load_Notes(exampleFile) == 0)
        return;
    NotesModule::resetNotesGlobals();
    NotesModule::Load_ExampleNotes();
}

} // namespace

qint32 Load_Notes_Data(platform::BinaryReader& FileNum, NotesModule::NoteCategoryNames& names,
                       std::vector<NoteRecord>& notes)
{
    for (QString& name : names) {
        if (!FileNum.textU16(name))
            return -1;
    }
    qint32 lastIndex = 0;
    if (!FileNum.i32(lastIndex))
        return -1;
    if (lastIndex < 0)
        return 0;
    const qint64 count = qint64(lastIndex) + 1;
    if (!FileNum.canHold(count, MinNoteRecordSize))
        return -1;
    std::vector<NoteRecord> read(static_cast<size_t>(count));
    for (NoteRecord& n : read) {
        if (!FileNum.i16(n.InUse) || !FileNum.textU16(n.NoteTitle) || !FileNum.textU16(n.NoteText) ||
            !FileNum.i32(n.CreatedDay) || !FileNum.i32(n.ModifiedDay) || !FileNum.i32(n.ModifiedMinutes) ||
            !FileNum.u8(n.NoteCategory))
            return -1;
    }
    notes = std::move(read);
    return 0;
}

namespace {

NotesFileRead readNotesFrom(const QByteArray& data)
{
    platform::BinaryReader file(data);
    QByteArray tag;
    QByteArray version;
    if (!file.raw(NotesTag.size(), tag) || tag != NotesTag)
        return {};
    if (!file.raw(NotesVersion.size(), version))
        return {};
    if (version != NotesVersion)
        return {-2, {}, {}, {}};
    NotesModule::NoteCategoryNames names;
    std::vector<NoteRecord> notes;
    if (Load_Notes_Data(file, names, notes) != 0)
        return {};
    return {0, std::move(names), std::move(notes), {false, !file.atEnd()}};
}

} // namespace

NotesFileRead readNotesFile(const QString& FileName)
{
    NotesFileRead read;
    platform::loadSettled(FileName, kMostNotesFileBytes, [&](const platform::DataFileBytes& bytes) {
        read = bytes.bytes ? readNotesFrom(*bytes.bytes) : NotesFileRead{};
        read.found.tooLarge = bytes.tooLarge;
        return read.result == 0;
    });
    return read;
}

namespace {

qint32 installNotes(NotesFileRead&& read)
{
    if (read.result == 0) {
        NotesModule::NotesArchive& archive = NotesModule::archive();
        archive.NoteCategories = std::move(read.names);
        // A file with no notes leaves the notes as they are.
        if (!read.notes.empty())
            archive.Notes = std::move(read.notes);
    }
    return read.result;
}

} // namespace

qint32 Load_Notes(const QString& FileName)
{
    return installNotes(readNotesFile(FileName));
}

qint32 compactNotes(std::vector<NoteRecord>& notes)
{
    const qint32 size = static_cast<qint32>(notes.size());
    for (qint32 i = 0; i < size; ++i) {
        if (notes[static_cast<size_t>(i)].InUse != 0)
            continue;
        qint32 j = size - 1;
        while (j > i && notes[static_cast<size_t>(j)].InUse != -1)
            --j;
        if (j == i)
            return i - 1;
        notes[static_cast<size_t>(i)] = notes[static_cast<size_t>(j)];
        notes[static_cast<size_t>(j)].InUse = 0;
    }
    return size - 1;
}

bool writeNotesFile(QIODevice& device, const NotesModule::NoteCategoryNames& names,
                    const std::vector<NoteRecord>& notes, qint32 lastIndex)
{
    platform::BinaryWriter out(device, platform::BinaryWriter::Gather::Parts);
    out.raw(NotesTag);
    out.raw(NotesVersion);
    for (const QString& name : names)
        out.textU16(name);
    out.i32(lastIndex);
    for (qint32 i = 0; i <= lastIndex; ++i) {
        const NoteRecord& n = notes[static_cast<size_t>(i)];
        out.i16(n.InUse);
        out.textU16(n.NoteTitle);
        out.textU16(n.NoteText);
        out.i32(n.CreatedDay);
        out.i32(n.ModifiedDay);
        out.i32(n.ModifiedMinutes);
        out.u8(n.NoteCategory);
    }
    return out.flush();
}

platform::DataFileWrite notesFileWrite(const QString& FileName)
{
    // Taken before the guard is asked: a notes file left waiting is read now, and the last good
    // copy its read leaves is made before the file is written. The copy shares the texts.
    auto notes = std::make_shared<NotesModule::NotesArchive>(NotesModule::readArchive());
    s_failedLoad.takeWaitingCopy(FileName);
    return [FileName, notes] {
        return platform::DataFileReplace([FileName, notes] {
            // The notes in use move to the front of the copy, as the file has them.
            const qint32 lastIndex = compactNotes(notes->Notes);
            return s_failedLoad.writeOver(FileName, [&notes, lastIndex](QIODevice& device) {
                return writeNotesFile(device, notes->NoteCategories, notes->Notes, lastIndex);
            });
        });
    };
}

bool Save_Notes(const QString& FileName, bool tellFailure)
{
    return platform::saveNow(notesFileWrite(FileName), FileName, QLatin1String(kSaveNotesError), tellFailure);
}

void loadNotesAtStartUp(const QString& userDataPath, const QString& programDir,
                        platform::StartupBackup backup, NotesFileRead* read)
{
    const QString userFile = platform::joinPath(userDataPath, QLatin1String(kNotesFileName));
    s_failedLoad.clear();
    if (!isFile(userFile)) {
        loadExampleNotes(programDir);
        return;
    }
    NotesFileRead own;
    if (!read) {
        own = readNotesFile(userFile);
        read = &own;
    }
    const platform::LoadFindings found = read->found;
    const qint32 result = installNotes(std::move(*read));
    if (result == 0 && !found.bytesAfterRecords) {
        s_failedLoad.loadedWell(userFile, backup); // "notes.bak"
        return;
    }
    // The exit save writes the example notes, or only the counted notes, over this file; keep
    // what the user had. The notes are in place before the message: an exit while it is open
    // writes them.
    const QString kept = s_failedLoad.failedToLoad(userFile, found);
    if (result != 0)
        loadExampleNotes(programDir);
    platform::services().dialogs->noticeBox(
        platform::failedLoadMessage(QStringLiteral("Error loading notes"), result,
                                    QStringLiteral("the example notes"), kept),
        platform::vbCritical + platform::vbOKOnly);
}

bool notesLoadedAsStored()
{
    return s_failedLoad.lastLoadWasGood();
}

} // namespace Module1
