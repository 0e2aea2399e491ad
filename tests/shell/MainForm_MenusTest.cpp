/*
 * Checks what the menus lead to: the tray icon's entries, the "Reminders" button and the close
 * button's menu handler. The fake menu service returns an answer queued beforehand and records
 * what it was shown, so a test fixes the choice first and then asks for the menu. Entries are
 * known by index with separators counted, which ties the order of the texts to the numbers used
 * here. The editor and setup windows are shared instances, so the tests that look at them unload
 * them afterwards.
 */
#include "AutoHideFixture.h"
#include "editing/gui/frmReminderEdit.h"
#include "shell/frmProgramSetup.h"
#include "widgets/wbButton.h"

namespace {

// Keeps separators as "-", so a text's place in the list is also the index the menu answers with.
QStringList texts(const QList<platform::MenuItem>& items)
{
    QStringList r;
    for (const platform::MenuItem& i : items)
        r << i.text;
    return r;
}

class TrayMenuTest : public AutoHideFixture
{
protected:
    // Hides the toolbar in the notification area and opens the icon's menu there, answering
    // `choice`.
    void chooseFromTrayMenu(int choice)
    {
        showForm();
        form->AutoHide_HideProc(MainForm::HideMode_Tray, -1, -1, false);
        // With fades on, the toolbar is still visible when the hide call returns; this finishes
        // the fade before the menu is opened.
        runFades();
        ASSERT_FALSE(form->isVisible());
        // Queued before the request, because the menu is answered while requestMenu runs. An
        // answer of -1 stands for a dismissed menu.
        services.menus.answers = {choice};
        services.pointer.set(1000, 760);
        ASSERT_TRUE(services.tray.requestMenu());
    }
};

TEST_F(TrayMenuTest, IconMenuHasItsTextsAtThePointer)
{
    chooseFromTrayMenu(-1);
    ASSERT_EQ(services.menus.shown.size(), 1);
    EXPECT_EQ(texts(services.menus.shown[0].items),
              QStringList({"Show Toolbar", "-", "Add new reminder...", "-", "View Reminders", "View Notes",
                           "-", "Setup...", "-", "Exit Tolvane"}));
    EXPECT_EQ(services.menus.shown[0].at, QPoint(1000, 760));
    // Dismissed: the toolbar stays in the notification area.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(services.tray.isShown());
}

struct TrayChoiceRow
{
    const char* name;
    // Counts the separators at 1, 3, 6 and 8, so "Setup..." is 7.
    int index;
};

class TrayChoiceTest : public TrayMenuTest, public ::testing::WithParamInterface<TrayChoiceRow>
{};

// Every entry but "Exit Tolvane" brings the toolbar back first, without a fade even with fades
// on, and lets window events run before its window opens.
TEST_P(TrayChoiceTest, BringsTheToolbarBackAtOnce)
{
    // Fades are on for the hide as well, so the test shows that only the way back skips them.
    Settings::IsWindowsXP = true;
    Settings::Global_UseTransparency = true;
    chooseFromTrayMenu(GetParam().index);
    EXPECT_TRUE(form->Toolbar_Visible());
    // No entry for the form means no fade was started, not merely that one has finished.
    EXPECT_EQ(GlobalTransparency().entryFor(form.get()), nullptr);
    EXPECT_EQ(form->geometry(), QRect(200, 100, 333, 20));
    EXPECT_FALSE(services.tray.isShown());
    // At least one pump: the test sets no upper limit, as an entry may need more.
    EXPECT_GE(services.eventPump.pumps, 1);
    EXPECT_EQ(closeCounter.closes, 0);
}

// Index 9 is left out because it unloads the toolbar and does not bring it back.
INSTANTIATE_TEST_SUITE_P(Entries, TrayChoiceTest,
                         ::testing::Values(TrayChoiceRow{"ShowToolbar", 0},
                                           TrayChoiceRow{"AddNewReminder", 2},
                                           TrayChoiceRow{"ViewReminders", 4}, TrayChoiceRow{"ViewNotes", 5},
                                           TrayChoiceRow{"Setup", 7}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TrayMenuTest, SetupOpensTheSetupDialog)
{
    chooseFromTrayMenu(7);
    ASSERT_NE(frmProgramSetup::instance(), nullptr);
    EXPECT_TRUE(frmProgramSetup::instance()->isVisible());
    // The dialog is shared and would otherwise still be open for the next test.
    frmProgramSetup::Unload();
}

TEST_F(TrayMenuTest, ViewRemindersOpensTheReminderEditor)
{
    chooseFromTrayMenu(4);
    ASSERT_NE(frmReminderEdit::instance(), nullptr);
    EXPECT_TRUE(frmReminderEdit::instance()->isVisible());
    frmReminderEdit::Unload();
}

// The toolbar's "Reminders" button opens the same shared editor, again on a second click.
TEST_F(AutoHideFixture, RemindersButtonOpensTheReminderEditor)
{
    showForm();
    emit form->wbButton5->Click();
    frmReminderEdit* editor = frmReminderEdit::instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Reminders"));
    emit form->wbButton5->Click();
    // The second click must find the window already there; a new one would lose what is being
    // edited in the first.
    EXPECT_EQ(frmReminderEdit::instance(), editor);
    frmReminderEdit::Unload();
}

TEST_F(TrayMenuTest, ExitUnloadsWithoutShowingTheToolbar)
{
    // Index 9 is the last entry. No pump follows it, unlike the others, since there is no toolbar
    // to bring back and no window to open.
    chooseFromTrayMenu(9);
    EXPECT_EQ(closeCounter.closes, 1);
    EXPECT_EQ(services.eventPump.pumps, 0);
}

TEST_F(AutoHideFixture, HideMenuChoiceIsTheIndexAndNothingElse)
{
    showForm();
    // Index 3 is the unload entry, yet nothing closes: the handler only notes the choice, and
    // acting on it is left to the code that opened the menu.
    form->mnuHideOptions_Click(3);
    EXPECT_EQ(form->HideMenu_Choice, 3);
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(closeCounter.closes, 0);
}

} // namespace
