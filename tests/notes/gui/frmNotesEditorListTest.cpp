// The notes editor's list on many notes offscreen: the rows a rebuild touches, the order kept
// while scrolling, the mouse wheel, the placeholder text under a click, and the count and date
// controls' geometry.
#include "notes/gui/frmNotesEditor.h"

#include "NotesEditorWindow.h"
#include "TestServices.h"
#include "engine/TimeRoutines.h"
#include "gui/WheelTurn.h"
#include "notes/NotesEditing.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

class QuietHost : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void showHelpPage(const QString&) override {}
};

// Counts the times row widgets are hidden or shown.
class VisibilityCounter : public QObject
{
public:
    int changes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++changes;
        return false;
    }
};

class NotesListTest : public NotesEditorWindow<QuietHost>
{
protected:
    NotesListTest() : NotesEditorWindow("mm.dd.yyyy") {}

    // `count` notes in category 0 ("Many") on a few days each, and three in category 1 ("Few").
    void fill(int count)
    {
        NotesModule::archive().NoteCategories[0] = QStringLiteral("Many");
        NotesModule::archive().NoteCategories[1] = QStringLiteral("Few");
        NotesModule::archive().Notes.assign(size_t(count + 3), NoteRecord{});
        for (int i = 0; i < count + 3; ++i) {
            NoteRecord& n = NotesModule::archive().Notes[size_t(i)];
            n.InUse = -1;
            n.NoteCategory = i < count ? 0 : 1;
            n.NoteTitle = QStringLiteral("N%1").arg(i);
            n.CreatedDay = 100 + (i * 7) % 5;
        }
        NotesModule::LastNoteCategory = 0;
    }
    // The titles the list should show from list position `first`.
    QStringList expectedPage(int category, int first)
    {
        const std::vector<qint32> order = NotesEditing::sortedSlots(NotesModule::archive().Notes, category);
        QStringList titles;
        for (size_t i = size_t(first); i < order.size() && titles.size() < NotesEditing::rowsThatFit(); ++i)
            titles.append(NotesModule::archive().Notes[size_t(order[i])].NoteTitle);
        return titles;
    }
    // A wheel turn over the middle of `over`, as the window system delivers it.
    void wheel(QWidget* over, int angle)
    {
        testsupport::turnWheel(over, QPoint(over->width() / 2, over->height() / 2), angle);
    }
};

TEST_F(NotesListTest, AScrollStepShowsAndHidesNoRowAndKeepsTheOrderAcrossChanges)
{
    fill(60);
    open();
    VisibilityCounter counter;
    for (const frmNotesEditor::NoteRow& row : ed().noteRows)
        for (QWidget* w : {static_cast<QWidget*>(row.Text1), static_cast<QWidget*>(row.Label2),
                           static_cast<QWidget*>(row.Label7)})
            w->installEventFilter(&counter);

    ed().VScroll1->setValue(1);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(shownTitles(), expectedPage(0, 1));
    ed().VScroll1->setValue(30);
    EXPECT_EQ(shownTitles(), expectedPage(0, 30));

    // Deleting, adding and moving notes change the order; scrolling after them shows the new one.
    QTest::mouseClick(ed().noteRows[4].Label7, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(shownTitles(), expectedPage(0, 30));
    QTest::mouseClick(ed().wbButton1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(shownTitles(), expectedPage(0, 0));
    ed().SelectNote(2);
    ed().Mnu_MoveToCategory_Click(1);
    EXPECT_EQ(shownTitles(), expectedPage(0, 0));
    ed().VScroll1->setValue(41);
    EXPECT_EQ(shownTitles(), expectedPage(0, 41));
    EXPECT_EQ(counter.changes, 0);

    // Only the rows the shorter list leaves empty are hidden, each control once.
    QTest::mouseClick(ed().categoryRows[1].Label1, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(shownTitles(), expectedPage(1, 0));
    EXPECT_EQ(counter.changes, 3 * (18 - int(shownTitles().size())));
}

TEST_F(NotesListTest, ARowThatGoesOnShowingItsNoteKeepsItsTitleBox)
{
    fill(30);
    open();
    QLineEdit* title = ed().noteRows[17].Text1;
    title->insert(QStringLiteral("x"));
    title->undo();
    ASSERT_TRUE(title->isRedoAvailable());
    QTest::mouseClick(ed().noteRows[1].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    ed().UpdateNotesList(0, -1, -1);
    EXPECT_TRUE(title->isRedoAvailable()) << "the box was not filled again";
    EXPECT_EQ(shownTitles(), expectedPage(0, 0));
    // The open row takes its band colour back.
    EXPECT_EQ(ed().noteRows[1].Shape3->fill, frmNotesEditor::OddFill);
    EXPECT_EQ(ed().noteRows[1].Text1->palette().color(QPalette::Base), QColor(0xF3, 0xF3, 0xF3));
}

struct WheelCase
{
    const char* name;
    int notes;
    int start;
    int angle; // eighths of a degree; a notch is 120
};

// The rows the scroll bar's own wheel moves for one turn of `angle`: the desktop's lines per
// notch, each one arrow step (a row), a page at most.
int rowsForTurn(const QScrollBar& bar, int angle)
{
    const int rows = int(double(-angle) / 120 * QApplication::wheelScrollLines() * bar.singleStep());
    return std::clamp(rows, -bar.pageStep(), bar.pageStep());
}

class NotesWheel : public NotesListTest, public ::testing::WithParamInterface<WheelCase>
{};

TEST_P(NotesWheel, TheWheelOverTheListMovesItAsOverItsScrollBar)
{
    const WheelCase& c = GetParam();
    fill(c.notes);
    open();
    ed().VScroll1->setValue(c.start);
    QTest::mouseClick(ed().noteRows[1].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    ASSERT_EQ(ed().SelectedNoteRow, 1);
    ed().Text2->moveCursor(QTextCursor::End);
    QTest::keyClicks(ed().Text2, QStringLiteral("typed"));
    const qint32 openSlot = ed().noteRows[1].slot;

    wheel(ed().noteRows[3].Text1, c.angle);

    const int max = std::max(0, c.notes - NotesEditing::rowsThatFit());
    const int expected = std::clamp(c.start + rowsForTurn(*ed().VScroll1, c.angle), 0, max);
    EXPECT_EQ(ed().ListFirstRow, expected);
    EXPECT_EQ(ed().VScroll1->value(), expected);
    EXPECT_EQ(shownTitles(), expectedPage(0, expected));
    if (expected != c.start) {
        EXPECT_EQ(NotesModule::archive().Notes[size_t(openSlot)].NoteText, QStringLiteral("typed"))
            << "scrolling stores the open note";
        EXPECT_EQ(ed().SelectedNoteRow, -1);
    } else {
        EXPECT_EQ(ed().SelectedNoteRow, 1) << "a wheel that moves nothing leaves the note open";
    }
}

INSTANTIATE_TEST_SUITE_P(Notes, NotesWheel,
                         ::testing::Values(WheelCase{"OneNotchDown", 60, 0, -120},
                                           WheelCase{"OneNotchUp", 60, 20, 120},
                                           WheelCase{"HalfANotch", 60, 10, -60},
                                           WheelCase{"ThreeNotchesMoveAPageAtMost", 60, 10, -360},
                                           WheelCase{"PastTheEndStopsAtTheLastPage", 30, 11, -360},
                                           WheelCase{"AboveTheTopStaysThere", 60, 0, 240},
                                           WheelCase{"AListWithoutScrollBarStays", 10, 0, -120}),
                         [](const ::testing::TestParamInfo<WheelCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(NotesListTest, HalfNotchesAddUp)
{
    fill(60);
    open();
    wheel(ed().noteRows[0].Label2, -60);
    EXPECT_LT(ed().ListFirstRow, QApplication::wheelScrollLines());
    wheel(ed().noteRows[0].Label2, -60);
    EXPECT_EQ(ed().ListFirstRow, QApplication::wheelScrollLines());
    EXPECT_EQ(shownTitles(), expectedPage(0, ed().ListFirstRow));
}

TEST_F(NotesListTest, TheWheelOverTheListHeaderAndTheScrollBarScrollsToo)
{
    fill(60);
    open();
    wheel(ed().Label29_1, -120);
    EXPECT_EQ(ed().ListFirstRow, QApplication::wheelScrollLines());
    wheel(ed().VScroll1, -120);
    EXPECT_GT(ed().ListFirstRow, QApplication::wheelScrollLines());
    EXPECT_EQ(shownTitles(), expectedPage(0, ed().ListFirstRow));
}

TEST_F(NotesListTest, AClickIntoThePlaceholderSelectsItAndTheFirstKeyReplacesIt)
{
    fill(3);
    open();
    QWidget* viewport = ed().Text2->viewport();
    // On the text (where a press on a selection waits for the release), and past its end.
    for (const QPoint at : {QPoint(40, 8), QPoint(viewport->width() - 5, 30)}) {
        QTest::mouseClick(ed().wbButton1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_EQ(ed().Text2->toPlainText(), QLatin1String(NotesEditing::NewNoteText));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(ed().Text2->hasFocus());
        EXPECT_EQ(ed().Text2->textCursor().selectedText(), QLatin1String(NotesEditing::NewNoteText))
            << at.x();
        QTest::keyClicks(ed().Text2, QStringLiteral("milk"));
        EXPECT_EQ(ed().Text2->toPlainText(), QStringLiteral("milk")) << at.x();
    }

    // Any other text takes the click where it lands.
    QTest::mouseClick(ed().noteRows[1].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(viewport->width() - 5, 30));
    EXPECT_FALSE(ed().Text2->textCursor().hasSelection());
}

TEST_F(NotesListTest, AClickIntoThePlaceholderOfAWindowNotYetActiveSelectsItToo)
{
    fill(3);
    open();
    QTest::mouseClick(ed().wbButton1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The window is made active by the click itself: the box gets the focus from the activation.
    QApplication::setActiveWindow(nullptr);
    QWidget* viewport = ed().Text2->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 8));
    QApplication::setActiveWindow(&ed());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 8));
    ASSERT_TRUE(ed().Text2->hasFocus());
    EXPECT_EQ(ed().Text2->textCursor().selectedText(), QLatin1String(NotesEditing::NewNoteText));
    QTest::keyClick(ed().Text2, Qt::Key_A);
    EXPECT_EQ(ed().Text2->toPlainText(), QStringLiteral("a"));
}

// The lowest row of a widget's picture with pixels darker than mid grey in `area`, or none.
std::optional<int> lowestInk(const QImage& image, const QRect& area)
{
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return std::nullopt;
}

TEST_F(NotesListTest, ARowsDateStandsOnTheLineOfItsTitle)
{
    fill(3);
    for (NoteRecord& n : NotesModule::archive().Notes)
        n.NoteTitle = QStringLiteral("Note");
    open();
    const frmNotesEditor::NoteRow& row = ed().noteRows[0];
    ASSERT_EQ(row.Text1->text(), QStringLiteral("Note"));
    const QImage picture = ed().Picture2->grab().toImage();
    // Neither "Note" nor a date of digits and dots reaches below the line they stand on.
    const std::optional<int> title = lowestInk(picture, row.Text1->geometry());
    const std::optional<int> date = lowestInk(picture, row.Label2->geometry());
    ASSERT_TRUE(title && date);
    EXPECT_EQ(*date, *title);
    EXPECT_EQ(row.Label2->x(), 325);
    EXPECT_EQ(row.Label2->y(), row.Text1->y());
    EXPECT_LE(row.Label2->geometry().bottom(), row.Shape3->rect.bottom());
}

TEST_F(NotesListTest, BandsShowTheirBorderAndFillAndTheOpenRowItsColour)
{
    fill(30);
    open();
    QTest::mouseClick(ed().noteRows[2].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    const QImage picture = ed().Picture2->grab().toImage();
    auto at = [&picture](int x, int y) { return picture.pixel(x, y) & 0xFFFFFF; };
    // Colours are 0xBBGGRR in the program and 0xRRGGBB in a picture.
    auto rgb = [](quint32 ref) { return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF); };
    const QRect even = ed().noteRows[0].Shape3->rect;
    const QRect odd = ed().noteRows[1].Shape3->rect;
    const QRect open = ed().noteRows[2].Shape3->rect;
    EXPECT_EQ(at(even.left(), even.top()), rgb(frmNotesEditor::EvenBorder));
    EXPECT_EQ(at(even.left() + 1, even.top() + 1), rgb(frmNotesEditor::EvenFill));
    // Neighbouring bands share their edge line; the lower band draws it.
    EXPECT_EQ(at(odd.left(), odd.top()), rgb(frmNotesEditor::OddBorder));
    EXPECT_EQ(at(odd.left(), odd.bottom()), rgb(frmNotesEditor::EvenBorder));
    EXPECT_EQ(at(odd.left(), odd.bottom() - 1), rgb(frmNotesEditor::OddBorder));
    EXPECT_EQ(at(odd.left() + 1, odd.top() + 1), rgb(frmNotesEditor::OddFill));
    EXPECT_EQ(at(open.left() + 1, open.top() + 1), rgb(frmNotesEditor::SelectedNoteColor));
    EXPECT_EQ(at(open.right() - 25, open.bottom() - 1), rgb(frmNotesEditor::SelectedNoteColor));
}

// Counts of five and six digits stand whole in the panel, which has room for the largest count.
TEST_F(NotesListTest, LargeCountsKeepTheirBracketsAndOverlapNothing)
{
    for (int notes : {12345, 123456}) {
        SCOPED_TRACE(notes);
        fill(notes);
        if (!frmNotesEditor::loaded())
            open();
        ed().UpdateCategoryList();
        const frmNotesEditor::CategoryRow& row = ed().categoryRows[0];
        ASSERT_EQ(row.Label6->text(), QStringLiteral("(%1)").arg(notes));
        const QFontMetrics metrics(row.Label6->font());
        EXPECT_EQ(row.Label6->x(), 152);
        EXPECT_EQ(row.Label6->y(), row.Label1->y());
        EXPECT_GE(row.Label6->width(), metrics.horizontalAdvance(row.Label6->text()));
        EXPECT_GE(row.Label6->height(), 17);
        // Inside its panel, right of the name, clear of the list.
        EXPECT_LE(row.Label6->geometry().right(), ed().Picture1->width() - 1);
        EXPECT_GT(row.Label6->x(), row.Label1->geometry().right());
        const QRect inWindow(ed().Picture1->mapTo(&ed(), row.Label6->pos()), row.Label6->size());
        EXPECT_FALSE(inWindow.intersects(ed().Picture2->geometry()));
        // The largest count fits where this one stands.
        const QString largest = QStringLiteral("(%1)").arg(frmNotesEditor::MostNotesInACategory);
        EXPECT_LE(row.Label6->x() + metrics.horizontalAdvance(largest), ed().Picture1->width())
            << largest.toStdString();
    }
    EXPECT_LT(ed().Picture1->geometry().right(), ed().Picture2->x());
    // The window holds everything it moved to make room.
    for (QWidget* w : {static_cast<QWidget*>(ed().Picture2), static_cast<QWidget*>(ed().Text2),
                       static_cast<QWidget*>(ed().Label3), static_cast<QWidget*>(ed().Label4),
                       static_cast<QWidget*>(ed().wbButton14)})
        EXPECT_TRUE(ed().rect().contains(w->geometry())) << w->metaObject()->className();
    EXPECT_EQ(ed().Picture2->x() - ed().Picture1->geometry().right(), 185 - 179);
    // Small counts stay in the designed place.
    EXPECT_EQ(ed().categoryRows[1].Label6->text(), QStringLiteral("(3)"));
    EXPECT_EQ(ed().categoryRows[1].Label6->geometry(), QRect(152, ed().categoryRows[1].Label1->y(), 20, 17));
}

} // namespace
