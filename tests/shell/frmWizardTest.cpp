// The setup wizard offscreen on a shown toolbar: its pages, finishing, placing the toolbar,
// the hide test and closing without finishing.
#include "shell/frmWizard.h"

#include "AutoHideFixture.h"
#include "engine/TimeRoutines.h"
#include "gui/CaptionSweep.h"
#include "platform/Dialogs.h"
#include "platform/gui/Colors.h"
#include "shell/Module1_Help.h"
#include "shell/Module1_Settings.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmHTMLview.h"
#include "shell/frmProgramSetup.h"
#include "shell/mdlTray.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>

namespace {

// The toolbar's full-size rectangle in pixels. Saved and stored positions are checked at 15 units
// per pixel, so x 200 is expected as 3000 and width 333 as 4995.
const QRect kShown(200, 100, 333, 20);

// What the wizard may change, to compare before and after.
struct Snapshot
{
    // Fields are filled by position in snapshot(), and wait and mode share a type, so swapping
    // those two would still compile.
    QString format;
    qint32 wait, mode;
    bool autohide;
    // An empty optional means there is no entry at all, which differs from an entry with an empty
    // text.
    std::optional<QString> autostart;
    // The defaulted comparison takes in each field, so a new one is compared as soon as snapshot()
    // fills it.
    bool operator==(const Snapshot&) const = default;
};

class WizardTest : public AutoHideFixture
{
protected:
    // Gives the shared settings start values that differ from what Finish stores, so a written
    // value can be told from an untouched one: 25000 against 10000 for the wait, and mode 2
    // against 4 or -1.
    WizardTest()
    {
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        Settings::Global_Autohide_WaitTime = 25000;
        Settings::Global_Autohide_Enabled = false;
        Settings::Global_Autohide_SelectedHideMode = 2;
        showForm();
    }
    // A derived destructor runs before that of its base, so the wizard is unloaded while
    // AutoHideFixture is still whole. DateFormat is static and would otherwise carry over into the
    // next test.
    ~WizardTest() override
    {
        frmWizard::Unload();
        Module1::resetHelp();
        TimeRoutines::DateFormat = QLatin1String(TimeRoutines::DefaultDateFormat);
    }

    // Waits for the window to be exposed, so that later clicks and visibility checks meet a wizard
    // that is really shown. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    frmWizard& open()
    {
        frmWizard* w = frmWizard::showWizard();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
    // Looks the wizard up afresh at each call, since closing and reopening replaces it. Use it
    // only while one is open: the pointer is dereferenced without a check.
    frmWizard& wiz() { return *frmWizard::instance(); }
    // On the last page the same button is "Finish". From page 0, five calls reach page 5 and a
    // sixth finishes and closes the wizard.
    void next() { QTest::mouseClick(wiz().NextButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    void previous() { QTest::mouseClick(wiz().PreviousButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    // Clicks near the left end, because a QRadioButton reacts only over its indicator and text,
    // and the middle of a wide button can lie outside both.
    void clickOption(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8)); }
    // deleteLater() takes effect only when deferred deletes are delivered, and no event loop is
    // running here to do that, so they are sent by hand.
    void closeWizard()
    {
        wiz().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Snapshot snapshot() const
    {
        return {TimeRoutines::DateFormat, Settings::Global_Autohide_WaitTime,
                Settings::Global_Autohide_SelectedHideMode, Settings::Global_Autohide_Enabled,
                services.autostart.entry};
    }
    // Gives false when no viewer is loaded, so a missing help window fails the expectation instead
    // of crashing. Only the end of the path is compared, so the folder holding the help does not
    // matter.
    bool helpShownOnToolbarPage() const
    {
        frmHTMLview* viewer = frmHTMLview::loaded();
        return viewer &&
               viewer->WebBrowser1->source().toLocalFile().endsWith(QLatin1String("/help/toolbar.html"));
    }
    bool isBold(int step) { return wiz().Label3[size_t(step)]->font().bold(); }
    // The colour comes back as a plain number for comparing with literals: 0xFF0000 for the
    // current step, 0xC00000 for the others.
    quint32 stepColor(int step)
    {
        return platform::refFromColor(wiz().Label3[size_t(step)]->palette().color(QPalette::WindowText));
    }
};

// The answers offered at the start do not all mirror the settings: both check boxes are ticked and
// Option2[0] is chosen although the fixture turned auto-hide off and set mode 2. Only the date
// format and the toolbar's place are taken over.
TEST_F(WizardTest, OpensOnTheFirstPageWithHidingLocked)
{
    frmWizard& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Setup Wizard"));
    EXPECT_EQ(w.CurrentPage(), 0);
    EXPECT_TRUE(form->DisableAutoHide_Method());
    EXPECT_EQ(form->DisableAutoHide_Method_ErrStr,
              QStringLiteral("The Hide/Minimize are disabled during the setup Wizard"));
    const QStringList steps{"1- Welcome",  "2- Date format", "3- Position",
                            "4- AutoHide", "5- Start up",    "6- Save new settings"};
    // The step labels stand 18 pixels apart from y 56, so the sixth is expected at 56 + 18 * 5 =
    // 146.
    for (int i = 0; i < frmWizard::PageCount; ++i) {
        EXPECT_EQ(w.Label3[size_t(i)]->text(), steps.at(i));
        EXPECT_EQ(w.Label3[size_t(i)]->y(), 56 + 18 * i);
    }
    EXPECT_TRUE(isBold(0));
    EXPECT_EQ(stepColor(0), 0xFF0000u);
    EXPECT_EQ(stepColor(1), 0xC00000u);
    EXPECT_FALSE(w.PreviousButton->isVisible());
    EXPECT_EQ(w.NextButton->Caption(), QStringLiteral("Next >"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("dd/mm/yyyy"));
    // The last position option stands for the place the toolbar already has, so opening the wizard
    // moves nothing.
    EXPECT_TRUE(w.Option1[3]->isChecked());
    EXPECT_TRUE(w.Option2[0]->isChecked());
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.Check2->isChecked());
    EXPECT_EQ(w.SavedLeft(), 200 * 15);
    EXPECT_EQ(w.SavedTop(), 100 * 15);

    // The close button refuses to shrink the toolbar while the wizard is open.
    clickCloseButton(Qt::LeftButton);
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(services.dialogs.prompts(),
              QStringList{"The Hide/Minimize are disabled during the setup Wizard"});
}

// Opening alone has to restore the full size. The saved place is checked too, as that is where
// closing without finishing puts the toolbar back.
TEST_F(WizardTest, AShrunkToolbarComesBackWhenTheWizardOpens)
{
    form->AutoHide_HideProc(MainForm::HideMode_Up, -1, -1, false);
    runShrink();
    ASSERT_FALSE(form->Toolbar_Visible());
    open();
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_EQ(wiz().SavedLeft(), 200 * 15);
}

TEST_F(WizardTest, NextAndPreviousMoveThroughThePages)
{
    open();
    next();
    EXPECT_EQ(wiz().CurrentPage(), 1);
    EXPECT_TRUE(wiz().PreviousButton->isVisible());
    previous();
    EXPECT_EQ(wiz().CurrentPage(), 0);
    EXPECT_FALSE(wiz().PreviousButton->isVisible()) << "back on the first page";
    // Five clicks go from page 0 to page 5. One more would press "Finish" and leave wiz() with
    // nothing to return.
    for (int i = 0; i < 5; ++i)
        next();
    EXPECT_EQ(wiz().CurrentPage(), 5);
    EXPECT_TRUE(wiz().PagesPicBox[5]->isVisible());
    EXPECT_EQ(wiz().NextButton->Caption(), QStringLiteral("Finish"));
    EXPECT_TRUE(isBold(5));
    EXPECT_EQ(stepColor(5), 0xFF0000u);
    // The mark has to move along, not pile up: each step already passed must have lost its bold
    // type and its highlight colour.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(isBold(i)) << i;
        EXPECT_EQ(stepColor(i), 0xC00000u) << i;
    }
    previous();
    EXPECT_EQ(wiz().NextButton->Caption(), QStringLiteral("Next >"));
    EXPECT_EQ(wiz().CurrentPage(), 4);
}

// One row of answers to give, plus whether an autostart entry exists beforehand.
struct FinishCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    bool autohide;
    // True picks Option2[0], stored as mode 4; false picks Option2[1], stored as mode -1.
    bool tray;
    bool autostart;
    bool entryBefore;
};

class WizardFinish : public WizardTest, public ::testing::WithParamInterface<FinishCase>
{};

// Walks all six pages: the format is typed on page 1, page 2 is passed unchanged, hiding is
// answered on page 3 and autostart on page 4, and the last click on page 5 finishes. The results
// are then checked in memory and in the stored settings.
TEST_P(WizardFinish, StoresEachAnswer)
{
    const FinishCase& c = GetParam();
    if (c.entryBefore)
        services.autostart.entry = QStringLiteral("/old/tolvane");
    open();
    next();
    // Selecting first makes the typed text replace "dd/mm/yyyy" instead of being added to it.
    wiz().Text1->selectAll();
    QTest::keyClicks(wiz().Text1, QStringLiteral("yyyy-mm-dd"));
    next();
    next();
    wiz().Check1->setChecked(c.autohide);
    clickOption(wiz().Option2[c.tray ? 0 : 1]);
    next();
    wiz().Check2->setChecked(c.autostart);
    next();
    next(); // "Finish"

    EXPECT_EQ(frmWizard::instance(), nullptr);
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("yyyy-mm-dd"));
    // The wait becomes 10000 in each row, also where auto-hide is turned off.
    EXPECT_EQ(Settings::Global_Autohide_WaitTime, 10000);
    EXPECT_EQ(Settings::Global_Autohide_Enabled, c.autohide);
    EXPECT_EQ(Settings::Global_Autohide_SelectedHideMode, c.tray ? 4 : -1);
    if (c.autostart) {
        ASSERT_TRUE(services.autostart.entry.has_value());
        EXPECT_EQ(*services.autostart.entry, Settings::startupCommand());
    } else {
        // In the row that starts with "/old/tolvane", declining has to remove the entry, not
        // merely refrain from writing one.
        EXPECT_FALSE(services.autostart.entry.has_value());
    }
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    EXPECT_FALSE(form->DisableAutoHide_Method());
    EXPECT_TRUE(helpShownOnToolbarPage());
    EXPECT_EQ(form->geometry(), kShown);

    // The answers are in the settings at once, for a kill before the exit, with the toolbar's
    // place and "First Time" done.
    const clsRegistryAccess reg;
    const QString user = QLatin1String(Settings::kUserKey);
    EXPECT_EQ(reg.ReadBinary(user, QStringLiteral("DateFormat")), QStringLiteral("yyyy-mm-dd"));
    // The 7 passed to these reads equals none of the expected values, so it cannot be mistaken for
    // a stored answer.
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Autohide_WaitTime"), 7), 10000);
    // True is stored as -1 and false as 0, so a test for 1 would fail.
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Autohide_Enabled"), 7), c.autohide ? -1 : 0);
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Autohide_SelectedHideMode"), 7), c.tray ? 4 : -1);
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), 7), kShown.y() * 15);
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("First Time"), 7), 0);
}

// The last row shows that the chosen hide mode is stored even with auto-hide off: it expects 0 for
// the switch and 4 for the mode.
INSTANTIATE_TEST_SUITE_P(
    Wizard, WizardFinish,
    ::testing::Values(FinishCase{"EverythingTicked", true, true, true, false},
                      FinishCase{"AutoHideOffShrinking", false, false, true, false},
                      FinishCase{"NoStartAtLoginRemovesTheEntry", true, true, false, true},
                      FinishCase{"StartAtLoginReplacesTheEntry", false, true, true, true}),
    [](const ::testing::TestParamInfo<FinishCase>& row) { return std::string(row.param.name); });

TEST_F(WizardTest, EveryPageHoldsItsCaptionsAndNothingOverlaps)
{
    open();
    for (int page = 0; page < frmWizard::PageCount; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(wiz().CurrentPage(), page);
        testsupport::CaptionSweepOptions o;
        // The text box is measured with its longest value only on the page that shows it;
        // isVisibleTo() is false while its page is hidden.
        if (wiz().Text1->isVisibleTo(&wiz()))
            o.longestValues = {{wiz().Text1, "dd/mm/yyyy"}};
        EXPECT_GT(testsupport::sweepCaptions(&wiz(), o), 0);
        // No click on the last page: it would finish and close the wizard while the loop still
        // needs it.
        if (page + 1 < frmWizard::PageCount)
            next();
    }
}

// A format the program cannot read its dates back in is refused on the page that asks for it,
// with the setup dialog's message; the page stays until the format is usable.
TEST_F(WizardTest, TheDateFormatPageRefusesAnUnusableFormatOnNext)
{
    // The refused samples include formats without separators, one that lacks the month and holds
    // markup, and an empty one.
    for (const char* format : {"ddmmyyyy", "yyyymmdd", "dd/yyyy <b>", ""}) {
        SCOPED_TRACE(format);
        // The recorded dialogs are emptied each round, so the count of 1 below belongs to this
        // format alone.
        services.dialogs.clear();
        open();
        next();
        ASSERT_EQ(wiz().CurrentPage(), frmWizard::DateFormatPage);
        wiz().Text1->setText(QLatin1String(format));
        next();
        ASSERT_EQ(services.dialogs.calls().size(), 1);
        EXPECT_EQ(services.dialogs.calls().at(0).prompt, frmProgramSetup::dateFormatMessage());
        EXPECT_EQ(platform::msgBoxIcon(services.dialogs.calls().at(0).style), platform::vbExclamation);
        EXPECT_EQ(wiz().CurrentPage(), frmWizard::DateFormatPage);
        EXPECT_EQ(wiz().Text1->text(), QLatin1String(format)) << "the typing stays to be mended";

        wiz().Text1->setText(QStringLiteral("dd.mm.yyyy"));
        // From page 1, four clicks reach page 5 and the fifth finishes, which also closes the
        // wizard for the next round.
        for (int i = 0; i < 5; ++i)
            next();
        EXPECT_EQ(services.dialogs.calls().size(), 1) << "a usable format passes";
        EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("dd.mm.yyyy"));
        // Without this reset the next round would begin with "dd.mm.yyyy" already set, and its
        // last check would pass even if Finish stored nothing.
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
    }
}

// Going back does not check the text, so an unusable format cannot hold the user on the page.
TEST_F(WizardTest, PreviousLeavesTheDateFormatPageWhateverItHolds)
{
    open();
    next();
    wiz().Text1->setText(QStringLiteral("ddmmyyyy"));
    previous();
    EXPECT_EQ(wiz().CurrentPage(), 0);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
}

// The box's limit is one of typing: a longer format already set is shown and stored whole.
TEST_F(WizardTest, AStoredFormatLongerThanTheTypingLimitIsKeptWhole)
{
    // This text has 38 characters, and the assertion below keeps the sample above 30 should
    // someone shorten it.
    const QString format = QStringLiteral("dd/mm/yyyy (day, month and year of it)");
    ASSERT_GT(format.size(), 30);
    TimeRoutines::DateFormat = format;
    open();
    EXPECT_EQ(wiz().Text1->text(), format);
    for (int i = 0; i < 6; ++i)
        next();
    EXPECT_TRUE(services.dialogs.calls().empty());
    EXPECT_EQ(TimeRoutines::DateFormat, format);
}

TEST_F(WizardTest, ADateFormatPaddedWithNulsShowsAndStoresWithoutThem)
{
    // QString counts NUL as a character, so this value is 11 long and would not equal the 8
    // visible characters unless the padding is cut.
    TimeRoutines::DateFormat = QStringLiteral("mm/dd/yy") + QString(3, QChar(0));
    open();
    EXPECT_EQ(wiz().Text1->text(), QStringLiteral("mm/dd/yy"));
    for (int i = 0; i < 6; ++i)
        next();
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("mm/dd/yy"));
}

// The option is an index into Option1, and the point is the toolbar's expected top-left corner in
// pixels.
struct PlaceCase
{
    const char* name;
    int option;
    QPoint at;
};

class WizardPlacement : public WizardTest, public ::testing::WithParamInterface<PlaceCase>
{};

// With a toolbar 333 wide, the right-hand case expects 1600 - 333 - 70 = 1197. The move must
// follow the click itself, without Next or Finish.
TEST_P(WizardPlacement, MovesTheToolbarAtOnceOnA1600By900Screen)
{
    services.screens.geometry = QRect(0, 0, 1600, 900);
    open();
    clickOption(wiz().Option1[2]); // somewhere else first, so "Manual:" has to move it back
    // For the TopRight row this clicks the button that is already checked, and the expected place
    // is the same.
    clickOption(wiz().Option1[size_t(GetParam().option)]);
    EXPECT_EQ(form->pos(), GetParam().at);
    // The form's own record of its rectangle must follow the window, or later steps would work
    // from the old place.
    EXPECT_EQ(form->ToolbarRect.Left, GetParam().at.x());
}

INSTANTIATE_TEST_SUITE_P(Wizard, WizardPlacement,
                         ::testing::Values(PlaceCase{"TopLeft", 0, QPoint(30, 0)},
                                           // 800 - 166.5, the half to the even pixel
                                           PlaceCase{"TopCenter", 1, QPoint(634, 0)},
                                           PlaceCase{"TopRight", 2, QPoint(1600 - 333 - 70, 0)},
                                           PlaceCase{"Manual", 3, QPoint(200, 100)}),
                         [](const ::testing::TestParamInfo<PlaceCase>& row) {
                             return std::string(row.param.name);
                         });

// Finish keeps the place of the Position page, and writes it at once with "First Time" done: a
// kill after Finish starts the toolbar there, without the wizard.
TEST_F(WizardTest, FinishingKeepsTheChosenPlace)
{
    services.screens.geometry = QRect(0, 0, 1600, 900);
    open();
    // The option's page is not showing yet. QTest sends the click straight to the widget, so it
    // works from page 0.
    clickOption(wiz().Option1[1]);
    for (int i = 0; i < 6; ++i)
        next();
    EXPECT_EQ(form->pos(), QPoint(634, 0));
    const clsRegistryAccess reg;
    const QString user = QLatin1String(Settings::kUserKey);
    // 634 * 15 = 9510 is expected here, so the new place is stored and not the 3000 of the old
    // one.
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Left"), 7), 634 * 15);
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), 7), 0);
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Width"), 7), 333 * 15);
    EXPECT_EQ(reg.ReadDWORD(user, QStringLiteral("First Time"), 7), 0);
}

// Time spent in the wizard must not count towards hiding. If the minute before Finish counted, the
// toolbar would go at the first check afterwards.
TEST_F(WizardTest, AfterFinishTheToolbarStaysForTheWholeWait)
{
    open();
    for (int i = 0; i < 3; ++i)
        next();
    clickOption(wiz().Option2[1]); // shrink
    ASSERT_TRUE(wiz().Check1->isChecked());
    // The user reads the pages for a minute with the pointer away from the toolbar.
    idleAndCheck(60000);
    for (int i = 0; i < 3; ++i)
        next();
    ASSERT_EQ(frmWizard::instance(), nullptr);
    // The 10000 ms that Finish sets begin anew: at 9999 the toolbar still stands, and one more
    // millisecond completes the wait.
    idleAndCheck(9999);
    EXPECT_TRUE(form->Toolbar_Visible());
    idleAndCheck(1);
    runShrink();
    EXPECT_TRUE(isShrunk());
}

// Each answer is turned away from the stored state, so anything that leaked out would show:
// unticking Check2, for one, would remove the existing autostart entry.
TEST_F(WizardTest, ClosingWithoutFinishingRestoresThePlaceAndStoresNothing)
{
    services.autostart.entry = QStringLiteral("/old/tolvane");
    // Taken after the entry is set and before the wizard opens, so it holds what closing has to
    // leave untouched.
    const Snapshot before = snapshot();
    open();
    next();
    wiz().Text1->setText(QStringLiteral("mm-dd-yyyy"));
    next();
    clickOption(wiz().Option1[2]);
    // Makes sure the toolbar really moved; otherwise finding it at its old place later would prove
    // nothing.
    EXPECT_NE(form->pos(), kShown.topLeft());
    next();
    wiz().Check1->setChecked(true);
    clickOption(wiz().Option2[1]);
    next();
    wiz().Check2->setChecked(false);
    next();
    closeWizard();

    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    EXPECT_FALSE(form->DisableAutoHide_Method());
    // The help opens on the toolbar page when the wizard is abandoned as well as when it is
    // finished.
    EXPECT_TRUE(helpShownOnToolbarPage());
}

// Both the place and the size have to be undone here. The full geometry is compared because a
// strip put back at the right corner would still be wrong.
TEST_F(WizardTest, ClosingAfterAShrinkTestBringsTheToolbarBackBeforeRestoringItsPlace)
{
    open();
    clickOption(wiz().Option1[0]);
    clickOption(wiz().Option2[1]);
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    runShrink();
    ASSERT_FALSE(form->Toolbar_Visible());
    closeWizard();
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    // A later click on a strip would have brought it back to the undone place: there is none.
    EXPECT_TRUE(form->Picture2->isHidden());
}

TEST_F(WizardTest, TestHidesToTheNotificationAreaThoughHidingIsLocked)
{
    open();
    // Counted as a difference, so any earlier showing of the tray icon does not matter.
    const int before = services.tray.shows;
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->CurrentHideMode, MainForm::HideMode_Tray);
    EXPECT_EQ(services.tray.shows, before + 1);
    EXPECT_TRUE(services.tray.isShown());
    // Hiding to the notification area is over when the click returns, so the test is no longer
    // marked as running.
    EXPECT_FALSE(wiz().testBusy());
    EXPECT_TRUE(form->DisableAutoHide_Method()) << "the wizard still holds its lock";

    // The option brings it back without a fade.
    clickOption(wiz().Option2[1]);
    EXPECT_TRUE(form->Toolbar_Visible());
}

// The tray option stays chosen, but with no notification area the toolbar shrinks instead, from 20
// pixels high to 8, with its corner and width unchanged.
TEST_F(WizardTest, TestWithoutANotificationAreaShrinksUpwards)
{
    services.tray.available = false;
    open();
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentHideMode, MainForm::HideMode_Up);
    runShrink();
    EXPECT_TRUE(isShrunk());
    EXPECT_EQ(form->geometry(), QRect(200, 100, 333, 8));
    EXPECT_FALSE(services.tray.isShown());
}

TEST_F(WizardTest, TestWithShrinkTakesTheNearestEdgeAndASecondClickWaits)
{
    open();
    const qint32 best = form->Get_Best_Auto_HideMode(true);
    // The stored mode must differ from the nearest edge, or the check below could not tell which
    // of the two was used.
    ASSERT_NE(best, Settings::Global_Autohide_SelectedHideMode);
    wiz().Label12_Click();
    EXPECT_TRUE(wiz().Option2[1]->isChecked());
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form->CurrentHideMode, best);
    // The second click is worth testing only while the animation runs, so the test stops here if
    // it has already ended.
    ASSERT_TRUE(form->IsHiding());
    const QRect during = form->geometry();
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form->geometry(), during) << "a second click during the animation does nothing";
    runShrink();
    EXPECT_TRUE(isShrunk());

    // Clicked on a shrunk toolbar: it comes back, a second passes on the clock, then it shrinks.
    const int sleeps = services.eventPump.sleeps;
    const quint32 tick = services.clock.tickMs();
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The ticks are unsigned, so the difference stays right even if the counter wraps in between.
    EXPECT_GE(services.clock.tickMs() - tick, 1000u);
    // A wait of one second made of at least 100 sleeps is taken in short slices, between which
    // events can be handled.
    EXPECT_GE(services.eventPump.sleeps - sleeps, 100);
    EXPECT_EQ(form->CurrentHideMode, best);
    EXPECT_TRUE(form->IsHiding());
    runShrink();
    EXPECT_TRUE(isShrunk());
}

// Clicking a label counts as choosing its option, and that alone has to bring the toolbar back
// from the notification area at full size.
TEST_F(WizardTest, ChoosingAHideModeBringsAHiddenToolbarBack)
{
    open();
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_FALSE(form->isVisible());
    wiz().Label12_Click();
    EXPECT_TRUE(wiz().Option2[1]->isChecked());
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    wiz().Label20_Click();
    EXPECT_TRUE(wiz().Option2[0]->isChecked());
}

// The wizard is closed from inside its own wait, while the click handler is still running. That
// handler has to notice this and stop before it hides the toolbar.
TEST_F(WizardTest, ClosingDuringTheTestsWaitEndsItWithoutHidingAndReleasesTheLock)
{
    open();
    // The last argument is true here, where the wizard's lock is held; the call made before any
    // wizard opens passes false.
    form->AutoHide_HideProc(MainForm::HideMode_Up, -1, -1, true);
    runShrink();
    ASSERT_FALSE(form->Toolbar_Visible());
    int pumps = 0;
    services.eventPump.onProcessEvents = [&] {
        // The third round of event handling closes the wizard. The null check covers any round
        // that comes after it has gone.
        if (++pumps == 3 && frmWizard::instance())
            frmWizard::instance()->close();
    };
    QTest::mouseClick(wiz().TestHideButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The callback refers to the local counter, so it is removed before that goes out of scope.
    services.eventPump.onProcessEvents = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly three rounds means the wait ended right after the closing; a loop that ran on would
    // have counted more.
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(frmWizard::instance(), nullptr);
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_FALSE(form->IsHiding());
    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_FALSE(form->DisableAutoHide_Method());
    EXPECT_FALSE(services.tray.isShown());
}

// Hiding stays off while any lock is held. Closing the wizard gives back only its own, and the
// toolbar is free once the other is released too.
TEST_F(WizardTest, AnotherWindowsHideLockStaysWhenTheWizardCloses)
{
    MainForm::HideLock other = form->lockAutoHide(QLatin1String(MainForm::HideLockedText));
    open();
    closeWizard();
    EXPECT_TRUE(form->DisableAutoHide_Method());
    other.release();
    EXPECT_FALSE(form->DisableAutoHide_Method());
}

// A second call returns the same wizard on the page it had reached. Only after a real close does
// opening begin again at page 0.
TEST_F(WizardTest, ASecondShowKeepsTheOpenWizard)
{
    open();
    next();
    frmWizard* first = frmWizard::instance();
    EXPECT_EQ(frmWizard::showWizard(), first);
    EXPECT_EQ(wiz().CurrentPage(), 1);
    closeWizard();
    open();
    EXPECT_EQ(wiz().CurrentPage(), 0) << "a new opening starts again";
}

TEST_F(WizardTest, TheFirstUseTimerOpensTheWizard)
{
    EXPECT_EQ(form->RunWizard_Timer.interval(), 1000);
    form->RunWizard_Timer.setEnabled(true);
    // Advancing the fake clock only changes its values, so the timer has to be fired separately.
    services.clock.advanceMs(1000);
    form->RunWizard_Timer.fire();
    // The timer turns itself off after firing, so the wizard is not opened again each second.
    EXPECT_FALSE(form->RunWizard_Timer.isEnabled());
    ASSERT_NE(frmWizard::instance(), nullptr);
    EXPECT_TRUE(frmWizard::instance()->isVisible());
}

} // namespace
