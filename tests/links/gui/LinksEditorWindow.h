/*
 * Gives editor tests a fixture that resets the global link state, opens the real window on a list
 * written in short notation, and acts on it by sending Qt events straight to its widgets. What the
 * window reports outward lands in a recording host, and dialogs take answers queued beforehand.
 * Teardown unloads the forms before it resets the editor model they work on.
 */
#pragma once

#include "../LinkNotation.h"
#include "TestServices.h"

#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/gui/LinksEditorHost.h"
#include "links/gui/TestForm.h"
#include "links/gui/frmLinksEdit.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// The links editor window under the offscreen platform, with the test doubles installed: a fresh
// link list, program category and editor model, and helpers that move, click, drop and close as
// the user does.

inline QString emptyFile(const QString& path)
{
    // WriteOnly creates the file or empties an existing one, and the QFile destructor closes it on
    // return.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
}

class RecordingHost : public LinksEditorHost
{
public:
    void updateHelpTopic(const QString& pageName) override { topics << pageName; }
    void linksSaved() override { ++saves; }

    QStringList topics;
    int saves = 0;
};

class LinksEditorWindow : public ::testing::Test
{
protected:
    LinksEditorWindow()
    {
        Module1::resetLinkGlobals();
        Module1::Build_SystemLinks();
        resetLinksEditor();
    }
    ~LinksEditorWindow() override
    {
        // The forms go while ts and host still exist, since members are destroyed only after this
        // body.
        frmLinksEdit::Unload();
        TestForm::Unload();
        resetLinksEditor();
    }

    frmLinksEdit& open(const QString& notation)
    {
        Module1::Global_LinkArray() = linknotation::list(notation);
        return openAsIs();
    }
    frmLinksEdit& openAsIs()
    {
        frmLinksEdit* w = frmLinksEdit::showEditor(host);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }

    // A pointer move without a button, as the window system sends it.
    static void moveOn(QWidget* w, const QPoint& p, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Hovers and clicks row i of the outline.
    void clickRow(frmLinksEdit& w, int i)
    {
        const QPoint at = w.outlineRows()[size_t(i)].captionPos + QPoint(4, 5);
        moveOn(w.Picture2, at);
        // A failed ASSERT returns from this helper only: the click is skipped, but the calling
        // test goes on.
        ASSERT_EQ(w.hoverBarRow(), i);
        QTest::mouseClick(w.Picture2, Qt::LeftButton, Qt::NoModifier, at);
    }
    void closeWith(frmLinksEdit& w, int answer)
    {
        // The answer must be queued before close(), which may ask during the call.
        ts.dialogs.nextAnswer(answer);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void drop(QWidget* target, const QList<QUrl>& urls, const QString& text = {})
    {
        QMimeData mime;
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!text.isEmpty())
            mime.setText(text);
        const QPoint at = target->rect().center();
        // The enter has to come first: QApplication delivers a drop to the widget that accepted
        // the drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    testsupport::TestServices ts;
    RecordingHost host;
};
