// The links editor at the program's end: the title being typed in its property panel reaches the
// links file, whether the editor is simply open or its closing question is on screen.
#include "ProgramStartFixture.h"

#include "links/gui/frmLinksEdit.h"
#include "shell/LinksEditorHost_Shell.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "QtPrinters.h"

namespace {

using Module1::Global_LinkArray;

class LinksEditorShell : public ProgramStartFixture
{
protected:
    ~LinksEditorShell() override { frmLinksEdit::Unload(); }

    // Opens the editor, selects row 0 and types after its title, without selecting again.
    frmLinksEdit& typeTitle(const QString& typed)
    {
        frmLinksEdit* w = frmLinksEdit::showEditor(shellLinksEditorHost());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        const QPoint at = w->outlineRows()[0].captionPos + QPoint(4, 5);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->Picture2->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->Picture2, &move);
        QTest::mouseClick(w->Picture2, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(w->selectedRow(), 0);
        w->TitleBox->end(false);
        QTest::keyClicks(w->TitleBox, typed);
        return *w;
    }
    // A new start, and the title of entry 0 as the links file gave it.
    QString titleAfterRestart()
    {
        EXPECT_TRUE(QFile::exists(env.programData() + "/User-1/links.dat"));
        frmLinksEdit::Unload();
        stop();
        start();
        return Global_LinkArray()[0].LinkName;
    }
};

TEST_F(LinksEditorShell, TheExitKeepsTheTitleBeingTyped)
{
    start();
    const QString before = Global_LinkArray()[0].LinkName;
    typeTitle(QStringLiteral(" typed"));
    ASSERT_EQ(Global_LinkArray()[0].LinkName, before) << "not yet committed";

    form->Form_Unload(); // the editor stays open, as at a session end or a signal
    EXPECT_TRUE(services.dialogs.calls().isEmpty()) << "the exit asks nothing";
    EXPECT_EQ(titleAfterRestart(), before + " typed");
}

// An exit while "Save new list ?" waits for an answer writes the list as it stands, with what the
// user typed. The question ends without an answer (the "No" the user would have given comes too
// late), so the editor neither puts the list back nor closes; a close asked for after the exit
// is not asked at all and changes nothing either.
TEST_F(LinksEditorShell, AnExitWhileTheClosingQuestionIsOpenKeepsTheTypedTitle)
{
    start();
    const QString before = Global_LinkArray()[0].LinkName;
    const QPointer<frmLinksEdit> w = &typeTitle(QStringLiteral(" typed"));
    bool exited = false;
    services.dialogs.whileOpen = [&](const QString& prompt) {
        if (prompt != QLatin1String("Save new list ?") || exited)
            return;
        exited = true;
        form->Form_Unload();
    };
    services.dialogs.nextAnswer(platform::vbNo);
    EXPECT_FALSE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(exited);
    services.dialogs.whileOpen = nullptr;
    ASSERT_TRUE(w) << "the editor stays open";
    EXPECT_EQ(frmLinksEdit::loaded(), w);
    EXPECT_EQ(Global_LinkArray()[0].LinkName, before + " typed") << "not put back";

    EXPECT_FALSE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(services.dialogs.refused(), QStringList{"Save new list ?"});
    ASSERT_TRUE(w);
    EXPECT_EQ(frmLinksEdit::loaded(), w);
    EXPECT_EQ(Global_LinkArray()[0].LinkName, before + " typed");
    EXPECT_EQ(titleAfterRestart(), before + " typed");
}

} // namespace
