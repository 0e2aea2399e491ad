// The toolbar comes back inside a screen when the screens change under it: a monitor that went
// away, a screen made smaller, a panel over its place.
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
    ~ToolbarScreens() override
    {
        services.screens.setChangeHandler({});
        frmTextbox::Unload();
        MessageWinRoutines::resetMessageWindows();
        RemindersModule::resetReminderTable();
    }

    // The toolbar at (680, 880), at the foot of the screen, the windows of two message reminders
    // beside it (`windows`) and the text box shown with its corner at `boxAt`.
    void showWindowsAtTheFoot(const QPoint& boxAt)
    {
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        MessageWinRoutines::resetMessageWindows();
        placeAt(680, 880);
        showForm();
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
        frmTextbox::toggleVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box()));
        box().move(boxAt);
        ASSERT_EQ(box().frameGeometry().topLeft(), boxAt);
    }

    static frmTextbox& box() { return frmTextbox::instance(); }

    std::vector<QPointer<frmImportantRWin>> windows;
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

// A toolbar saved where a panel covers it starts in the nearest place the panels leave; one on an
// edge of the screen where no panel stands stays there. Screens of 1600 by 900 pixels.
TEST_F(ToolbarScreens, AToolbarSavedUnderAPanelStartsWhereThePanelsLeaveRoom)
{
    const QRect screen(0, 0, 1600, 900);
    const QRect below(0, 0, 1600, 874);  // a taskbar of 26 pixels at the bottom
    const QRect above(0, 30, 1600, 870); // a panel of 30 pixels at the top
    const QRect right(1600, 0, 1280, 1024);
    const struct
    {
        const char* name;
        QList<QRect> areas;
        QList<QRect> others;
        QPoint saved;
        QPoint expected;
    } rows[] = {
        {"wholly under a bottom panel", {below}, {}, QPoint(640, 880), QPoint(640, 854)},
        {"4 pixels of it above a bottom panel", {below}, {}, QPoint(640, 870), QPoint(640, 854)},
        {"flush with the top of a bottom panel stays", {below}, {}, QPoint(640, 854), QPoint(640, 854)},
        {"at the top edge, the panel at the bottom", {below}, {}, QPoint(640, 0), QPoint(640, 0)},
        {"at the top edge under a top panel", {above}, {}, QPoint(640, 0), QPoint(640, 30)},
        {"at the bottom edge, the panel at the top", {above}, {}, QPoint(640, 880), QPoint(640, 880)},
        {"beside a left panel stays", {QRect(48, 0, 1552, 900)}, {}, QPoint(48, 400), QPoint(48, 400)},
        {"40 pixels of it beside a left panel stay",
         {QRect(48, 0, 1552, 900)},
         {},
         QPoint(-245, 400),
         QPoint(-245, 400)},
        {"33 pixels of it beside a left panel",
         {QRect(48, 0, 1552, 900)},
         {},
         QPoint(-252, 400),
         QPoint(48, 400)},
        {"on the screen but under a right panel",
         {QRect(0, 0, 1552, 900)},
         {},
         QPoint(1560, 400),
         QPoint(1552 - MainForm::DesignWidth, 400)},
        {"at the foot of a second screen, the panel on the first",
         {below},
         {right},
         QPoint(1800, 1004),
         QPoint(1800, 1004)},
        {"under the panel of the first of two screens", {below}, {right}, QPoint(640, 880), QPoint(640, 854)},
        {"no panel", {}, {}, QPoint(640, 880), QPoint(640, 880)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.screens.geometry = screen;
        services.screens.others = row.others;
        services.screens.areas = row.areas;
        // As the start-up places it.
        placeAt(row.saved.x(), row.saved.y());
        form->keepInsideScreens();
        showForm();
        EXPECT_EQ(form->placedGeometry().topLeft(), row.expected);
        EXPECT_EQ(form->pos(), row.expected);
        EXPECT_EQ(form->ToolbarRect.Top, row.expected.y()) << "auto-hide's place follows";
    }
}

// A panel added or grown while the program runs moves the toolbar, the message windows beside it
// and the text box out from under it; a panel that goes away moves nothing.
TEST_F(ToolbarScreens, APanelAddedWhileTheProgramRunsMovesTheWindowsFromUnderIt)
{
    showWindowsAtTheFoot(QPoint(1300, 880));
    services.screens.areas = {QRect(0, 0, 1600, 874)};
    services.screens.change();
    EXPECT_EQ(form->placedGeometry().topLeft(), QPoint(680, 854));
    EXPECT_EQ(form->ToolbarRect.Bottom, 874);
    EXPECT_EQ(windows[0]->pos(), QPoint(1013, 874 - 78));
    EXPECT_EQ(windows[1]->pos(), QPoint(426, 874 - 78));
    EXPECT_EQ(box().frameGeometry().bottomLeft(), QPoint(1300, 873)) << "its top was under the panel";

    services.screens.areas = {};
    services.screens.change();
    EXPECT_EQ(form->placedGeometry().topLeft(), QPoint(680, 854));
    EXPECT_EQ(windows[0]->pos(), QPoint(1013, 874 - 78));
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
    showWindowsAtTheFoot(QPoint(1300, 100));
    services.screens.geometry = QRect(0, 0, 1024, 600);
    services.screens.change();
    EXPECT_EQ(form->placedGeometry().topLeft(), QPoint(680, 580));
    EXPECT_EQ(windows[0]->pos(), QPoint(1024 - 253, 522));
    EXPECT_EQ(windows[1]->pos(), QPoint(426, 522));
    EXPECT_EQ(box().frameGeometry().topRight(), QPoint(1023, 100));
}

} // namespace
