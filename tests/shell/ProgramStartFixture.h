#pragma once

#include "ProgramState.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "notes/NotesModule.h"
#include "notes/gui/frmNotesEditor.h"
#include "shell/MainForm.h"
#include "shell/Module1_Help.h"
#include "shell/Settings.h"
#include "shell/frmWizard.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A toolbar started by its load on a temporary data folder, as the program starts it, and
// started again after its unload ("a new start"). The notes editor and the setup wizard it
// opens are destroyed with the fixture.
class ProgramStartFixture : public ::testing::Test
{
protected:
    ProgramStartFixture()
    {
        reset();
        QDir().mkpath(env.resources());
        QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/resources/tooltips.txt"),
                    env.resources() + "/tooltips.txt");
    }
    ~ProgramStartFixture() override
    {
        stop();
        Module1::resetHelp();
        reset();
    }
    static void reset() { testsupport::resetProgramState(); }
    void start()
    {
        form = std::make_unique<MainForm>();
        form->Form_Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The windows go and the tables are as before a start.
    void stop()
    {
        frmNotesEditor::Unload();
        frmWizard::Unload();
        form.reset();
        reset();
    }
    QString notesFile() const { return env.programData() + "/User-1/notes.dat"; }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
};
