/*
 * Gives the editor's GUI tests a known reminder table, an editor opened on it and a host that
 * records what the editor asks for. A test fills the table with add or addStandardTable, then
 * calls open, and after that drives the widgets through chooseFilter and clickTitle or reads them
 * back through visibleSlots and filterItems. Those four helpers dereference the editor, so open
 * has to come first. The reminder and category tables are global, so the fixture resets them
 * before and after a test.
 */
#pragma once

#include "TempEnv.h"
#include "TestServices.h"

#include "editing/EditorHost.h"
#include "editing/ReminderCopyBuffer.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "widgets/Module1_Tooltips.h"
#include "widgets/frmClock.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace editortest {

// Records what the editor asks of the program above it.
class FakeEditorHost : public EditorHost
{
public:
    void ShowReminder(qint32 slot) override { shown.push_back(slot); }
    void showHelpPage(const QString& page) override { helpPages << page; }
    void Update_HelpTopic(const QString& page) override { helpTopics << page; }
    bool SessionEnding() const override { return sessionEnding; }
    bool PlayTestSound(const QString& path) override
    {
        played << path;
        return playResult;
    }
    void StopTestSound() override { ++stops; }

    std::vector<qint32> shown;
    QStringList helpPages;
    QStringList helpTopics;
    QStringList played;
    int stops = 0;
    bool sessionEnding = false;
    // What the test player answers: false stands for a file it cannot open.
    bool playResult = true;
};

// An editor whose commit can be made to refuse, as a page with a bad value would.
class RefusingEditor : public frmReminderEdit
{
public:
    explicit RefusingEditor(EditorHost* host) : frmReminderEdit(host) {}
    qint32 SaveReminder_FromForm(bool KeepCategory, bool ShowMessages = true) override
    {
        ++commits;
        if (refuse) {
            if (ShowMessages)
                platform::services().dialogs->msgBox(QStringLiteral("Refused"), platform::vbExclamation);
            // A refusal returns -1, as a commit refused for a bad row does, and leaves no category
            // change marked as pending.
            State.CategoryChanged = false;
            return -1;
        }
        return frmReminderEdit::SaveReminder_FromForm(KeepCategory, ShowMessages);
    }
    bool refuse = false;
    int commits = 0;
};

struct ReminderSeed
{
    QString title;
    QString category;
    QString icon;
    bool enabled = true;
};

// A table of reminders in three categories and none, and an editor opened on it.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        ReminderCopyBuffer::resetCopyBuffer();
        Module1::resetTooltips();
    }
    ~EditorTest() override
    {
        // The editor goes first, while the tables still hold its reminders; left to member
        // destruction it would outlive the resets below.
        editor.reset();
        frmClock::resetInstance();
        ReminderCopyBuffer::resetCopyBuffer();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
    }

    // Slot of the new reminder.
    int add(const ReminderSeed& s)
    {
        const int slot = RemindersModule::takeFreeSlot();
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_Title = s.title;
        r->rs_Text = s.title + QStringLiteral(" text");
        r->rs_Category = s.category;
        r->rs_Icon = s.icon;
        r->rs_Enabled = s.enabled ? -1 : 0;
        qint32 id2 = 0;
        auto& slotRef = RemindersModule::ReminderTable[static_cast<size_t>(slot)];
        slotRef.Reminder = r;
        // NewReminderId returns the first half of the id and fills id2 with the second. The slot
        // shares the object r points to, so ids set through r are in the table too.
        r->rs_ID = RemindersModule::NewReminderId(id2);
        r->rs_ID2 = id2;
        slotRef.InUse = -1;
        slotRef.Pending = 0;
        return slot;
    }

    // Work: 0, 3; Home: 1; Birthdays: 2, 5; none: 4.
    void addStandardTable()
    {
        add({QStringLiteral("Report"), QStringLiteral("Work"), QStringLiteral("Laptop")});
        add({QStringLiteral("Plants"), QStringLiteral("Home"), QStringLiteral("Flower pot")});
        add({QStringLiteral("Anna"), QStringLiteral("Birthdays"), QStringLiteral("Gift")});
        add({QStringLiteral("Meeting"), QStringLiteral("work"), QStringLiteral("")});
        add({QStringLiteral("Loose"), QString(), QStringLiteral("Home"), false});
        add({QStringLiteral("Ben"), QStringLiteral("Birthdays"), QStringLiteral("Gift")});
        // Runs after the last add, so that the categories are taken from all six reminders.
        RemindersModule::SyncCategoriesFromReminders();
    }

    RefusingEditor& open()
    {
        // A second call destroys the earlier editor, so a reference from the first call is dead
        // afterwards.
        editor = std::make_unique<RefusingEditor>(&host);
        return *editor;
    }

    RemindersModule::ReminderSlot& slotAt(int i)
    {
        return RemindersModule::ReminderTable[static_cast<size_t>(i)];
    }
    // The result of reminderForChange is dereferenced unchecked, so i must be a slot that holds a
    // reminder.
    ReminderClass& reminderAt(int i) { return *RemindersModule::reminderForChange(i); }

    // The slots of the visible cards, by row.
    std::vector<qint32> visibleSlots() const
    {
        std::vector<qint32> out;
        for (const auto& c : editor->State.cards)
            if (c.visible)
                out.push_back(c.slot);
        return out;
    }

    QStringList filterItems() const
    {
        QStringList items;
        for (int i = 0; i < editor->Combo2->count(); ++i)
            items << editor->Combo2->itemText(i);
        return items;
    }

    // Chooses a filter item as the user does.
    void chooseFilter(const QString& text)
    {
        const int i = editor->Combo2->findText(text);
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_GE(i, 0) << text.toStdString();
        editor->Combo2->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so it is emitted by hand.
        emit editor->Combo2->activated(i);
    }

    // A click on card `row`'s title.
    void clickTitle(int row)
    {
        QLabel* l = editor->card(row).Label1;
        QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    FakeEditorHost host;
    std::unique_ptr<RefusingEditor> editor;
};

} // namespace editortest
