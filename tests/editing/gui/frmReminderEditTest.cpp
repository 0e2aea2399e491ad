// The editor's frame: opening, the filter, tabs, closing, the small screen, error frames, labels.

#include "EditorFixture.h"

#include "gui/CaptionSweep.h"
#include "gui/WheelTurn.h"

#include "editing/CategoryFilter.h"
#include "editing/gui/EditorControls.h"
#include "widgets/CoolTab.h"
#include "widgets/HelpTooltip.h"
#include "widgets/frmCalendar.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollBar>

#include <map>

using namespace editortest;
using testsupport::turnWheel;

namespace {

// The order follows the tab indexes: index 0 belongs to Picture2 and index 4, TabMisc, to
// Picture10.
std::vector<QWidget*> pages(frmReminderEdit& e)
{
    return {e.Picture2, e.Picture3, e.Picture6, e.Picture7, e.Picture10};
}

// Asks isHidden() rather than isVisible(), because many tests never show the window. A child of an
// unshown window is not visible even when its page has been switched on, while isHidden() still
// tells the pages apart.
bool anyPageShown(frmReminderEdit& e)
{
    for (QWidget* p : pages(e))
        if (!p->isHidden())
            return true;
    return false;
}

} // namespace

TEST_F(EditorTest, OpensWithEveryReminderAndNoPage)
{
    addStandardTable();
    auto& e = open();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Reminders"));
    EXPECT_EQ(e.size(), QSize(697, 630));
    EXPECT_EQ(filterItems(), (QStringList{"-- (All)", "-- (No category)", "Birthdays", "Home", "Work"}));
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("-- (All)"));
    EXPECT_EQ(visibleSlots(), (std::vector<qint32>{0, 1, 2, 3, 4, 5}));
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(e.card(row).Shape1->y(), 73 * row);
    // Row -1 stands for no selection. Without one no page is shown, and Label5 takes the place of
    // the pages.
    EXPECT_EQ(e.State.SelectedRow, -1);
    EXPECT_FALSE(anyPageShown(e));
    EXPECT_FALSE(e.Label5->isHidden());
    EXPECT_EQ(e.Label15->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(host.helpTopics, QStringList{"reminders_Reminders_Setup.html"});
    EXPECT_TRUE(e.HideErrorShapeTimer.isEnabled());
    EXPECT_FALSE(e.HideErrLabelTimer.isEnabled());
    // The frame's controls where the window is designed to have them.
    EXPECT_EQ(e.Combo2->geometry().topLeft(), QPoint(88, 4));
    EXPECT_EQ(e.CoolTab1->geometry(), QRect(320, 4, 324, 21));
    EXPECT_EQ(e.wbButton10->geometry(), QRect(644, 4, 49, 21));
    EXPECT_EQ(e.wbButton5->geometry(), QRect(4, 598, 58, 29));
    EXPECT_EQ(e.wbButton14->geometry(), QRect(278, 598, 30, 29));
    EXPECT_EQ(e.Picture10->mapTo(&e, QPoint(0, 0)), QPoint(324, 32));
}

TEST_F(EditorTest, EachFilterListsItsReminders)
{
    addStandardTable();
    open();
    const struct
    {
        const char* filter;
        std::vector<qint32> listed;
    } rows[] = {
        {"Work", {0, 3}}, // "work" is listed under "Work": only case differs
        {"Home", {1}},    {"Birthdays", {2, 5}}, {"-- (No category)", {4}}, {"-- (All)", {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& r : rows) {
        // One window is used for all rows, so each filter also has to clear what the one before it
        // listed. For "Work" the cards are slots 0 and 3, at tops 0 and 73: the position follows
        // the row in the list, not the slot in the table.
        chooseFilter(QString::fromLatin1(r.filter));
        EXPECT_EQ(visibleSlots(), r.listed) << r.filter;
        // Listed cards stand 73 pixels apart from the top.
        for (size_t i = 0; i < r.listed.size(); ++i)
            EXPECT_EQ(editor->State.cards[i].top, int(73 * i)) << r.filter;
        EXPECT_TRUE(editor->Label12->isHidden()) << r.filter;
    }
}

TEST_F(EditorTest, AnEmptyCategoryOffersTheLinkToAllReminders)
{
    addStandardTable();
    // The category is named before open(), so that the filter already offers it, and no reminder
    // uses it.
    RemindersModule::CategoryTable[3].Name = QStringLiteral("Empty");
    auto& e = open();
    chooseFilter(QStringLiteral("Empty"));
    EXPECT_TRUE(visibleSlots().empty());
    EXPECT_FALSE(e.Label12->isHidden());
    EXPECT_FALSE(e.Label15->isHidden());
    EXPECT_EQ(e.Label12->text(), QStringLiteral("No reminders in this category"));
    QTest::mouseClick(e.Label15, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("-- (All)"));
    EXPECT_EQ(visibleSlots().size(), 6u);
    EXPECT_TRUE(e.Label12->isHidden());
}

TEST_F(EditorTest, CategoriesSortingBeforeTheFixedItemsStayBehindThem)
{
    // "!" and "(" come before "-" in character order, so a plain sort of the whole list would put
    // these two categories ahead of "-- (All)". The fixed items must stay in front of the sorted
    // categories.
    add({QStringLiteral("a"), QStringLiteral("!Urgent"), {}});
    add({QStringLiteral("b"), QStringLiteral("(private)"), {}});
    // Differs from the fixed item "-- (All)" only in case and in the words after it, so matching
    // by prefix without regard to case would take it for the fixed item. Choosing it must list
    // slot 2 alone.
    add({QStringLiteral("c"), QStringLiteral("-- (all) of them"), {}});
    add({QStringLiteral("d"), QString(), {}});
    auto& e = open();
    EXPECT_EQ(filterItems(),
              (QStringList{"-- (All)", "-- (No category)", "!Urgent", "(private)", "-- (all) of them"}));
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("-- (All)"));
    EXPECT_EQ(visibleSlots().size(), 4u);
    chooseFilter(QStringLiteral("!Urgent"));
    EXPECT_EQ(visibleSlots(), std::vector<qint32>{0});
    // A category whose name starts like a fixed item is a category.
    chooseFilter(QStringLiteral("-- (all) of them"));
    EXPECT_EQ(visibleSlots(), std::vector<qint32>{2});
    e.Label15_Click();
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("-- (All)"));
    EXPECT_EQ(visibleSlots().size(), 4u);
}

TEST_F(EditorTest, ATabChosenWithoutSelectionShowsItsPageOnTheNextSelection)
{
    addStandardTable();
    auto& e = open();
    // The index is remembered although no reminder is selected, and the page itself waits for a
    // selection. That is why clickTitle(1) brings up Picture10 and not the first page.
    e.CoolTab1_TabSelected(frmReminderEdit::TabMisc);
    EXPECT_EQ(e.State.CurrentTabIndex, 4);
    EXPECT_FALSE(anyPageShown(e));
    clickTitle(1);
    EXPECT_EQ(e.State.SelectedRow, 1);
    EXPECT_FALSE(e.Picture10->isHidden());
    EXPECT_TRUE(e.Picture2->isHidden());
    e.CoolTab1_TabSelected(frmReminderEdit::TabSound);
    EXPECT_FALSE(e.Picture7->isHidden());
    EXPECT_TRUE(e.Picture10->isHidden());
    // An index beyond the tabs changes no page.
    e.CoolTab1_TabSelected(7);
    EXPECT_FALSE(e.Picture7->isHidden());
}

TEST_F(EditorTest, ATabOtherThanDateSetupClosesTheCalendar)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    // The calendar is loaded directly, so the test depends on no button. Choosing the date tab
    // leaves it loaded; moving on to the hours tab unloads it.
    e.calendar().Load();
    e.CoolTab1_TabSelected(frmReminderEdit::TabDateSetup);
    EXPECT_TRUE(e.calendar().isLoaded());
    e.CoolTab1_TabSelected(frmReminderEdit::TabHoursSetup);
    EXPECT_FALSE(e.calendar().isLoaded());
}

TEST_F(EditorTest, AFilterChangeCommitsAndClearsTheSelection)
{
    addStandardTable();
    auto& e = open();
    clickTitle(2);
    // Counted after the selection, so only the commit caused by the filter change makes the
    // difference, and it must be exactly one.
    const int before = e.commits;
    chooseFilter(QStringLiteral("Home"));
    EXPECT_EQ(e.commits, before + 1);
    EXPECT_EQ(e.State.SelectedRow, -1);
    // Highlight and selection are separate: the first card of the new list is highlighted while no
    // row is selected.
    EXPECT_EQ(e.State.HighlightedRow, 0);
    EXPECT_FALSE(anyPageShown(e));
    EXPECT_EQ(visibleSlots(), std::vector<qint32>{1});
}

TEST_F(EditorTest, ARefusedCommitOnAFilterChangePutsThePreviousFilterBack)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Birthdays"));
    // Rows count within the filtered list: row 1 under "Birthdays" is the reminder in table slot
    // 5.
    clickTitle(1);
    ASSERT_EQ(e.State.SelectedRow, 1);
    e.refuse = true;
    chooseFilter(QStringLiteral("Work"));
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Refused"});
    // The list keeps the old cards, and the filter says so.
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("Birthdays"));
    EXPECT_EQ(visibleSlots(), (std::vector<qint32>{2, 5}));
    EXPECT_EQ(e.State.SelectedRow, 1);
    // A reminder made now takes the category the list shows.
    e.refuse = false;
    e.wbButton5_Click();
    // The new reminder stands last in the list, so the last visible slot is the one to look up in
    // the table.
    const int newSlot = visibleSlots().back();
    EXPECT_EQ(reminderAt(newSlot).rs_Category, QStringLiteral("Birthdays"));
}

TEST_F(EditorTest, ClosingCommitsAndARefusedCommitKeepsTheWindowOpen)
{
    addStandardTable();
    auto& e = open();
    e.show();
    clickTitle(0);
    // Loaded by hand so that there is a picker to unload. Closing puts it away before the outcome
    // of the commit matters, and so it is gone even though close() returns false.
    frmClock::instance().Load();
    e.refuse = true;
    EXPECT_FALSE(e.close());
    EXPECT_TRUE(e.isVisible());
    // The clock picker and the test sound go all the same.
    EXPECT_FALSE(frmClock::instance().isLoaded());
    EXPECT_EQ(host.stops, 1);
    e.refuse = false;
    EXPECT_TRUE(e.close());
    EXPECT_FALSE(e.isVisible());
}

TEST_F(EditorTest, AtTheSessionsEndTheWindowClosesWithoutACommit)
{
    addStandardTable();
    auto& e = open();
    e.show();
    clickTitle(0);
    // With refuse set, any commit would fail and keep the window open. That close() succeeds with
    // an unchanged count shows that the commit is not even tried at the end of the session.
    e.refuse = true;
    host.sessionEnding = true;
    const int before = e.commits;
    EXPECT_TRUE(e.close());
    EXPECT_EQ(e.commits, before);
}

TEST_F(EditorTest, TheSharedWindowIsShownAgainAndUnloadedWhenClosed)
{
    addStandardTable();
    frmReminderEdit* first = frmReminderEdit::Show(&host);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frmReminderEdit::Show(&host), first);
    EXPECT_EQ(frmReminderEdit::instance(), first);
    // Closing clears instance() at once, but the object itself lives until its posted deletion is
    // carried out. The QPointer turns null at that moment, which tells the two steps apart; the
    // raw pointer must not be used after it.
    QPointer<frmReminderEdit> watch(first);
    EXPECT_TRUE(first->close());
    EXPECT_EQ(frmReminderEdit::instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    // Opened again, it loads anew.
    frmReminderEdit* second = frmReminderEdit::Show(&host);
    EXPECT_EQ(second->State.SelectedRow, -1);
    frmReminderEdit::Unload();
    EXPECT_EQ(frmReminderEdit::instance(), nullptr);
}

TEST_F(EditorTest, AnErrorFrameBringsItsPageForwardAndTheTimerHidesIt)
{
    addStandardTable();
    auto& e = open();
    ShapeWidget* frame3 = e.makeErrorShape(3, e.Picture2, QRect(156, 276, 177, 37), true);
    ShapeWidget* frame7 = e.makeErrorShape(7, e.Picture3, QRect(4, 40, 269, 20), false);
    clickTitle(0);
    // The handler is called directly, without a click on the strip, so the page shown and the tab
    // marked on the strip can differ from here on.
    e.CoolTab1_TabSelected(frmReminderEdit::TabMisc);
    e.ShowErrorShape(3);
    EXPECT_FALSE(frame3->isHidden());
    EXPECT_FALSE(e.Picture2->isHidden());
    EXPECT_EQ(e.State.CurrentTabIndex, 0);
    // One frame shows at a time: number 7 hides number 3 and brings its own page, Picture3,
    // forward.
    e.ShowErrorShape(7);
    EXPECT_TRUE(frame3->isHidden());
    EXPECT_FALSE(frame7->isHidden());
    EXPECT_FALSE(e.Picture3->isHidden());
    // The strip keeps marking the tab the user clicked.
    EXPECT_EQ(e.CoolTab1->SelectedTab(), 0);
    EXPECT_TRUE(e.HideErrorShapeTimer.isEnabled());
    // Fires the timer by hand instead of waiting for it. The timer stays enabled afterwards, so a
    // frame shown later is hidden in the same way without being started again.
    e.HideErrorShapeTimer.fire();
    EXPECT_TRUE(frame7->isHidden());
    EXPECT_TRUE(e.HideErrorShapeTimer.isEnabled());
    // A selection hides every frame at once.
    e.ShowErrorShape(3);
    clickTitle(1);
    EXPECT_TRUE(frame3->isHidden());
}

TEST_F(EditorTest, TheHelpPicturesOfTheMiscPageShowTheirTooltips)
{
    // Seventeen entries make the indexes 0 to 16 valid, enough for the two pictures looked at
    // here. The table is filled before open(), and a picture's number is its index in the table.
    Module1::TooltipTable.resize(17);
    Module1::TooltipTable[15] = {QStringLiteral("Category"), QStringLiteral("Choose <b>one</b>")};
    Module1::Tooltips_Loaded = true;
    addStandardTable();
    auto& e = open();
    e.show();
    ASSERT_NE(e.TooltipPicture[15], nullptr);
    ASSERT_NE(e.TooltipPicture[16], nullptr);
    EXPECT_EQ(e.TooltipPicture[15]->geometry(), QRect(324, 2, 20, 18));
    QTest::mouseMove(e.TooltipPicture[15], QPoint(5, 5));
    // The signal is emitted as well, so the tooltip does not depend on the simulated mouse move
    // reaching the picture. The tag then carries the picture's number as text.
    emit e.TooltipPicture[15]->pointerMoved(15, QPoint(5, 5));
    EXPECT_EQ(e.Tooltips->tag(), QStringLiteral("15"));
    ASSERT_NE(e.Tooltips->window(), nullptr);
    e.close();
    EXPECT_EQ(e.Tooltips->window(), nullptr);
}

TEST_F(EditorTest, EveryHelpPictureStandsOnItsPage)
{
    addStandardTable();
    auto& e = open();
    const std::map<int, QWidget*> pageOf{
        {0, e.Picture2},  {1, e.Picture2},   {2, e.Picture2},  {3, e.Picture2}, {4, e.Picture2},
        {13, e.Picture2}, {14, e.Picture2},  {17, e.Picture2}, {5, e.Picture3}, {6, e.Picture3},
        {7, e.Picture3},  {12, e.Picture3},  {8, e.Picture6},  {9, e.Picture6}, {10, e.Picture6},
        {11, e.Picture6}, {15, e.Picture10}, {16, e.Picture10}};
    // The map names the numbers 0 to 17 once each, 18 in all. A picture added to the editor
    // without an entry here stops the test at this line, before the loop could pass it over.
    ASSERT_EQ(pageOf.size(), e.TooltipPicture.size());
    for (const auto& [number, page] : pageOf) {
        QWidget* picture = e.TooltipPicture[size_t(number)];
        ASSERT_NE(picture, nullptr) << number;
        EXPECT_EQ(picture->parentWidget(), page) << number;
        EXPECT_EQ(picture->size(), QSize(20, 18)) << number;
        // Both rectangles are in the page's own coordinates, since the picture is a direct child
        // of the page, as checked above.
        EXPECT_TRUE(page->rect().contains(picture->geometry())) << number;
    }
    // The Message page's pictures stand at the right end of their bands.
    EXPECT_EQ(e.TooltipPicture[8]->geometry(), QRect(324, 2, 20, 18));
    EXPECT_EQ(e.TooltipPicture[11]->geometry(), QRect(324, 298, 20, 18));
}

TEST_F(EditorTest, HelpRunAndTheHostGetWhatTheyAskFor)
{
    addStandardTable();
    auto& e = open();
    e.wbButton14_Click();
    EXPECT_EQ(host.helpPages, QStringList{"reminders_Reminders_Setup.html"});
    e.wbButton10_Click();
    EXPECT_TRUE(host.shown.empty()); // nothing selected
    clickTitle(2);
    e.wbButton10_Click();
    // The host receives the table slot of the selected reminder. Under "-- (All)" row and slot are
    // the same number.
    EXPECT_EQ(host.shown, std::vector<qint32>{2});
    e.refuse = true;
    // Running commits first. When the commit is refused the host is not called again, so its list
    // keeps the single entry from before.
    e.wbButton10_Click();
    EXPECT_EQ(host.shown.size(), 1u);
}

// ---- The screen's height ------------------------------------------------------------------------

TEST_F(EditorTest, AScreen700PixelsHighKeepsTheFullWindow)
{
    // The screen has to be set before open(), because the window picks its layout while it opens.
    // 700 is the lowest height that keeps the full layout; 699 gets the shorter one.
    ts.screens.geometry = QRect(0, 0, 1024, 700);
    auto& e = open();
    EXPECT_FALSE(e.smallScreen());
    EXPECT_EQ(e.size(), QSize(697, 630));
    EXPECT_EQ(e.wbButton5->y(), 598);
    EXPECT_EQ(e.VScroll2->height(), 560);
}

// In the shorter window the wheel over the tab frame, where no control takes it, moves the frame
// as the same wheel over its scroll bar does.
TEST_F(EditorTest, TheWheelOverTheTabFrameOfTheShorterWindowScrollsIt)
{
    ts.screens.geometry = QRect(0, 0, 1024, 699);
    auto& e = open();
    e.show();
    QWidget* holder = e.Shape4->parentWidget();
    // The scroll bar is turned first to get a reference value, which the other widgets must then
    // match.
    turnWheel(e.TabScrollBar, QPoint(5, 5), -120);
    const int notch = e.TabScrollBar->value();
    // This is Qt's own rule for one notch: the wheel's line count times the single step, but no
    // more than a page step.
    EXPECT_EQ(notch, std::min(QApplication::wheelScrollLines() * e.TabScrollBar->singleStep(),
                              e.TabScrollBar->pageStep()));
    for (QWidget* w : {static_cast<QWidget*>(e.Shape4), static_cast<QWidget*>(e.Label5)}) {
        // Each widget starts from the top, so the position left by the one before cannot add to
        // the result. The holder moves up by the bar's value, hence the negative y.
        e.TabScrollBar->setValue(0);
        turnWheel(w, QPoint(5, 5), -120);
        EXPECT_EQ(e.TabScrollBar->value(), notch) << w->metaObject()->className();
        EXPECT_EQ(holder->y(), -notch);
        turnWheel(w, QPoint(5, 5), 120);
        EXPECT_EQ(e.TabScrollBar->value(), 0);
    }
}

// The taller window shows the whole tab frame without a scroll bar: the wheel moves nothing.
TEST_F(EditorTest, TheWheelLeavesTheTabFrameOfTheTallerWindow)
{
    ts.screens.geometry = QRect(0, 0, 1024, 700);
    auto& e = open();
    e.show();
    ASSERT_TRUE(e.TabScrollBar->isHidden());
    turnWheel(e.Shape4, QPoint(5, 5), -120);
    EXPECT_EQ(e.Shape4->parentWidget()->y(), 0);
}

TEST_F(EditorTest, AScreen699PixelsHighGetsTheShorterWindowWithEveryControlInReach)
{
    ts.screens.geometry = QRect(0, 0, 1024, 699);
    for (int i = 0; i < 8; ++i)
        add({QStringLiteral("r%1").arg(i), QString(), {}});
    auto& e = open();
    e.show();
    EXPECT_TRUE(e.smallScreen());
    // The full window is 630 high, so this one is 104 shorter. The same 104 comes off the buttons'
    // position (598 to 494) and the card list's scroll bar (560 to 456).
    EXPECT_EQ(e.height(), 526);
    for (wbButton* b : {e.wbButton5, e.wbButton6, e.wbButton8, e.wbButton9, e.wbButton14})
        EXPECT_EQ(b->y(), 494);
    EXPECT_EQ(e.Picture9->height(), 460);
    EXPECT_EQ(e.VScroll2->height(), 456);
    // Seven cards already need the scroll bar in the shorter list.
    EXPECT_TRUE(e.VScroll2->isEnabled());
    // Eight cards take 8 * 73 = 584 pixels, which leaves 128 to scroll. Six cards (438) would
    // still fit into 456, seven (511) would not.
    EXPECT_EQ(e.VScroll2->maximum(), 8 * 73 - 456);
    // The tab frame keeps its size and scrolls, inside the window.
    EXPECT_EQ(e.Shape4->size(), QSize(373, 605));
    // QRect::right() and bottom() name the last pixel inside the rectangle, so the limit is the
    // width or height less one.
    EXPECT_LE(e.TabScrollBar->geometry().right(), e.width() - 1);
    EXPECT_LE(e.TabArea->geometry().bottom(), e.height() - 1);
    EXPECT_FALSE(e.TabScrollBar->isHidden());
    const QRect viewport(QPoint(0, 0), e.TabArea->size());
    for (QWidget* page : pages(e)) {
        // The pages take turns: each is shown, measured and hidden again, so that scrolling is
        // judged for one page at a time.
        page->show();
        const auto children = page->findChildren<QWidget*>();
        for (QWidget* w : children) {
            // A panel with nothing in it yet (the hour rows of a reminder without any) has no
            // size to reach.
            if (w->window() != &e || !w->isVisibleTo(page) || w->size().isEmpty())
                continue;
            // The position is mapped after this scrolling, not before, since the scrolling moves
            // the widget within TabArea. A control passes only if it then lies in the viewport as
            // a whole.
            e.ensureTabAreaShows(w);
            const QRect at(w->mapTo(e.TabArea, QPoint(0, 0)), w->size());
            EXPECT_TRUE(viewport.contains(at)) << w->metaObject()->className() << " at " << at.y();
        }
        page->hide();
    }
}

// ---- Labels -------------------------------------------------------------------------------------

TEST_F(EditorTest, NoFixedSizeLabelClipsItsTextInTheDesignFont)
{
    add({QStringLiteral("A title"), QStringLiteral("Work"), {}});
    reminderAt(0).rs_DisabledForToday = TimeRoutines::GetTodayDayNumber();
    // Three lines of text with letters that reach below the line, the last one running over the
    // Enabled box, and a fourth that the box leaves out.
    reminderAt(0).rs_Text = QStringLiteral(
        "Buy eggs, grapes\r\nand yoghurt\r\nPick up a bag of jelly beans, pgqy pgqy pgqy\r\nand a jug");
    add({QStringLiteral("Ticked"), QStringLiteral("Work"), {}});
    reminderAt(1).rs_Text =
        QStringLiteral("gjpqy gjpqy\r\ngjpqy gjpqy\r\ngjpqy gjpqy gjpqy gjpqy gjpqy gjpqy gjpqy");
    // Hour rows of every kind, so that every kind of row box is shown.
    reminderAt(0).AddNewHourSetup(-1, 600, 0, 0);
    reminderAt(0).AddNewHourSetup(-1, 600, 1380, 90);
    reminderAt(0).AddNewHourSetup(-1, -1, 1380, 90);
    reminderAt(0).AddNewHourSetup(-1, -1, 0, 0);
    auto& e = open();
    e.show();
    clickTitle(0);
    // Shows all five pages together, unlike normal use, so that a single sweep reaches the labels
    // on each of them.
    for (QWidget* p : pages(e))
        p->show();
    testsupport::CaptionSweepOptions o;
    // Each box with the widest value its rule takes.
    o.longestValues = {{e.Text1, "9999"},          {e.Text2, "22nd"},          {e.Text3, "32767"},
                       {e.Text4[0], "28/08/2024"}, {e.Text4[1], "28/08/2024"}, {e.Text5, "23:59"},
                       {e.Text6, "23h59m"},        {e.Text7, "23:59"},         {e.Text13, "23:59"}};
    for (QLineEdit* box : e.p4Text)
        if (box->isVisibleTo(&e))
            o.longestValues.push_back({box, box->text().contains('h') ? "23h59m" : "23:59"});
    // Titles of reminders may be longer than their place; their labels cut them with an ellipsis
    // (the card list's tests) under the next-run label.
    o.skip = [](const QWidget* w) { return w->property("userText").toBool(); };
    o.wholeLines = {e.card(0).Text12, e.card(1).Text12};
    EXPECT_GT(testsupport::sweepCaptions(&e, o), 0);
    // Labels sized to their text stay clear of the control beside them.
    EXPECT_LT(e.Label11->geometry().right(), e.Combo2->x());
    EXPECT_LE(e.card(0).Label38->geometry().right(), e.card(0).p1ChkImage->x());
}

TEST_F(EditorTest, LabelsShowUserDataAsPlainText)
{
    add({QStringLiteral("<b>bold</b>"), QStringLiteral("<i>cat</i>"), {}});
    auto& e = open();
    for (QLabel* l : e.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) {
            // A label left at Qt's default format would draw "<b>bold</b>" as bold text, yet
            // text() would still return the string as it was set. So the format has to be checked
            // too; comparing the text alone would not notice.
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
        }
    }
    EXPECT_EQ(e.card(0).Label1->text(), QStringLiteral("<b>bold</b>"));
}

// Going through the cards without typing changes no reminder, so nothing is written for it; a
// title typed is a change.
TEST_F(EditorTest, BrowsingTheCardsChangesNothing)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    // Taken after the first selection, so that only moving between cards is measured. The round
    // ends on row 0, which makes slot 0 the reminder whose title is changed next.
    const quint64 before = RemindersModule::reminderTableChanges().value();
    for (int row : {1, 2, 3, 4, 5, 0})
        clickTitle(row);
    EXPECT_EQ(RemindersModule::reminderTableChanges().value(), before);
    e.Text9->setText(QStringLiteral("Report on Monday"));
    // Setting the text alone writes nothing to the table here; leaving the card commits it, and
    // then both the change counter and the stored title move.
    clickTitle(1);
    EXPECT_GT(RemindersModule::reminderTableChanges().value(), before);
    EXPECT_EQ(slotAt(0).Reminder->rs_Title, QStringLiteral("Report on Monday"));
}
