// The notes editor from the toolbar: its button and "View Notes" open it, and the exit stores
// the note being typed before the notes file is written.
#include "shell/MainForm.h"

#include "TempEnv.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/Paths.h"
#include "shell/Module1_Help.h"
#include "shell/Settings.h"
#include "shell/frmHTMLview.h"
#include "widgets/wbButton.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSourceResources = QStringLiteral(TOLVANE_SOURCE_DIR "/resources");

class NotesEditorShell : public ::testing::Test
{
protected:
    NotesEditorShell()
    {
        reset();
        QDir().mkpath(env.resources());
        QFile::copy(kSourceResources + "/tooltips.txt", env.resources() + "/tooltips.txt");
    }
    ~NotesEditorShell() override
    {
        frmNotesEditor::Unload();
        Module1::resetHelp();
        form.reset();
        reset();
    }
    static void reset()
    {
        Settings::ResetSettings();
        TimeRoutines::ResetTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
    }
    void start()
    {
        form = std::make_unique<MainForm>();
        form->Form_Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    frmNotesEditor* editor() { return frmNotesEditor::loaded(); }
    QString notesFile() const { return env.programData() + "/User-1/notes.dat"; }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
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
    QTest::mouseClick(editor()->noteRows[0].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    ASSERT_EQ(editor()->SelectedNoteRow, 0);
    QPlainTextEdit* box = editor()->Text2;
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("typed just before the exit"));

    form->Form_Unload(); // the editor stays open, as at a session end or a signal
    ASSERT_TRUE(QFile::exists(notesFile()));

    frmNotesEditor::Unload();
    form.reset();
    reset();
    start();
    form->mnuTrayIcon_Click(5);
    ASSERT_NE(editor(), nullptr);
    QTest::mouseClick(editor()->noteRows[0].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(editor()->Text2->toPlainText(), QStringLiteral("Note text\ntyped just before the exit"));
    const auto it =
        std::find_if(NotesModule::Notes.begin(), NotesModule::Notes.end(),
                     [](const NoteRecord& n) { return n.NoteTitle == QLatin1String("Example note 2"); });
    ASSERT_NE(it, NotesModule::Notes.end());
    EXPECT_EQ(it->NoteText, QStringLiteral("Note text\r\ntyped just before the exit"));
}

} // namespace
