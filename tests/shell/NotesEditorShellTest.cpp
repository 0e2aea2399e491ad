// The notes editor from the toolbar: its button and "View Notes" open it, and the exit stores
// the note being typed before the notes file is written.
#include "ProgramStartFixture.h"

#include "notes/NoteRecord.h"
#include "shell/frmHTMLview.h"
#include "widgets/wbButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// Drives the notes editor with simulated clicks and keystrokes on a program started and stopped by
// the fixture. The editor is looked up afresh through its loaded instance, which is null while
// none exists, so a test sees whether a window was reused, destroyed or created anew. The last
// test runs the program twice, so text typed in the first run has to come back through the saved
// notes.
class NotesEditorShell : public ProgramStartFixture
{
protected:
    frmNotesEditor* editor() { return frmNotesEditor::loaded(); }
};

TEST_F(NotesEditorShell, TheNotesButtonAndViewNotesOpenOneEditor)
{
    start();
    QTest::mouseClick(form->wbButton6, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isVisible());
    frmNotesEditor* first = editor();
    form->mnuTrayIcon_Click(5);
    EXPECT_EQ(editor(), first);

    editor()->close();
    // Closing only posts the deletion, and no event loop runs here to deliver it, so it is sent by
    // hand before the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(editor(), nullptr);
    form->mnuTrayIcon_Click(5);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isVisible());
}

TEST_F(NotesEditorShell, HelpOpensTheViewerOnTheNotesPage)
{
    start();
    form->mnuTrayIcon_Click(5);
    ASSERT_NE(editor(), nullptr);
    QTest::mouseClick(editor()->wbButton14, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(frmHTMLview::loaded(), nullptr);
    EXPECT_TRUE(frmHTMLview::loaded()->WebBrowser1->source().toLocalFile().endsWith(
        QLatin1String("/help/notes_Notes_Archive_Editor.html")));
}

TEST_F(NotesEditorShell, TheExitKeepsTheNoteBeingTypedAndTheNextStartShowsIt)
{
    start();
    QTest::mouseClick(form->wbButton6, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_NE(editor(), nullptr);
    ASSERT_EQ(editor()->SelectedCategory, 0);
    // Row 0 of this category shows "Example note 2", the record looked up by title at the end.
    QTest::mouseClick(editor()->noteRows[0].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    ASSERT_EQ(editor()->SelectedNoteRow, 0);
    QPlainTextEdit* box = editor()->Text2;
    // At the end, the Return and the typed text follow "Note text" as a second line.
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("typed just before the exit"));

    form->Form_Unload(); // the editor stays open, as at a session end or a signal
    ASSERT_TRUE(QFile::exists(notesFile()));

    stop();
    start();
    form->mnuTrayIcon_Click(5);
    ASSERT_NE(editor(), nullptr);
    QTest::mouseClick(editor()->noteRows[0].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(editor()->Text2->toPlainText(), QStringLiteral("Note text\ntyped just before the exit"));
    const auto it =
        std::find_if(NotesModule::archive().Notes.begin(), NotesModule::archive().Notes.end(),
                     [](const NoteRecord& n) { return n.NoteTitle == QLatin1String("Example note 2"); });
    // Stops here if the title is missing, as the end iterator must not be dereferenced.
    ASSERT_NE(it, NotesModule::archive().Notes.end());
    // The box separates lines with \n, the record with \r\n.
    EXPECT_EQ(it->NoteText, QStringLiteral("Note text\r\ntyped just before the exit"));
}

} // namespace
