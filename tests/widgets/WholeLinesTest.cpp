// A box of whole lines: the text area holds a whole number of lines at every size and font, and
// the last line scrolled into view is whole too.

#include "widgets/WholeLines.h"

#include "TestServices.h"
#include "widgets/DesignFont.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

struct BoxCase
{
    const char* name;
    QSize size;
    QMargins least;
    double points; // the design font's size
    int lines;     // lines shown
};

class WholeLinesBoxTest : public ::testing::TestWithParam<BoxCase>
{
protected:
    testsupport::TestServices ts;
};

// The text's room, the box's own pixels less the least margins and the blank below the lines.
void expectWholeLines(const widgets::WholeLinesBox& box, int lines)
{
    const int pitch = widgets::textLinePitch(box.font());
    EXPECT_EQ(box.linesShown(), lines);
    EXPECT_EQ(box.viewport()->height(), lines * pitch);
}

TEST_P(WholeLinesBoxTest, ShowsWholeLinesAtTheTopAndAtTheEnd)
{
    const BoxCase& c = GetParam();
    QWidget window;
    window.setFont(widgets::designFont(QStringLiteral("MS Sans Serif"), c.points));
    widgets::WholeLinesBox box(&window, c.least);
    box.setGeometry(QRect(QPoint(4, 4), c.size));
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setPlainText(QStringLiteral("One\nTwo\nThree\nFour\nFive\nSix\nSeven\nEight"));
    window.resize(300, 200);
    window.show();
    QApplication::processEvents();
    expectWholeLines(box, c.lines);
    EXPECT_EQ(box.viewport()->y(), c.least.top());

    // Scrolled to the end, the last line ends inside the text area.
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    const QRect caret = box.cursorRect(end);
    EXPECT_LE(caret.bottom(), box.viewport()->height() - 1) << "the last line is cut";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeLinesBoxTest,
                         ::testing::Values(
                             // The message window's text box: three lines and a blank 6 pixels below them.
                             BoxCase{"MessageWindow", {245, 49}, {4, 4, 4, 0}, 8.25, 3},
                             // A reminder card's text box, three lines to the pixel.
                             BoxCase{"Card", {221, 39}, {1, 0, 1, 0}, 8.25, 3},

                             BoxCase{"RoomKeptBelow", {245, 49}, {4, 4, 4, 10}, 8.25, 2},
                             BoxCase{"LargerFont", {245, 49}, {4, 4, 4, 0}, 12, 2}),
                         [](const ::testing::TestParamInfo<BoxCase>& i) {
                             return std::string(i.param.name);
                         });

// A box too low for a line shows no whole line, and keeps its room for the part of one it can.
TEST(WholeLinesBox, ABoxTooLowForALineKeepsItsRoom)
{
    testsupport::TestServices ts;
    QWidget window;
    window.setFont(widgets::designFont());
    widgets::WholeLinesBox box(&window, QMargins(1, 1, 1, 0));
    box.setGeometry(4, 4, 120, 9);
    box.setPlainText(QStringLiteral("One"));
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(box.linesShown(), 0);
    EXPECT_EQ(box.viewport()->height(), 8);
}

// The box fits itself again when its size or its font changes.
TEST(WholeLinesBox, FitsAgainAfterAResizeAndAFontChange)
{
    testsupport::TestServices ts;
    QWidget window;
    window.setFont(widgets::designFont());
    widgets::WholeLinesBox box(&window, QMargins(4, 4, 4, 0));
    box.setGeometry(4, 4, 245, 49);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(box.linesShown(), 3);
    box.resize(245, 80);
    QApplication::processEvents();
    expectWholeLines(box, (80 - 4) / widgets::textLinePitch(box.font()));
    box.setFont(widgets::designFont(QStringLiteral("MS Sans Serif"), 14));
    QApplication::processEvents();
    expectWholeLines(box, (80 - 4) / widgets::textLinePitch(box.font()));
    EXPECT_LT(box.linesShown(), 5);
}

} // namespace
