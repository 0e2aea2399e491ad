#include "AutoHideFixture.h"

#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"

namespace {

// An open "My Links" menu counts as activity: the toolbar does not auto-hide under it; once the
// menu is gone it does, and a hide unloads any menu still there.
TEST_F(AutoHideFixture, AnOpenLinkMenuKeepsTheToolbarUp)
{
    Module1::resetLinksMenus();
    Module1::Links_Root = std::make_shared<LinksData>();
    Module1::Links_Root->Add_Link(QStringLiteral("https://example.com"), QStringLiteral("Example"), {}, 0, 0);
    showForm();
    QTest::mouseClick(form->wbButton2, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_TRUE(Module1::mainLinksMenuVisible());
    idleAndCheck();
    EXPECT_FALSE(form->HidingNow);
    EXPECT_TRUE(form->Toolbar_Visible());

    // Hidden but still loaded (Hide_All): no longer activity; the hide unloads it.
    Module1::Hide_All_LinksMenus();
    idleAndCheck();
    EXPECT_FALSE(form->Toolbar_Visible());
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    runShrink();
    Module1::resetLinksMenus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::Links_Root.reset();
}

} // namespace
