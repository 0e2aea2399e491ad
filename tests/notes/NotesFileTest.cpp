/*
 * Checks how the notes archive is written to disk, read back and recovered at start-up. Small
 * builders make note tables and category names, and `fileBytes` turns them into file bytes without
 * touching the archive. The tests then compare those bytes, or put them in a temporary folder and
 * load them. Saving and loading both work on one global archive, so the fixture resets it around
 * each test, and tests that check a load change or reset the tables first where a stale value
 * could pass for a loaded one. Messages to the user are caught by the fixture's services and
 * compared word for word.
 */
#include "notes/Module1_Notes.h"

#include "FailDevice.h"
#include "TestServices.h"
#include "notes/NotesModule.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

// GoogleTest finds this printer through the argument's type, so it stands outside the unnamed
// namespace below. The category is cast to int because a quint8 would be streamed as a character.
inline void PrintTo(const NoteRecord& n, std::ostream* os)
{
    *os << "{" << n.InUse << " | " << n.NoteTitle.toStdString() << " | " << n.NoteText.toStdString() << " | "
        << n.CreatedDay << " | " << n.ModifiedDay << " | " << n.ModifiedMinutes << " | "
        << int(n.NoteCategory) << "}";
}

namespace {

// A used slot has InUse -1, which is stored in the file as the two bytes ff ff. The modified day
// and minutes keep their defaults, so a test that needs them sets them afterwards.
NoteRecord note(const QString& title, const QString& text = {}, qint32 created = 0, quint8 category = 0)
{
    NoteRecord n;
    n.InUse = -1;
    n.NoteTitle = title;
    n.NoteText = text;
    n.CreatedDay = created;
    n.NoteCategory = category;
    return n;
}

// InUse stays at its default, which marks the slot as free. The optional title stands for text
// left by a deleted note: a free slot may still hold it, and a save must not write it out.
NoteRecord freeSlot(const QString& leftover = {})
{
    NoteRecord n;
    n.NoteTitle = leftover;
    return n;
}

// Writes the table exactly as given, free slots included, because compacting is done by Save_Notes
// and not by writeNotesFile. That lets a test store a record whose InUse is 0. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value.
QByteArray fileBytes(const NotesModule::NoteCategoryNames& names, const std::vector<NoteRecord>& notes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The size is cast before 1 is subtracted, so an empty table gives the last index -1 instead
    // of wrapping round as an unsigned number.
    EXPECT_TRUE(Module1::writeNotesFile(buffer, names, notes, static_cast<qint32>(notes.size()) - 1));
    return buffer.data();
}

// Names beyond the given ones stay empty. The copy does not check bounds, so the list must not
// hold more names than the array has places.
NotesModule::NoteCategoryNames names(std::initializer_list<QString> used)
{
    NotesModule::NoteCategoryNames n;
    std::copy(used.begin(), used.end(), n.begin());
    return n;
}

// Shows a free slot as "_" whatever title it still holds, so a gap that reached the file would
// show up in the comparison.
std::vector<QString> titles(const std::vector<NoteRecord>& notes)
{
    std::vector<QString> t;
    for (const NoteRecord& n : notes)
        t.push_back(n.InUse ? n.NoteTitle : QStringLiteral("_"));
    return t;
}

// The archive is global and outlives a test, so it is reset both before and after: a test starts
// from the start-up table and leaves nothing behind for other suites in the same program.
class NotesFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        NotesModule::resetNotesGlobals();
    }
    void TearDown() override { NotesModule::resetNotesGlobals(); }

    QString path(const QString& name = QStringLiteral("notes.dat")) const { return dir.filePath(name); }
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("notes.dat")) const
    {
        // A failed ASSERT here ends this helper alone; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(platform::writeFileSafely(path(name), bytes));
    }
    QByteArray read(const QString& name = QStringLiteral("notes.dat")) const
    {
        // A file that is absent or can't be read gives a marker text, so it can't be mistaken for
        // an empty file.
        return platform::readWholeFile(path(name)).value_or(QByteArray("<missing>"));
    }

    testsupport::TestServices services;
    QTemporaryDir dir;
};

// Thirteen bytes of tag and three version digits make 16 bytes, so the length of the first
// category name sits at offset 16 in the tests below.
const QByteArray Header = QByteArray::fromHex("4e6f7465735361766546696c65"
                                              "303031");

TEST_F(NotesFile, EmptyArchiveIsFiftySixBytes)
{
    Module1::Save_Notes(path());
    // 16 header bytes, 18 empty names of two length bytes each (36), and the last index -1 in four
    // bytes: 56 in all. The records would start at offset 56.
    EXPECT_EQ(read(), Header + QByteArray(36, '\0') + QByteArray::fromHex("ffffffff"));
    EXPECT_EQ(NotesModule::archive().Notes.size(), 51u) << "nothing in use: the table keeps its size";
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

TEST_F(NotesFile, RecordLayout)
{
    // An empty note is 19 bytes.
    NoteRecord empty = note("");
    // InUse, title length and text length take two bytes each, the two days and the minutes four
    // each, the category one: 6 + 12 + 1 = 19.
    EXPECT_EQ(fileBytes({}, {empty}).mid(56), QByteArray::fromHex("ffff"
                                                                  "0000"
                                                                  "0000"
                                                                  "00000000"
                                                                  "00000000"
                                                                  "00000000"
                                                                  "00"));
    // Fields in order, lengths count UTF-8 bytes, numbers little-endian.
    NoteRecord n = note("Tå", "a\r\nb", 1000, 17);
    n.ModifiedDay = -2;
    n.ModifiedMinutes = 1439;
    const QByteArray bytes = fileBytes(names({"Wörk"}), {n});
    // Four letters, but "ö" takes two bytes in UTF-8, so the stored length is 5 and the name fills
    // 2 + 5 bytes.
    EXPECT_EQ(bytes.mid(16, 7), QByteArray::fromHex("0500"
                                                    "57c3b6726b"));
    EXPECT_EQ(bytes.mid(16 + 7, 34), QByteArray(34, '\0'));
    // The leading zero is the last index for one note. Then 1000 is e8 03 00 00, -2 is fe ff ff
    // ff, 1439 is 9f 05 00 00 and category 17 is 11. The line break in the text stays as the two
    // bytes 0d 0a.
    EXPECT_EQ(bytes.mid(16 + 7 + 34), QByteArray::fromHex("00000000"
                                                          "ffff"
                                                          "0300"
                                                          "54c3a5"
                                                          "0400"
                                                          "610d0a62"
                                                          "e8030000"
                                                          "feffffff"
                                                          "9f050000"
                                                          "11"));
}

TEST_F(NotesFile, RoundTripKeepsEveryField)
{
    NotesModule::archive().NoteCategories = names({"Arbeit & Büro", "日本語", "  spaced  ", "Arbeit & Büro"});
    NoteRecord a = note("Köpa mjölk", "Rad ett\r\nRad två ✓", 9000, 1);
    a.ModifiedDay = 9001;
    a.ModifiedMinutes = 725;
    NoteRecord b = note("", "", -5, 17);
    b.ModifiedDay = std::numeric_limits<qint32>::min();
    b.ModifiedMinutes = -1;
    // 20000 letters of two bytes each give a length of 40000, which is above 32767, so the two
    // length bytes must be read as unsigned. Category 250 has no name among the 18 and still has
    // to come back unchanged.
    NoteRecord c = note(QString(20000, QChar(0x00e4)), QString(500, 'x'), 1, 250); // a 40000-byte title
    NotesModule::archive().Notes = {a, b, c};
    const auto savedNames = NotesModule::archive().NoteCategories;
    const auto savedNotes = NotesModule::archive().Notes;
    Module1::Save_Notes(path());
    // Without this reset the comparison below would pass even if the load did nothing.
    NotesModule::resetNotesGlobals();

    ASSERT_EQ(Module1::Load_Notes(path()), 0);
    EXPECT_EQ(NotesModule::archive().NoteCategories, savedNames);
    EXPECT_EQ(NotesModule::archive().Notes, savedNotes);
}

// A save fills each gap with the last used note instead of moving the later notes up, so the order
// in the file can differ from the table. In the first row D goes into the gap after A, giving A,
// D, B, C. With two gaps in front, B lands in slot 0 and A in slot 1.
TEST_F(NotesFile, SaveCompactsInItsOwnOrder)
{
    struct Row
    {
        const char* name;
        std::vector<NoteRecord> table;
        std::vector<QString> written;
    };
    const std::vector<Row> rows{
        {"gaps in the middle",
         {note("A"), freeSlot("x"), note("B"), note("C"), freeSlot(), note("D")},
         {"A", "D", "B", "C"}},
        {"gaps in front", {freeSlot(), freeSlot(), note("A"), note("B")}, {"B", "A"}},
        {"no gap", {note("A"), note("B")}, {"A", "B"}},
        {"gap at the end", {note("A"), freeSlot(), freeSlot()}, {"A"}},
        {"start-up table with one note",
         [] {
             std::vector<NoteRecord> s(51);
             // Slot 40 of 51 is the single used one; it has to end up as record 0 of a file with
             // one record.
             s[40] = note("only");
             return s;
         }(),
         {"only"}},
    };
    for (const Row& row : rows) {
        NotesModule::archive().Notes = row.table;
        Module1::Save_Notes(path());
        EXPECT_EQ(NotesModule::readArchive().Notes, row.table)
            << row.name << ": the save compacts a copy and leaves the table as it was";
        // Clears the table so that the titles compared below can come from nothing but the file.
        NotesModule::archive().Notes.assign(51, NoteRecord{});
        ASSERT_EQ(Module1::Load_Notes(path()), 0) << row.name;
        EXPECT_EQ(titles(NotesModule::archive().Notes), row.written) << row.name;
    }
}

TEST_F(NotesFile, LoadingSetsTheTablesAsTheFileSays)
{
    // Last index -1: the names are the file's, the notes stay as they were.
    NotesModule::archive().Notes[7] = note("kept");
    const auto before = NotesModule::archive().Notes;
    // An empty table gives the last index -1, which the load takes as "no notes in this file" and
    // not as "empty the table".
    write(fileBytes(names({"Home", "Work"}), {}));
    ASSERT_EQ(Module1::Load_Notes(path()), 0);
    EXPECT_EQ(NotesModule::archive().NoteCategories, names({"Home", "Work"}));
    EXPECT_EQ(NotesModule::archive().Notes, before);

    // Three notes: exactly three slots, in file order, InUse as stored.
    NoteRecord odd = note("odd");
    // A record stored as free still takes its slot on loading, so slot numbers match record
    // numbers; the load does no compacting.
    odd.InUse = 0;
    write(fileBytes(names({"X"}), {note("1"), note("2"), odd}));
    ASSERT_EQ(Module1::Load_Notes(path()), 0);
    ASSERT_EQ(NotesModule::archive().Notes.size(), 3u);
    EXPECT_EQ(NotesModule::archive().Notes[0].NoteTitle, "1");
    EXPECT_EQ(NotesModule::archive().Notes[2].InUse, 0);
    EXPECT_EQ(NotesModule::archive().NoteCategories, names({"X"}));
}

TEST_F(NotesFile, WindowsTextIsReadAsWindows1252)
{
    // The byte e9 at the end of the name and the lone 80 in the title are not valid UTF-8, so both
    // are read as Windows-1252, where they stand for "é" and "€". The file holds 17 empty names
    // after the first and one note, hence the last index 0.
    QByteArray bytes = Header +
                       QByteArray::fromHex("0400"
                                           "436166e9") +
                       QByteArray(34, '\0') +
                       QByteArray::fromHex("00000000"
                                           "ffff"
                                           "0100"
                                           "80"
                                           "0000"
                                           "00000000"
                                           "00000000"
                                           "00000000"
                                           "00");
    write(bytes);
    ASSERT_EQ(Module1::Load_Notes(path()), 0);
    EXPECT_EQ(NotesModule::archive().NoteCategories[0], QString::fromUtf8("Café"));
    EXPECT_EQ(NotesModule::archive().Notes[0].NoteTitle, QString::fromUtf8("€"));
}

struct DamagedFile
{
    const char* name;
    QByteArray bytes;
    // What Load_Notes must return: -2 for a complete tag with another version, -1 for the other
    // kinds of damage listed here.
    qint32 result;
};

std::vector<DamagedFile> damagedFiles()
{
    const QByteArray good = fileBytes(names({"Cat"}), {note("one", "text", 5), note("two")});
    // Names: 2 + 3 bytes, then 17 empty ones: the last index sits at 16 + 5 + 34 = 55.
    QByteArray hugeCount = good;
    // The last index becomes 2147483647, so adding 1 to get the number of records would overflow
    // 32 bits. The load has to turn it down from the bytes that are there.
    hugeCount.replace(55, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray moreThanThere = good;
    // Last index 5 announces six records where two follow.
    moreThanThere.replace(55, 4, QByteArray::fromHex("05000000"));
    QByteArray namePastEnd = good;
    namePastEnd.replace(16, 2, QByteArray::fromHex("ffff"));
    QByteArray titlePastEnd = good;
    // The last index ends at offset 58 and InUse takes 59 and 60, so the first title's length is
    // at 61. The bytes 00 f0 make it 61440, far more than the file holds.
    titlePastEnd.replace(61, 2, QByteArray::fromHex("00f0"));
    return {
        {"empty", {}, -1},
        {"short_tag", "NotesSave", -1},
        {"tag_in_other_case", QByteArray(good).replace(0, 13, "notessavefile"), -1},
        {"links_tag", QByteArray(good).replace(0, 13, "LinksSaveFile"), -1},
        {"unsupported_version", QByteArray(good).replace(13, 3, "002"), -2},
        {"version_cut_short", good.left(14), -1},
        {"names_cut_short", good.left(30), -1},
        {"no_last_index", good.left(55), -1},
        {"truncated_record", good.left(good.size() - 10), -1},
        {"last_byte_missing", good.left(good.size() - 1), -1},
        {"name_length_past_the_end", namePastEnd, -1},
        {"title_length_past_the_end", titlePastEnd, -1},
        {"huge_count", hugeCount, -1},
        {"more_records_announced_than_there", moreThanThere, -1},
    };
}

TEST_F(NotesFile, DamagedFilesAreRejectedAndLeaveBothTablesAsTheyWere)
{
    NotesModule::archive().NoteCategories = names({"Mine"});
    NotesModule::archive().Notes[3] = note("my note");
    const auto namesBefore = NotesModule::archive().NoteCategories;
    const auto notesBefore = NotesModule::archive().Notes;
    // The tables are set once, before the loop: a single load that changed them would also fail
    // the comparisons for the files after it. This holds for damage found late, such as a missing
    // last byte, so nothing may be taken over before the whole file has been read.
    for (const DamagedFile& f : damagedFiles()) {
        write(f.bytes);
        EXPECT_EQ(Module1::Load_Notes(path()), f.result) << f.name;
        EXPECT_EQ(NotesModule::archive().NoteCategories, namesBefore) << f.name;
        EXPECT_EQ(NotesModule::archive().Notes, notesBefore) << f.name;
    }
    EXPECT_EQ(Module1::Load_Notes(path("missing.dat")), -1);
    EXPECT_EQ(NotesModule::archive().Notes, notesBefore);
}

TEST_F(NotesFile, FailedSaveIsReported)
{
    NotesModule::archive().Notes[0] = note("a");
    // A plain file stands where the path needs a folder, so the save fails with the system's own
    // "Not a directory" text, which the message must pass on.
    ASSERT_TRUE(platform::writeFileSafely(path("a file"), QByteArray("x")));
    Module1::Save_Notes(path("a file/notes.dat"));
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls()[0].prompt,
              "Error saving notes\r\n" + path("a file/notes.dat") + ":\r\nNot a directory");
    EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbCritical + platform::vbOKOnly);

    const std::vector<NoteRecord> notes{note("a", "b"), note("c")};
    const qint64 full = fileBytes(names({"n"}), notes).size();
    // Runs through the limits from 0 to one below the full size, so a failure at any field, down
    // to the last byte, must be reported. The full size itself is left out because everything
    // would fit.
    for (qint64 limit = 0; limit < full; ++limit) {
        testsupport::FailDevice device(limit);
        EXPECT_FALSE(Module1::writeNotesFile(device, names({"n"}), notes, 1)) << limit;
    }
}

TEST_F(NotesFile, ExampleNotes)
{
    NotesModule::Load_ExampleNotes();
    EXPECT_EQ(NotesModule::archive().NoteCategories, names({"Work Stuff", "Another Category"}));
    ASSERT_EQ(NotesModule::archive().Notes.size(), 51u);
    // The comparison covers whole records, so the modified day and minutes must be at their
    // defaults as well.
    EXPECT_EQ(NotesModule::archive().Notes[0],
              note("Example note 1", "It's not necesary to write text here", 0, 0));
    EXPECT_EQ(NotesModule::archive().Notes[1], note("Example note 2", "Note text", 1000, 0));
    EXPECT_EQ(NotesModule::archive().Notes[2], note("Example note 3", "", 1000, 1));
    for (size_t i = 3; i < NotesModule::archive().Notes.size(); ++i)
        EXPECT_EQ(NotesModule::archive().Notes[i].InUse, 0) << i;
}

// The start-up order: the user's notes.dat, then examplenotes.dat beside the program, then the
// built-in examples.
TEST_F(NotesFile, StartUpFallsBackInOrder)
{
    const QByteArray user = fileBytes(names({"User"}), {note("user note")});
    const QByteArray example = fileBytes(names({"Ex"}), {note("from file"), note("second")});
    const QByteArray emptyExample = fileBytes(names({"Only names"}), {});
    // The 16 header bytes and one byte more: the first name's two-byte length is cut in half, so
    // the load fails with -1.
    const QByteArray garbage = QByteArray("NotesSaveFile001\x05", 17);
    const QByteArray newer = QByteArray(user).replace(13, 3, "002");
    const QString kInvalid = "Error loading notes\r\nInvalid file: the example notes are used.\r\nIts bytes "
                             "were kept as USER/notes.dat.unreadable.";
    struct Row
    {
        const char* name;
        // No value means that the file is not created at all, which differs from a damaged one: a
        // missing user file brings no message.
        std::optional<QByteArray> userFile, exampleFile;
        // Empty when no message may appear. "USER/" stands for the temporary folder, whose name is
        // not known until the row runs.
        QString message;
        QString firstTitle;
        QString firstCategory;
        size_t slotCount;
    };
    const std::vector<Row> rows{
        {"user file", user, example, {}, "user note", "User", 1},
        {"no files", std::nullopt, std::nullopt, {}, "Example note 1", "Work Stuff", 51},
        {"example file", std::nullopt, example, {}, "from file", "Ex", 2},
        {"example file without notes", std::nullopt, emptyExample, {}, "", "Only names", 51},
        {"bad example file", std::nullopt, garbage, {}, "Example note 1", "Work Stuff", 51},
        {"bad user file", garbage, example, kInvalid, "from file", "Ex", 2},
        {"bad user and example files", garbage, garbage, kInvalid, "Example note 1", "Work Stuff", 51},
        {"newer user file", newer, std::nullopt,
         "Error loading notes (file version not supported)\r\nThe example notes are used.\r\nIts bytes "
         "were kept as USER/notes.dat.unreadable.",
         "Example note 1", "Work Stuff", 51},
    };
    for (const Row& row : rows) {
        QTemporaryDir userDir, programDir;
        NotesModule::resetNotesGlobals();
        // The rows share the fixture's services, so messages of the row before would otherwise be
        // counted again.
        services.dialogs.clear();
        const QString userPath = userDir.filePath("notes.dat");
        if (row.userFile) {
            ASSERT_TRUE(platform::writeFileSafely(userPath, *row.userFile));
        }
        if (row.exampleFile) {
            ASSERT_TRUE(platform::writeFileSafely(programDir.filePath("examplenotes.dat"), *row.exampleFile));
        }

        Module1::loadNotesAtStartUp(userDir.path(), programDir.path());

        EXPECT_EQ(NotesModule::archive().Notes.size(), row.slotCount) << row.name;
        EXPECT_EQ(NotesModule::archive().Notes[0].NoteTitle, row.firstTitle) << row.name;
        EXPECT_EQ(NotesModule::archive().NoteCategories[0], row.firstCategory) << row.name;
        if (row.message.isEmpty()) {
            EXPECT_TRUE(services.dialogs.calls().isEmpty()) << row.name;
            // With nothing wrong in the user's file, no copy may be put beside it.
            EXPECT_FALSE(QFileInfo::exists(platform::asideName(userPath))) << row.name;
        } else {
            ASSERT_EQ(services.dialogs.calls().size(), 1) << row.name;
            // Named with its folder.
            EXPECT_EQ(services.dialogs.calls()[0].prompt,
                      QString(row.message).replace("USER/", userDir.path() + "/"))
                << row.name;
            EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbCritical) << row.name;
            // The copy must hold the same bytes as the rejected file, for a newer version as much
            // as for a damaged one.
            EXPECT_EQ(platform::readWholeFile(platform::asideName(userPath)), row.userFile) << row.name;
        }
    }
}

TEST_F(NotesFile, FailedUserFileIsNotOverwrittenWithoutACopy)
{
    // What the user's damaged file held survives the exit save of the fallback notes.
    const QByteArray damaged = QByteArray("NotesSaveFile001\x09\x00partial", 25);
    write(damaged);
    QTemporaryDir programDir;
    Module1::loadNotesAtStartUp(dir.path(), programDir.path());
    Module1::Save_Notes(path());
    EXPECT_EQ(platform::readWholeFile(platform::asideName(path())), damaged);
    ASSERT_EQ(Module1::Load_Notes(path()), 0);
    // The fallback table has 51 slots with three examples in use; saving compacts them, so the
    // file comes back with exactly three.
    EXPECT_EQ(NotesModule::archive().Notes.size(), 3u);
}

TEST_F(NotesFile, UnreadableFileIsNotReplacedBeforeACopyExists)
{
    const QByteArray damaged = QByteArray("NotesSaveFile001\x09\x00partial", 25);
    write(damaged);
    // A folder with the copy's name blocks the copy, so the start-up load can't keep the damaged
    // bytes anywhere else.
    ASSERT_TRUE(QDir(dir.path()).mkdir("notes.dat.unreadable"));
    QTemporaryDir programDir;
    Module1::loadNotesAtStartUp(dir.path(), programDir.path());
    // The save has to remember the failed load: it tries the copy again, and as that fails too, it
    // leaves the file alone and says why.
    Module1::Save_Notes(path());
    EXPECT_EQ(read(), damaged);
    EXPECT_EQ(services.dialogs.prompts(),
              (QStringList{
                  "Error loading notes\r\nInvalid file: the example notes are used.\r\nNo copy of it could "
                  "be kept, so it is not written over.",
                  "Error saving notes\r\n" + path() +
                      ":\r\nIt could not be read at the start, and no copy of it could be "
                      "kept (notes.dat.unreadable: File exists), so it is not written over.\r\nThe earlier "
                      "version of the file is kept."}));

    // With the name free again, the next save makes the copy first and then writes the notes,
    // without a new load in between.
    ASSERT_TRUE(QDir(dir.path()).rmdir("notes.dat.unreadable"));
    Module1::Save_Notes(path());
    EXPECT_EQ(read("notes.dat.unreadable"), damaged);
    ASSERT_EQ(Module1::Load_Notes(path()), 0);
    EXPECT_EQ(NotesModule::archive().Notes.size(), 3u);
}

} // namespace
