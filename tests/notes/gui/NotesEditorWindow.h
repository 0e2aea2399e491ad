#pragma once

// What the notes editor's window tests share: the time routines in a date format of the test's
// choice, an empty archive, the editor shown and active, and the titles its rows show.

#include "TestServices.h"
#include "engine/TimeRoutines.h"
#include "notes/NotesModule.h"
#include "notes/gui/frmNotesEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// `Host` is the test's own editor host; it outlives the window, which is unloaded first.
template <typename Host>
class NotesEditorWindow : public ::testing::Test
{
protected:
    explicit NotesEditorWindow(const char* dateFormat)
    {
        TimeRoutines::InitTimeRoutines();
        TimeRoutines::DateFormat = QLatin1String(dateFormat);
        NotesModule::resetNotesGlobals();
    }
    ~NotesEditorWindow() override
    {
        frmNotesEditor::Unload();
        NotesModule::resetNotesGlobals();
        TimeRoutines::resetTimeRoutines();
    }

    frmNotesEditor& open()
    {
        frmNotesEditor* w = frmNotesEditor::Show(host);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        return *w;
    }
    frmNotesEditor& ed() { return *frmNotesEditor::loaded(); }
    QStringList shownTitles()
    {
        QStringList titles;
        for (const frmNotesEditor::NoteRow& row : ed().noteRows)
            if (!row.Text1->isHidden())
                titles.append(row.Text1->text());
        return titles;
    }

    testsupport::TestServices services;
    Host host;
};
