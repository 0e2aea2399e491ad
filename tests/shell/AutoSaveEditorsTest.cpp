// The writes two seconds after a change while an editor is open: a write reads the tables and
// changes none of them, so what the editor holds and what the user types next stay where they are.
#include "AutoSaveSteps.h"
#include "TempEnv.h"
#include "notes/gui/NotesEditorWindow.h"

#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"
#include "widgets/wbButton.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class QuietNotesHost : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void showHelpPage(const QString&) override {}
};

class NotesEditorAutoSave : public NotesEditorWindow<QuietNotesHost>
{
protected:
    NotesEditorAutoSave() : NotesEditorWindow("mm/dd/yyyy")
    {
        NotesModule::Load_ExampleNotes();
        QDir().mkpath(folder);
        DataFiles::startAutoSave(folder);
    }
    ~NotesEditorAutoSave() override { DataFiles::stopAutoSave(); }

    void clickTitle(int r)
    {
        QTest::mouseClick(ed().noteRows[size_t(r)].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    }
    void clickMark(int r)
    {
        QTest::mouseClick(ed().noteRows[size_t(r)].Label7, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    void fire()
    {
        ASSERT_TRUE(DataFiles::autoSaveTimer()->isEnabled()) << "a change to write";
        autosavetest::fireAndFinish(DataFiles::autoSaveTimer());
    }
    QByteArray notesFile() const { return autosavetest::userFile(folder, "notes.dat"); }

    testsupport::TempEnv env;
    const QString folder = env.root() + "/User-1";
};

// A note added, another deleted, the new one opened, the write two seconds later, then typing:
// the typing is stored in the note the editor holds, and the next write has it.
TEST_F(NotesEditorAutoSave, TypingAfterAWriteIsStoredInTheOpenNote)
{
    open();
    QTest::mouseClick(ed().wbButton1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(shownTitles(), (QStringList{"New Note", "Example note 2", "Example note 1"}));
    clickMark(1); // Example note 2, in the slot before the new note's
    ASSERT_EQ(shownTitles(), (QStringList{"New Note", "Example note 1"}));
    clickTitle(0);
    fire();
    EXPECT_TRUE(notesFile().contains("New Note"));
    EXPECT_FALSE(notesFile().contains("Example note 2"));
    ed().Text2->setFocus();
    ed().Text2->moveCursor(QTextCursor::End);
    QTest::keyClicks(ed().Text2, " buy milk");
    clickTitle(1);
    const NoteRecord& added = NotesModule::readArchive().Notes[3];
    EXPECT_EQ(added.InUse, -1);
    EXPECT_EQ(added.NoteTitle, "New Note");
    EXPECT_TRUE(added.NoteText.endsWith(" buy milk"));
    fire();
    EXPECT_TRUE(notesFile().contains(" buy milk"));
}

// Looking at the notes (opening the editor, its pictures, opening a note without typing) is no
// change: nothing is written and no timer runs.
TEST_F(NotesEditorAutoSave, LookingAtTheNotesIsNoChange)
{
    const quint64 before = NotesModule::archiveChanges().value();
    open();
    ed().repaint();
    clickTitle(0);
    clickTitle(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(NotesModule::archiveChanges().value(), before);
    EXPECT_FALSE(DataFiles::autoSaveTimer()->isEnabled());
}

} // namespace
