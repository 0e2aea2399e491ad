// "examplenotes.dat" beside the program is made by our own writer from the table below.
// To change the example notes, edit the table and run this test once with
// TOLVANE_WRITE_EXAMPLENOTES=1: it writes resources/examplenotes.dat anew.

#include "notes/Module1_Notes.h"

#include "TestServices.h"
#include "notes/NotesModule.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

// Lets gtest print a record readably when a comparison fails. It stands outside the unnamed
// namespace so that lookup through the NoteRecord argument finds it. The category is cast to int
// because a quint8 would be streamed as a character.
inline void PrintTo(const NoteRecord& n, std::ostream* os)
{
    *os << "{" << n.InUse << " | " << n.NoteTitle.toStdString() << " | " << n.NoteText.toStdString() << " | "
        << n.CreatedDay << " | " << n.ModifiedDay << " | " << n.ModifiedMinutes << " | "
        << int(n.NoteCategory) << "}";
}

namespace {

struct ExampleNote
{
    const char* title;
    const char* text; // lines joined by CR LF
    quint8 category;
    qint32 createdDay; // 1 January 2000 is day 1
    // Minutes since midnight: 540 is 09:00 and 1080 is 18:00.
    qint32 modifiedMinutes;
};

// The position is the category number used in the table below, so reordering the names moves the
// notes to other categories.
const char* const ExampleCategories[] = {"Getting started", "Work Stuff", "Personal"};

const ExampleNote ExampleNotes[] = {
    {"Welcome to your notes",
     "Keep short notes here, each in one of up to eighteen categories.\r\n"
     "Choose a category to see its notes, then pick a note to read or change it.\r\n"
     "The notes are saved when Tolvane exits.",
     0, 9502, 540},
    {"Categories", "Add, rename or delete categories to sort your notes the way you like.", 0, 9502, 545},
    {"Meeting checklist", "Agenda sent\r\nRoom booked\r\nNotes shared afterwards", 1, 9503, 600},
    {"Shopping list", "Bread\r\nMilk\r\nCoffee", 2, 9504, 1080},
};

QString resourceFile()
{
    return QDir::cleanPath(QStringLiteral(TOLVANE_TEST_DATA "/../../resources/examplenotes.dat"));
}

// Names beyond the listed ones stay empty, which marks a category as unused.
NotesModule::NoteCategoryNames exampleCategories()
{
    NotesModule::NoteCategoryNames names;
    for (size_t i = 0; i < std::size(ExampleCategories); ++i)
        names[i] = QString::fromUtf8(ExampleCategories[i]);
    return names;
}

std::vector<NoteRecord> exampleNotes()
{
    std::vector<NoteRecord> notes;
    for (const ExampleNote& e : ExampleNotes) {
        NoteRecord n;
        // -1 marks a slot in use and 0 a free one.
        n.InUse = -1;
        n.NoteTitle = QString::fromUtf8(e.title);
        n.NoteText = QString::fromUtf8(e.text);
        n.NoteCategory = e.category;
        n.CreatedDay = e.createdDay;
        n.ModifiedDay = e.createdDay;
        n.ModifiedMinutes = e.modifiedMinutes;
        notes.push_back(n);
    }
    return notes;
}

QByteArray exampleNotesFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const std::vector<NoteRecord> notes = exampleNotes();
    // The last argument is the highest index, not the count: four notes give 3. EXPECT is used
    // because ASSERT can't stand in a function that returns a value.
    EXPECT_TRUE(
        Module1::writeNotesFile(buffer, exampleCategories(), notes, static_cast<qint32>(notes.size()) - 1));
    return buffer.data();
}

TEST(ExampleNotesFile, ShippedFileIsWhatOurWriterMakes)
{
    const QByteArray bytes = exampleNotesFile();
    // In writing mode the file is replaced first and then read back by the same comparison as in a
    // normal run. A failed write ends the test before that.
    if (qEnvironmentVariableIsSet("TOLVANE_WRITE_EXAMPLENOTES")) {
        ASSERT_TRUE(platform::writeFileSafely(resourceFile(), bytes));
    }
    EXPECT_EQ(platform::readWholeFile(resourceFile()), bytes)
        << "run with TOLVANE_WRITE_EXAMPLENOTES=1 to write " << resourceFile().toStdString();
}

TEST(ExampleNotesFile, FirstStartGetsTheShippedNotes)
{
    testsupport::TestServices services;
    NotesModule::resetNotesGlobals();
    QTemporaryDir user;
    // The user's folder is new and empty, so the notes have to come from the second folder,
    // without any dialog.
    Module1::loadNotesAtStartUp(user.path(), QFileInfo(resourceFile()).path());
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    EXPECT_EQ(NotesModule::archive().NoteCategories, exampleCategories());
    EXPECT_EQ(NotesModule::archive().Notes, exampleNotes());
    for (const NoteRecord& n : NotesModule::archive().Notes)
        EXPECT_FALSE(NotesModule::archive().NoteCategories[n.NoteCategory].isEmpty())
            << n.NoteTitle.toStdString();
    // The archive is global, so it is reset before and after, or these notes would show up in
    // later tests.
    NotesModule::resetNotesGlobals();
}

} // namespace
