#pragma once

#include "TestServices.h"
#include "editing/ReminderBytes.h"
#include "editing/gui/EditorFixture.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "widgets/FileOpenDialog.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace editingtest {

// The reminder editor opened as the toolbar opens it (the shared window) on a table of three
// reminders with the id pairs (1, 50), (2, 50) and (3, 50) in slots 0 to 2, on a fixed day:
// Friday 18 December 2026, 09:00, date format "dd/mm/yyyy".
class PagesFixture : public ::testing::Test
{
protected:
    PagesFixture()
    {
        ts.clock.set(2026, 12, 18, 9, 0, 0);
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        RemindersModule::resetReminderTable(10);
        RemindersModule::resetCategoryTable();
        FileOpenDialog::resetFileOpenDialog();
        for (int slot = 0; slot < 3; ++slot) {
            auto r = std::make_shared<ReminderClass>();
            r->SetDefaultValues();
            r->rs_ID = slot + 1;
            r->rs_ID2 = 50;
            r->rs_Title = QStringLiteral("Reminder %1").arg(slot + 1);
            r->rs_Text = QStringLiteral("Text %1").arg(slot + 1);
            RemindersModule::ReminderTable[size_t(slot)] = {-1, 0, r};
        }
    }
    ~PagesFixture() override
    {
        frmReminderEdit::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        FileOpenDialog::resetFileOpenDialog();
        TimeRoutines::resetTimeRoutines();
    }

    // Opens the editor and selects card `row` on page `tab`.
    frmReminderEdit& open(int row = 0, int tab = frmReminderEdit::TabMessage)
    {
        editor = frmReminderEdit::Show(&host);
        editor->CoolTab1_TabSelected(tab);
        editor->SelectReminderRow(row);
        return *editor;
    }
    ReminderClass& at(int slot) { return *RemindersModule::reminderForChange(slot); }
    QByteArray bytesOf(int slot) { return recordBytes(at(slot)); }

    testsupport::TestServices ts;
    editortest::FakeEditorHost host;
    frmReminderEdit* editor = nullptr;
};

} // namespace editingtest
