// The toolbar comes back inside a screen when the screens change under it: a monitor that went
// away, a screen made smaller.
#include "AutoHideFixture.h"

#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmTextbox.h"

namespace {

using platform::kTwipsPerPixel;

class ToolbarScreens : public AutoHideFixture
{
protected:
    ToolbarScreens()
    {
        services.screens.geometry = QRect(0, 0, 1600, 900);
        // What the start-up connects.
        services.screens.setChangeHandler([this] { form->screensChanged(); });
    }
    ~ToolbarScreens() override { services.screens.setChangeHandler({}); }
};

TEST_F(ToolbarScreens, AScreenThatShrinksOrGoesAwayBringsTheToolbarBack)
{
    const struct
    {
        const char* name;
        QPoint place;
        QRect primary;
        QList<QRect> others;
        QPoint expected;
    } rows[] = {
        {"the screen made smaller", QPoint(1200, 800), QRect(0, 0, 1024, 600), {}, QPoint(691, 580)},
        {"a smaller screen that still shows it",
         QPoint(600, 300),
         QRect(0, 0, 1024, 600),
         {},
         QPoint(600, 300)},
        {"the monitor on the right went away",
         QPoint(1800, 400),
         QRect(0, 0, 1600, 900),
         {},
         QPoint(1267, 400)},
        {"on a monitor that stays",
         QPoint(1800, 400),
         QRect(0, 0, 1600, 900),
         {QRect(1600, 0, 1280, 1024)},
         QPoint(1800, 400)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.screens.geometry = QRect(0, 0, 3000, 2000);
        services.screens.others.clear();
        placeAt(row.place.x(), row.place.y());
        showForm();
        services.screens.geometry = row.primary;
        services.screens.others = row.others;
        services.screens.change();
        EXPECT_EQ(form->placedGeometry().topLeft(), row.expected);
        EXPECT_EQ(form->ToolbarRect.Left, row.expected.x()) << "auto-hide's place follows";
    }
}

// A toolbar hidden when the screen changes comes back inside the screen at its next show; one
// shrunk to a strip no screen shows comes back at once.
TEST_F(ToolbarScreens, AHiddenToolbarComesBackInsideTheScreen)
{
    const struct
    {
        const char* name;
        bool tray;
        qint32 mode;
        bool backAtOnce;
    } rows[] = {
        {"hidden in the notification area", true, MainForm::HideMode_Tray, false},
        {"shrunk to a strip", false, MainForm::HideMode_Up, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.screens.geometry = QRect(0, 0, 1600, 900);
        services.tray.available = row.tray;
        placeAt(1200, 800);
        showForm();
        form->AutoHide_HideProc(row.mode, -1, -1, true);
        runShrink();
        runFades();
        ASSERT_FALSE(form->Toolbar_Visible());
        services.screens.geometry = QRect(0, 0, 1024, 600);
        services.screens.change();
        EXPECT_EQ(form->Toolbar_Visible(), row.backAtOnce);
        if (!row.backAtOnce)
            form->AutoHide_ShowProc(true);
        runFades();
        EXPECT_TRUE(form->Toolbar_Visible());
        EXPECT_EQ(form->placedGeometry(), QRect(691, 580, MainForm::DesignWidth, MainForm::DesignHeight));
    }
}

// The message windows beside a toolbar at the foot of the screen and the text box come back
// inside a screen made smaller, with the toolbar.
TEST_F(ToolbarScreens, TheOtherWindowsComeBackWithTheToolbar)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    MessageWinRoutines::resetMessageWindows();
    placeAt(680, 880);
    showForm();
    std::vector<QPointer<frmImportantRWin>> windows;
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = i + 1;
        r->rs_Reminder_Type = 1;
        RemindersModule::ReminderTable[size_t(i)] = {-1, 0, r};
        MessageWinRoutines::ShowMessageWindow(i);
        windows.push_back(MessageWinRoutines::MessageWindowTable[size_t(i)].Window);
        ASSERT_TRUE(windows.back());
    }
    ASSERT_EQ(windows[0]->pos(), QPoint(1013, 822));
    ASSERT_EQ(windows[1]->pos(), QPoint(426, 822));
    frmTextbox& box = frmTextbox::instance();
    box.move(1300, 100);
    frmTextbox::toggleVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    services.screens.geometry = QRect(0, 0, 1024, 600);
    services.screens.change();
    EXPECT_EQ(form->placedGeometry().topLeft(), QPoint(680, 580));
    EXPECT_EQ(windows[0]->pos(), QPoint(1024 - 253, 522));
    EXPECT_EQ(windows[1]->pos(), QPoint(426, 522));
    EXPECT_EQ(box.frameGeometry().topRight(), QPoint(1023, 100));

    frmTextbox::toggleVisible();
    frmTextbox::Unload();
    MessageWinRoutines::resetMessageWindows();
    RemindersModule::resetReminderTable();
}

} // namespace
