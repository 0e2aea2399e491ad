// The editor's card list: what a card shows, selection, the Enabled box, text in place, scrolling.

#include "EditorFixture.h"

#include "editing/ReminderIcons.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/ReminderIconArt.h"
#include "platform/gui/Colors.h"

#include "gui/PlainScrollBar.h"
#include "gui/WheelTurn.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <functional>

using namespace editortest;
using testsupport::turnWheel;

namespace {

QImage imageOf(const QLabel* l)
{
    return l->pixmap().toImage();
}

QImage colour(const char* name)
{
    return ReminderIconArt::colourIcon(ReminderIcons::pickerIndex(QLatin1String(name))).toImage();
}

QImage grey(const char* name)
{
    return ReminderIconArt::greyIcon(ReminderIcons::greyIndex(QLatin1String(name))).toImage();
}

} // namespace

// Whether the bottom right corner of a card's text box, where the last shown line ends, holds
// any ink (the ellipsis of a text that goes on below).
bool endOfBoxInked(QWidget* box)
{
    const QImage image = box->grab().toImage();
    const QColor back = box->palette().color(QPalette::Base);
    const int line = box->fontMetrics().lineSpacing();
    for (int y = image.height() - line; y < image.height(); ++y)
        for (int x = image.width() - 12; x < image.width(); ++x)
            if (image.pixelColor(x, y) != back)
                return true;
    return false;
}

// A title longer than its room ends in an ellipsis before the next-run label; the text shows its
// first three lines whole, and one that goes on ends in an ellipsis until the box is edited.
TEST_F(EditorTest, ACardShowsWholeLinesAndEndsACutTextInAnEllipsis)
{
    const int three =
        add({QStringLiteral("A title far longer than the card has room for in its band"), {}, {}});
    reminderAt(three).rs_Text = QStringLiteral("First line\r\nSecond line\r\nThird");
    const int five = add({QStringLiteral("Short"), {}, {}});
    reminderAt(five).rs_Text = QStringLiteral("One\r\nTwo\r\nThree\r\nFour\r\nFive");
    auto& e = open();
    e.show();

    const auto& c0 = e.card(0);
    EXPECT_TRUE(c0.Label1->text().endsWith(QChar(0x2026))) << c0.Label1->text().toStdString();
    EXPECT_LE(c0.Label1->x() + c0.Label1->fontMetrics().horizontalAdvance(c0.Label1->text()),
              c0.nextrunLabel->x());
    EXPECT_EQ(e.card(1).Label1->text(), QStringLiteral("Short"));

    auto* box = c0.Text12;
    qreal linesHeight = 0;
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next())
        linesHeight += box->document()->documentLayout()->blockBoundingRect(b).height();
    EXPECT_LE(linesHeight, box->viewport()->height()) << "the third line is cut";
    EXPECT_LE(box->geometry().bottom(), c0.Label3->y() - 1) << "the box runs into the Enabled row";
    EXPECT_GT(box->y(), c0.Label1->geometry().bottom()) << "the box runs into the title";
    EXPECT_FALSE(endOfBoxInked(box));
    // A click on the third line puts the caret there without scrolling the box.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 32));
    EXPECT_EQ(box->textCursor().blockNumber(), 2);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    box->clearFocus();

    auto* more = e.card(1).Text12;
    EXPECT_TRUE(endOfBoxInked(more));
    // Being edited, the box shows its own text to its edge.
    more->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(more->hasFocus());
    EXPECT_FALSE(endOfBoxInked(more));
}

namespace {

// What a widget repaints (the parts of its paint events).
class PaintedRegion : public QObject
{
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

// A click into the text of the card already selected changes no colour, yet the ellipsis over the
// last line's end goes on the screen too, not only in a fresh picture of the box.
TEST_F(EditorTest, TheEllipsisGoesOnTheScreenWhenTheSelectedCardsTextIsClicked)
{
    const int five = add({QStringLiteral("Short"), {}, {}});
    reminderAt(five).rs_Text = QStringLiteral("One\r\nTwo\r\nThree\r\nFour\r\nFive");
    auto& e = open();
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.SelectReminderRow(0);
    QApplication::processEvents();
    auto* box = e.card(0).Text12;
    ASSERT_TRUE(endOfBoxInked(box));
    PaintedRegion spy;
    box->viewport()->installEventFilter(&spy);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    const QRect lastLineEnd(box->viewport()->width() - 12,
                            box->viewport()->height() - box->fontMetrics().lineSpacing(), 12,
                            box->fontMetrics().lineSpacing());
    EXPECT_TRUE(spy.painted.intersected(lastLineEnd) == QRegion(lastLineEnd))
        << "the ellipsis stays on the screen";
    EXPECT_FALSE(endOfBoxInked(box));
}

TEST_F(EditorTest, FreeAndPendingSlotsAreNotListed)
{
    add({QStringLiteral("a"), {}, {}});
    const int pending = add({QStringLiteral("pending"), {}, {}});
    add({QStringLiteral("b"), {}, {}});
    slotAt(pending).Pending = -1;
    const int freed = add({QStringLiteral("freed"), {}, {}});
    slotAt(freed).InUse = 0;
    open();
    EXPECT_EQ(visibleSlots(), (std::vector<qint32>{0, 2}));
    EXPECT_EQ(editor->card(1).Label1->text(), QStringLiteral("b"));
    EXPECT_EQ(editor->card(1).Shape1->y(), 73);
}

TEST_F(EditorTest, ACardShowsItsReminder)
{
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    add({QStringLiteral("Every day"), {}, QStringLiteral("gift")});
    const int tomorrow = add({QStringLiteral("Tomorrow"), {}, QStringLiteral("  TV "), false});
    reminderAt(tomorrow).rs_ActivationDay = today + 1;
    const int never = add({QStringLiteral("Never"), {}, QStringLiteral("nothing")});
    reminderAt(never).rs_DateType_Used = 3;
    reminderAt(never).rs_SRLongday = 1; // an exact day long past
    reminderAt(never).rs_SRDay = 1;
    reminderAt(never).rs_SRMonth = 1;
    reminderAt(never).rs_SRYear = 2000;
    const int off = add({QStringLiteral("Off today"), {}, QStringLiteral("Home")});
    reminderAt(off).rs_DisabledForToday = today;
    auto& e = open();

    const auto& c0 = e.card(0);
    EXPECT_EQ(c0.Label1->text(), QStringLiteral("Every day"));
    EXPECT_EQ(c0.Text12->toPlainText(), QStringLiteral("Every day text"));
    EXPECT_EQ(c0.nextrunLabel->text(), QStringLiteral("(Today)"));
    EXPECT_EQ(c0.nextrunLabel->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(c0.nextrunLabel->geometry().right() + 1, 292); // one pixel inside the frame
    EXPECT_FALSE(c0.p1ChkImage->isHidden());
    EXPECT_TRUE(c0.Label38->isHidden());
    EXPECT_EQ(imageOf(c0.ReminderIconIMG), colour("Gift"));
    EXPECT_EQ(c0.ReminderIconIMG->property("Tag").toString(), QStringLiteral("gift"));

    const auto& c1 = e.card(1);
    EXPECT_EQ(c1.nextrunLabel->text(), QStringLiteral("(Tomorrow)"));
    EXPECT_EQ(c1.nextrunLabel->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(c1.p1ChkImage->isHidden());
    EXPECT_EQ(imageOf(c1.ReminderIconIMG), grey("TV"));

    const auto& c2 = e.card(2);
    EXPECT_EQ(c2.nextrunLabel->text(), QStringLiteral("( )"));
    EXPECT_TRUE(c2.ReminderIconIMG->pixmap().isNull());

    // Disabled for today: the note, an empty box and the icon in colour.
    const auto& c3 = e.card(3);
    EXPECT_FALSE(c3.Label38->isHidden());
    EXPECT_EQ(c3.Label38->text(), QStringLiteral("Disabled for the rest of the day"));
    EXPECT_TRUE(c3.p1ChkImage->isHidden());
    EXPECT_EQ(imageOf(c3.ReminderIconIMG), colour("Home"));
}

TEST_F(EditorTest, SelectingACardGivesItTheSelectedLook)
{
    addStandardTable();
    auto& e = open();
    clickTitle(2);
    EXPECT_EQ(e.State.SelectedRow, 2);
    EXPECT_EQ(e.State.HighlightedRow, 2);
    EXPECT_EQ(e.State.SelectedSlot(), 2);
    EXPECT_TRUE(e.card(2).Shape1->fillSolid());
    EXPECT_EQ(e.card(2).Shape2->fillColour(), 0xEFE2E0u);
    EXPECT_EQ(e.card(2).Text12->palette().color(QPalette::Base), platform::colorFromRef(0xE0C0C0));
    EXPECT_FALSE(e.Picture2->isHidden());
    // Another card: the first goes back to the normal look.
    QTest::mouseClick(e.card(4).Text12->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(e.State.SelectedRow, 4);
    EXPECT_FALSE(e.card(2).Shape1->fillSolid());
    EXPECT_EQ(e.card(2).Shape2->fillColour(), 0xE0FFFFu);
    EXPECT_EQ(e.card(2).Text12->palette().color(QPalette::Base), QColor(Qt::white));
    // The selected look as drawn: frame fill and backdrop.
    e.show();
    const QImage shot = e.Picture1->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(100, 4 * 73 + 60)), QColor(0xC0, 0xC0, 0xE0));
    EXPECT_EQ(QColor(shot.pixel(3, 4 * 73 + 64)), QColor(0xE0, 0xE2, 0xEF));
}

TEST_F(EditorTest, ClickingTheSelectedCardAgainDoesNothing)
{
    addStandardTable();
    auto& e = open();
    clickTitle(1);
    const int commits = e.commits;
    clickTitle(1);
    EXPECT_EQ(e.commits, commits);
}

TEST_F(EditorTest, ARefusedCommitKeepsTheOldCardSelected)
{
    addStandardTable();
    auto& e = open();
    clickTitle(1);
    e.refuse = true;
    clickTitle(3);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Refused"});
    EXPECT_EQ(e.State.SelectedRow, 1);
    EXPECT_TRUE(e.card(1).Shape1->fillSolid());
    EXPECT_FALSE(e.card(3).Shape1->fillSolid());
}

TEST_F(EditorTest, AClickOnTheListSurfaceSelectsTheCardUnderIt)
{
    addStandardTable();
    auto& e = open();
    e.show();
    // Between the controls of card 3 (its frame's edge is included).
    QTest::mouseClick(e.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(292, 3 * 73 + 68));
    EXPECT_EQ(e.State.SelectedRow, 3);
    // Between two cards nothing is selected.
    QTest::mouseClick(e.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 73 + 71));
    EXPECT_EQ(e.State.SelectedRow, 3);
    // A right click selects nothing either, but its point is kept.
    QTest::mouseClick(e.Picture1, Qt::RightButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_EQ(e.State.SelectedRow, 3);
    EXPECT_EQ(e.ListMouseUpY, 10);
}

TEST_F(EditorTest, TheEnabledBoxSwitchesTheReminderAtOnce)
{
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    add({QStringLiteral("a"), {}, QStringLiteral("Gift")});
    const int off = add({QStringLiteral("b"), {}, QStringLiteral("Gift")});
    reminderAt(off).rs_DisabledForToday = today;
    auto& e = open();
    e.show();

    // Unticking: rs_Enabled 0, a grey icon, and the card is not selected.
    QTest::mouseClick(e.card(0).p1ChkImage, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_EQ(reminderAt(0).rs_Enabled, 0);
    EXPECT_TRUE(e.card(0).p1ChkImage->isHidden());
    EXPECT_EQ(imageOf(e.card(0).ReminderIconIMG), grey("Gift"));
    EXPECT_EQ(e.State.SelectedRow, -1);

    // Ticking by a press and release on the frame: on again, the card selected after it.
    const QPoint frame(227, 73 * 1 + 55);
    QTest::mousePress(e.Picture1, Qt::LeftButton, Qt::NoModifier, frame);
    EXPECT_EQ(e.PressedListBox, 1);
    EXPECT_EQ(e.card(1).P1ChkShape->pos(), QPoint(225, 73 + 55));
    QTest::mouseRelease(e.Picture1, Qt::LeftButton, Qt::NoModifier, frame);
    EXPECT_EQ(e.PressedListBox, -1);
    EXPECT_EQ(e.card(1).P1ChkShape->pos(), QPoint(224, 73 + 54));
    EXPECT_EQ(reminderAt(off).rs_Enabled, -1);
    EXPECT_EQ(reminderAt(off).rs_DisabledForToday, 0);
    EXPECT_TRUE(e.card(1).Label38->isHidden());
    EXPECT_EQ(imageOf(e.card(1).ReminderIconIMG), colour("Gift"));
    EXPECT_EQ(e.State.SelectedRow, 1);

    // The caption toggles and then selects.
    e.Label3_Click(0);
    EXPECT_EQ(reminderAt(0).rs_Enabled, -1);
    EXPECT_FALSE(e.card(0).p1ChkImage->isHidden());
    EXPECT_EQ(e.State.SelectedRow, 0);
    e.Label3_Click(0);
    EXPECT_EQ(reminderAt(0).rs_Enabled, 0);
}

TEST_F(EditorTest, TypingInTheSelectedCardWritesTheTextAtOnce)
{
    addStandardTable();
    auto& e = open();
    // An unselected card's box changes only the box.
    e.card(1).Text12->setPlainText(QStringLiteral("elsewhere"));
    EXPECT_EQ(reminderAt(1).rs_Text, QStringLiteral("Plants text"));
    clickTitle(0);
    e.card(0).Text12->setPlainText(QStringLiteral("line one\nline two"));
    EXPECT_EQ(reminderAt(0).rs_Text, QStringLiteral("line one\r\nline two"));
    // The page's live change reaches the card without looping back.
    e.setSelectedCardText(QStringLiteral("from the page\r\nsecond"));
    EXPECT_EQ(e.card(0).Text12->toPlainText(), QStringLiteral("from the page\nsecond"));
    EXPECT_EQ(reminderAt(0).rs_Text, QStringLiteral("from the page\r\nsecond"));
    e.setSelectedCardTitle(QStringLiteral("New title"));
    EXPECT_EQ(e.card(0).Label1->text(), QStringLiteral("New title"));
}

TEST_F(EditorTest, APlaceholderTextIsSelectedForTyping)
{
    const int slot = add({QStringLiteral("a"), {}, {}});
    reminderAt(slot).rs_Text = QStringLiteral("Insert text here");
    add({QStringLiteral("b"), {}, {}});
    auto& e = open();
    e.show();
    e.Text12_Click(0);
    EXPECT_EQ(e.card(0).Text12->textCursor().selectedText(), QStringLiteral("Insert text here"));
    e.Text12_Click(1);
    EXPECT_TRUE(e.card(1).Text12->textCursor().selectedText().isEmpty());
}

TEST_F(EditorTest, TheListScrollsWhenItIsTallerThanItsViewport)
{
    for (int i = 0; i < 7; ++i)
        add({QStringLiteral("r%1").arg(i), {}, {}});
    auto& e = open();
    EXPECT_FALSE(e.VScroll2->isEnabled());
    e.wbButton5_Click(); // the eighth
    EXPECT_TRUE(e.VScroll2->isEnabled());
    EXPECT_EQ(e.VScroll2->maximum(), 8 * 73 - 560);
    e.VScroll2->setValue(24);
    EXPECT_EQ(e.Picture1->y(), -24);
    // On the white list the handle stands out from its track as the plain style's does.
    EXPECT_TRUE(testsupport::drawsAsPlainScrollBar(e.VScroll2));
    // A rebuild keeps the place; a list that fits again goes back to the top.
    e.UpdateReminderView();
    EXPECT_EQ(e.Picture1->y(), -24);
    chooseFilter(QStringLiteral("-- (No category)"));
    RemindersModule::DeleteReminderSlot(0);
    e.UpdateReminderView();
    EXPECT_FALSE(e.VScroll2->isEnabled());
    EXPECT_EQ(e.Picture1->y(), 0);
    EXPECT_EQ(e.VScroll2->value(), 0);
}

TEST_F(EditorTest, ListsLongerThanASixteenBitRangeScrollToTheEnd)
{
    for (int i = 0; i < 600; ++i)
        add({QStringLiteral("r%1").arg(i), {}, {}});
    auto& e = open();
    // Beyond the old 16-bit limit of a scroll range.
    EXPECT_EQ(e.VScroll2->maximum(), 600 * 73 - 560);
}

TEST_F(EditorTest, OnlyTheCardsInViewAreMade)
{
    for (int i = 0; i < 100; ++i)
        add({QStringLiteral("r%1").arg(i), {}, QStringLiteral("Gift")});
    auto& e = open();
    EXPECT_EQ(e.CardRows.size(), 100u);
    EXPECT_TRUE(e.cardMade(0));
    EXPECT_TRUE(e.cardMade(7));
    EXPECT_FALSE(e.cardMade(9));
    EXPECT_FALSE(e.cardMade(99));
    // Scrolled to the end: the last cards are made, showing their reminders.
    e.VScroll2->setValue(e.VScroll2->maximum());
    EXPECT_TRUE(e.cardMade(99));
    EXPECT_FALSE(e.cardMade(50));
    EXPECT_FALSE(e.card(99).Shape1->isHidden());
    EXPECT_EQ(e.card(99).Label1->text(), QStringLiteral("r99"));
    EXPECT_EQ(e.card(99).Shape1->y(), 99 * 73);
    // A card made on demand out of view shows what its row holds, the selected look included.
    e.SelectReminder_Using_RListIndex(50);
    EXPECT_EQ(e.State.SelectedRow, 50);
    EXPECT_TRUE(e.card(50).Shape1->fillSolid());
    EXPECT_EQ(e.card(50).Label1->text(), QStringLiteral("r50"));
    // Unticked while its controls were not made yet, a card comes into view unticked.
    e.p1ChkImage_Click(60);
    EXPECT_EQ(reminderAt(60).rs_Enabled, 0);
    EXPECT_TRUE(e.card(60).p1ChkImage->isHidden());
}

TEST_F(EditorTest, TheWheelOverTheCardsScrollsThemAsOverTheirScrollBar)
{
    for (int i = 0; i < 30; ++i)
        add({QStringLiteral("r%1").arg(i), {}, QStringLiteral("Gift")});
    // A text longer than its box, which would otherwise scroll inside it.
    reminderAt(2).rs_Text = QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
    auto& e = open();
    e.show();
    // What a notch over the scroll bar gives: the desktop's lines, each one arrow step.
    turnWheel(e.VScroll2, QPoint(5, 5), -120);
    const int notch = e.VScroll2->value();
    EXPECT_EQ(notch,
              std::min(QApplication::wheelScrollLines() * e.VScroll2->singleStep(), e.VScroll2->pageStep()));
    const struct
    {
        const char* name;
        std::function<QWidget*()> target;
        QPoint pos;
    } rows[] = {
        {"title", [&] { return static_cast<QWidget*>(e.card(1).Label1); }, QPoint(5, 5)},
        {"text box", [&] { return e.card(2).Text12->viewport(); }, QPoint(5, 5)},
        {"icon", [&] { return static_cast<QWidget*>(e.card(1).ReminderIconIMG); }, QPoint(5, 5)},
        {"between two cards", [&] { return static_cast<QWidget*>(e.Picture1); }, QPoint(100, 73 + 71)},
    };
    for (const auto& r : rows) {
        e.VScroll2->setValue(0);
        turnWheel(r.target(), r.pos, -120);
        EXPECT_EQ(e.VScroll2->value(), notch) << r.name;
        EXPECT_EQ(e.Picture1->y(), -notch) << r.name;
        turnWheel(r.target(), r.pos, -120);
        EXPECT_EQ(e.VScroll2->value(), 2 * notch) << r.name;
        turnWheel(r.target(), r.pos, 120);
        EXPECT_EQ(e.VScroll2->value(), notch) << r.name;
    }
    // The text box itself did not scroll.
    EXPECT_EQ(e.card(2).Text12->verticalScrollBar()->value(), 0);
    // Half notches add up to a notch.
    e.VScroll2->setValue(0);
    turnWheel(e.card(1).Label1, QPoint(5, 5), -60);
    EXPECT_LT(e.VScroll2->value(), notch);
    turnWheel(e.card(1).Label1, QPoint(5, 5), -60);
    EXPECT_EQ(e.VScroll2->value(), notch);
}

TEST_F(EditorTest, TheWheelDoesNothingToAListThatFits)
{
    addStandardTable();
    auto& e = open();
    e.show();
    ASSERT_FALSE(e.VScroll2->isEnabled());
    turnWheel(e.card(1).Label1, QPoint(5, 5), -120);
    turnWheel(e.VScroll2, QPoint(5, 5), -120);
    EXPECT_EQ(e.VScroll2->value(), 0);
    EXPECT_EQ(e.Picture1->y(), 0);
}

TEST_F(EditorTest, AFewCardsServeTheWholeListAsItScrolls)
{
    for (int i = 0; i < 300; ++i)
        add({QStringLiteral("r%1").arg(i), {}, QStringLiteral("Gift")});
    auto& e = open();
    e.show();
    clickTitle(2);         // selected
    e.p1ChkImage_Click(3); // unticked
    e.card(4).Text12->setPlainText(QStringLiteral("typed, not selected"));
    const int made = static_cast<int>(e.Picture1->findChildren<QPlainTextEdit*>().size());
    // Dragged to the end and back: the same few cards, each showing the row it stands at.
    for (int v = 0; v <= e.VScroll2->maximum(); v += 97)
        e.VScroll2->setValue(v);
    e.VScroll2->setValue(e.VScroll2->maximum());
    for (int v = e.VScroll2->maximum(); v >= 0; v -= 131)
        e.VScroll2->setValue(v);
    e.VScroll2->setValue(0);
    EXPECT_LE(static_cast<int>(e.Picture1->findChildren<QPlainTextEdit*>().size()), made + 1);
    EXPECT_FALSE(e.cardMade(150));
    for (int row = 0; row < 8; ++row) {
        ASSERT_TRUE(e.cardMade(row)) << row;
        EXPECT_EQ(e.card(row).Label1->text(), QStringLiteral("r%1").arg(row));
        EXPECT_EQ(e.card(row).Shape1->y(), 73 * row);
        EXPECT_FALSE(e.card(row).Shape1->isHidden());
        EXPECT_EQ(e.card(row).Shape1->fillSolid(), row == 2) << row;
        EXPECT_EQ(e.card(row).p1ChkImage->isHidden(), row == 3) << row;
    }
    EXPECT_EQ(e.card(4).Text12->toPlainText(), QStringLiteral("typed, not selected"));
    EXPECT_EQ(reminderAt(4).rs_Text, QStringLiteral("r4 text"));
    EXPECT_EQ(imageOf(e.card(3).ReminderIconIMG), grey("Gift"));
    // Far down, a card shows its own reminder in the normal look.
    e.VScroll2->setValue(200 * 73);
    ASSERT_TRUE(e.cardMade(200));
    EXPECT_EQ(e.card(200).Label1->text(), QStringLiteral("r200"));
    EXPECT_FALSE(e.card(200).Shape1->fillSolid());
    EXPECT_FALSE(e.card(200).p1ChkImage->isHidden());
    EXPECT_EQ(e.card(200).Text12->toPlainText(), QStringLiteral("r200 text"));
    // The free cards are hidden, not left showing another row.
    int shown = 0;
    for (QPlainTextEdit* box : e.Picture1->findChildren<QPlainTextEdit*>())
        shown += box->isHidden() ? 0 : 1;
    EXPECT_LE(shown, 9);
}

TEST_F(EditorTest, TheCardBeingTypedInStaysWithItsReminderWhenScrolledAway)
{
    for (int i = 0; i < 50; ++i)
        add({QStringLiteral("r%1").arg(i), {}, {}});
    auto& e = open();
    e.show();
    e.activateWindow();
    QApplication::setActiveWindow(&e);
    clickTitle(1);
    QPlainTextEdit* box = e.card(1).Text12;
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    e.VScroll2->setValue(e.VScroll2->maximum());
    EXPECT_TRUE(e.cardMade(1));
    EXPECT_EQ(e.card(1).Text12, box);
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "!");
    EXPECT_EQ(reminderAt(1).rs_Text, QStringLiteral("r1 text!"));
    EXPECT_EQ(reminderAt(45).rs_Text, QStringLiteral("r45 text"));
}

TEST_F(EditorTest, ACardBoundToAnotherRowKeepsNothingOfTheRowBefore)
{
    for (int i = 0; i < 40; ++i) {
        const int slot = add({QStringLiteral("r%1").arg(i), {}, {}});
        reminderAt(slot).rs_Text = QStringLiteral("...");
    }
    auto& e = open();
    e.show();
    e.Text12_Click(0);
    ASSERT_TRUE(e.card(0).Text12->textCursor().hasSelection());
    e.VScroll2->setValue(e.VScroll2->maximum());
    for (int row = 0; row < 40; ++row) {
        if (!e.cardMade(row) || row == 0)
            continue;
        EXPECT_FALSE(e.card(row).Text12->textCursor().hasSelection()) << row;
        EXPECT_FALSE(e.card(row).Text12->document()->isUndoAvailable()) << row;
    }
}
