// The toolbar comes back inside a screen when the screens change under it: a monitor that went
// away, a screen made smaller.
#include "AutoHideFixture.h"

#include "platform/Geometry.h"

namespace {

using platform::kTwipsPerPixel;

class ToolbarScreens : public AutoHideFixture
{
protected:
    ToolbarScreens()
    {
        services.screens.geometry = QRect(0, 0, 1600, 900);
        // What the start-up connects.
        services.screens.setChangeHandler([this] { form->keepInsideScreens(); });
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

} // namespace
