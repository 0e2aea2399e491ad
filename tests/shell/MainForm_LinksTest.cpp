/*
 * Checks how the toolbar and the "My Links" menus work together. The fixture builds a real
 * MainForm over fake services and a small link tree; a press on the button opens the cascade from
 * it, and the form's timers or a press on its surface take it down again. Hiding and unloading are
 * separate steps, and the unloaded windows are deleted later still, so tests flush deferred
 * deletes before expecting them gone. The tree, the count of loaded menus and the registered
 * toolbar are global, which makes the order of set-up and clean-up matter.
 */
#include "TestServices.h"

#include "editing/gui/frmReminderEdit.h"
#include "links/LinksHost.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksMenuV2.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/Geometry.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1_Help.h"
#include "shell/Settings.h"
#include "shell/frmHTMLview.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmWizard.h"
#include "widgets/TransparencyClass.h"
#include "widgets/wbButton.h"

#include <QCoreApplication>
#include <QTest>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::kTwipsPerPixel;

// The toolbar's side of "My Links": the button opens the top menu, the toolbar's two timers
// hide and unload the cascade, a press on its surface unloads it, and the link commands reach
// the program's windows through the toolbar's host.
class ToolbarLinks : public ::testing::Test
{
protected:
    ToolbarLinks()
    {
        // Set before the form is made and placed, as the menu positions below are worked out from
        // this screen.
        ts.screens.geometry = QRect(0, 0, 1600, 900);
        // Without fades a menu is shown or hidden at once, so visibility can be checked straight
        // after a call.
        Settings::Global_UseTransparency = false;
        Module1::resetLinksMenus();
        form = std::make_unique<MainForm>();
        MessageWinRoutines::setToolbar(form.get());
        place(200, 100);
        // The resulting tree has a plain link as row 0 and the category "Sub" as row 1, with a
        // single About link inside it. Tests rely on these rows and on there being two menus in
        // all.
        auto sub = std::make_shared<LinksData>();
        sub->Add_Link(QStringLiteral("help:about"), QStringLiteral("About"), {}, 0, 0);
        Module1::Links_Root = std::make_shared<LinksData>();
        Module1::Links_Root->Add_Link(QStringLiteral("https://example.com"), QStringLiteral("Example"), {}, 0,
                                      0);
        Module1::Links_Root->Add_Category(QStringLiteral("Sub"), 1, sub);
    }
    ~ToolbarLinks() override
    {
        // The menus go first, and their deferred deletes are run while the form, their parent,
        // still exists.
        Module1::resetLinksMenus();
        flushDeletes();
        frmProgramSetup::Unload();
        frmLinksEdit::Unload();
        frmNotesEditor::Unload();
        frmWizard::Unload();
        Module1::resetHelp();
        // The registered pointer is cleared before the form is destroyed, so nothing can reach the
        // toolbar through it afterwards.
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        // Catches deletes that closing the windows or destroying the form has posted; otherwise
        // they would run in the next test.
        flushDeletes();
        Module1::Links_Root.reset();
        resetGlobalTransparency();
    }

    // Qt deletes such objects from its event loop, which is not running between the lines of a
    // test, so the events are sent by hand.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Takes pixels, left first. The form's own call takes twips and the top first, so the two are
    // swapped here.
    void place(int left, int top)
    {
        form->applyStartupGeometry(top * kTwipsPerPixel, left * kTwipsPerPixel,
                                   MainForm::DesignWidth * kTwipsPerPixel);
    }
    void pressMyLinks() { QTest::mouseClick(form->wbButton2, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); }
    static LinksMenuV2* topWindow() { return LinksMenuV2::windowOf(Module1::Main_LinksMenu.data()); }

    // Declared before the form, so it is made first and destroyed last and the form has its
    // services for its whole life.
    testsupport::TestServices ts;
    std::unique_ptr<MainForm> form;
};

TEST_F(ToolbarLinks, MyLinksOpensTheTopMenuBelowOrAboveTheToolbar)
{
    pressMyLinks();
    LinksMenuV2* menu = topWindow();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->protocol().IsMainForm);
    // The toolbar is 20 pixels high, so its lower edge, and the menu's top, is at 100 + 20 = 120.
    EXPECT_EQ(menu->pos(), QPoint(200, 120)) << "at the toolbar's left, below it";
    EXPECT_EQ(menu->parent(), form.get());
    // One menu for the top level and one for "Sub": the category's menu is counted although
    // nothing has opened it yet.
    EXPECT_EQ(Module1::LinksMenu_Count, 2);
    EXPECT_TRUE(Module1::mainLinksMenuVisible());

    Module1::Unload_All_LinksMenus();
    // The lower edge comes to 890, which leaves 10 pixels of the 900. The menu does not fit there,
    // so its bottom has to meet the toolbar's top.
    place(300, 870);
    pressMyLinks();
    menu = topWindow();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->pos(), QPoint(300, 870 - menu->height())) << "above the toolbar near the bottom";

    // Room below it down to the screen's bottom, not down to a taskbar there.
    Module1::Unload_All_LinksMenus();
    ts.screens.areas = {QRect(0, 0, 1600, 874)};
    // Read now, while the unloaded window still waits for its deferred delete; the new position is
    // worked out from it.
    const int high = menu->height();
    // A menu below would end at 884, which is 10 past the usable 874 but still within the screen's
    // 900. Only a check against the usable area sends it above.
    place(300, 874 - MainForm::DesignHeight - high + 10);
    pressMyLinks();
    menu = topWindow();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->pos(), QPoint(300, 874 - MainForm::DesignHeight - high + 10 - high))
        << "above the toolbar near a taskbar";
}

TEST_F(ToolbarLinks, AnEmptyTreeOpensNothing)
{
    Module1::Links_Root = std::make_shared<LinksData>();
    pressMyLinks();
    // An empty menu must not be left loaded either, so both the pointer and the count are checked.
    EXPECT_TRUE(Module1::Main_LinksMenu.isNull());
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
}

TEST_F(ToolbarLinks, TheToolbarsTimersHideAndUnloadTheCascade)
{
    pressMyLinks();
    // A QPointer turns null when the window is deleted, which lets the test tell a hidden window
    // from a deleted one.
    const QPointer<LinksMenuV2> menu = topWindow();
    form->Win98HideForms.setEnabled(true);
    form->Win98HideForms.fire();
    EXPECT_FALSE(form->Win98HideForms.isEnabled());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(form->UnloadFormsTimer.isEnabled()) << "the top window's HideForm";
    // Hiding keeps both menus loaded; the second timer is what removes them.
    EXPECT_EQ(Module1::LinksMenu_Count, 2);
    form->UnloadFormsTimer.fire();
    EXPECT_FALSE(form->UnloadFormsTimer.isEnabled());
    // The count drops at the unload itself, before the windows are deleted.
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    flushDeletes();
    EXPECT_TRUE(menu.isNull());
    // A hide that comes after the unload finds no menu.
    form->Win98HideForms.setEnabled(true);
    form->Win98HideForms.fire();
    // With no menu left to hide, the unload timer must stay off, or it could take down a cascade
    // opened later.
    EXPECT_FALSE(form->UnloadFormsTimer.isEnabled());
}

TEST_F(ToolbarLinks, APressOnTheToolbarUnloadsAndAPendingUnloadRunsFirst)
{
    pressMyLinks();
    QPointer<LinksMenuV2> first = topWindow();
    // The handlers are called directly with button 1 and a point on the toolbar's own surface,
    // away from its buttons.
    form->Form_MouseDown(1, 0, 50, 5);
    form->Form_MouseUp(1, 0, 50, 5);
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    flushDeletes();
    EXPECT_TRUE(first.isNull());

    pressMyLinks();
    first = topWindow();
    // Stands for a cascade that has been hidden but not yet unloaded. If the press left this timer
    // running, it would later unload the new cascade.
    form->UnloadFormsTimer.setEnabled(true);
    pressMyLinks();
    EXPECT_FALSE(form->UnloadFormsTimer.isEnabled());
    // Two and not four: the old pair was unloaded before the new one was counted.
    EXPECT_EQ(Module1::LinksMenu_Count, 2) << "only the new cascade";
    EXPECT_NE(topWindow(), first.data());
}

// The commands' windows as the toolbar opens them.
TEST_F(ToolbarLinks, TheHostOpensTheProgramsWindows)
{
    LinksHost& host = form->linksHost();
    host.showReminderEditor();
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    ASSERT_NE(frmReminderEdit::instance(), nullptr);
    EXPECT_TRUE(frmReminderEdit::instance()->isVisible());
    // Closed here because the fixture's clean-up does not unload this window.
    frmReminderEdit::Unload();

    host.showLinksEditor();
    ASSERT_NE(frmLinksEdit::loaded(), nullptr);
    EXPECT_TRUE(frmLinksEdit::loaded()->isVisible());
    host.showNotesEditor();
    ASSERT_NE(frmNotesEditor::loaded(), nullptr);
    EXPECT_TRUE(frmNotesEditor::loaded()->isVisible());
    host.showSetupWizard();
    ASSERT_NE(frmWizard::instance(), nullptr);
    EXPECT_TRUE(frmWizard::instance()->isVisible());
    // Boxes put up while the earlier windows opened are dropped, so the single box expected at the
    // end can only come from the calls that follow.
    ts.dialogs.clear();

    host.showProgramSetup();
    ASSERT_NE(frmProgramSetup::instance(), nullptr);
    EXPECT_TRUE(frmProgramSetup::instance()->isVisible());

    host.showHelpContents();
    // For help only loading is checked; the clean-up gets rid of it through resetHelp.
    ASSERT_NE(frmHTMLview::loaded(), nullptr);

    host.showAboutBox();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, Module1::aboutText());
    EXPECT_EQ(ts.dialogs.calls()[0].title, "About...");
}

// End to end: rest on the category, click its About row.
TEST_F(ToolbarLinks, AClickOnAMenuRowRunsItsCommand)
{
    pressMyLinks();
    LinksMenuV2* menu = topWindow();
    ASSERT_TRUE(menu);
    LinksMenuProtocol& top = menu->protocol();
    // Row 1 is the category. Its position comes from the menu's own layout, so a change of row
    // height does not break the test.
    const int subTop = top.layout().rows[1].captionTop;
    top.Form_MouseMove(40, subTop + 2);
    // Called directly in place of waiting for the delay after which a category under the pointer
    // opens.
    top.ShowMenuTimer_Timer();
    LinksMenuV2* sub = LinksMenuV2::windowOf(top.ChildForm.data());
    ASSERT_TRUE(sub && sub->isVisible());
    // The move makes the row under the pointer current before the click arrives at the same point.
    sub->protocol().Form_MouseMove(40, 30);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    // Lets anything the click has posted run before the box is looked for.
    QCoreApplication::processEvents();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, Module1::aboutText());
    // Choosing a command takes down the whole cascade, not just the menu that was clicked.
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
}

} // namespace
