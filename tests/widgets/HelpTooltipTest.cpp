/*
 * Checks the help tooltip at two levels: how the popup window breaks text into lines and sizes
 * itself, and how the controller opens that window beside a picture and closes it once the pointer
 * has left. The layout tests swap in a fixed width per character, so results do not depend on
 * fonts. The behaviour tests fill the global Module1 table by hand, move a fake pointer and fire
 * the hide timer themselves, so they need no file and no waiting. That table outlives a test, so
 * the fixture resets it before and after.
 */
#include "widgets/HelpTooltip.h"
#include "TestServices.h"
#include "widgets/Module1_Tooltips.h"
#include "widgets/frmTooltip.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

// Width of a line at 10 pixels per character, so the wrap limits are easy to hit exactly.
int tenPerChar(const QString& s)
{
    return static_cast<int>(s.size()) * 10;
}

struct LayoutCase
{
    const char* name;
    const char* text;
    int maxWidth;
    std::vector<std::pair<const char*, int>> lines; // text, top
    int width;
    int height;
};

class TooltipLayout : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(TooltipLayout, LinesAndSize)
{
    const LayoutCase& c = GetParam();
    frmTooltip w;
    w.setMeasure(tenPerChar);
    w.Set_Text_and_Size(QString::fromUtf8(c.text), c.maxWidth, false);
    // A wrong count has to stop the test here, because the loop runs to the expected count and
    // would index past the end of a shorter result.
    ASSERT_EQ(w.lines().size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(w.lines()[i].text.toStdString(), c.lines[i].first) << i;
        EXPECT_EQ(w.lines()[i].top, c.lines[i].second) << i;
    }
    EXPECT_EQ(w.width(), c.width);
    EXPECT_EQ(w.height(), c.height);
}

// The first line has its top at 24, a further line adds 14, and "--" adds 8 without becoming a
// line itself. In GapBetweenLines, B is at 24 + 14 + 8 = 46 and the height is 46 + 14 + 8 = 68.
// The width is the longest line plus 20, so an unbreakable word of 12 characters gives 140 even
// with a limit of 100.
INSTANTIATE_TEST_SUITE_P(
    Texts, TooltipLayout,
    ::testing::Values(LayoutCase{"Empty", "", 300, {}, 20, 32},
                      LayoutCase{"GapBetweenLines", "A\r\n--\r\nB", 300, {{"A", 24}, {"B", 46}}, 30, 68},
                      LayoutCase{"LeadingGap", "--\r\nA\r\nB", 300, {{"A", 32}, {"B", 46}}, 30, 68},
                      LayoutCase{"ExactlyMaxNotWrapped",
                                 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                 300,
                                 {{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 24}},
                                 320,
                                 46},
                      // 31 characters: broken at the last space that leaves at most 300 pixels.
                      LayoutCase{"OnePixelOverWrapsAtLastFittingSpace",
                                 "aaaa bbbb cccc dddd eeee ffff g",
                                 300,
                                 {{"aaaa bbbb cccc dddd eeee ffff", 24}, {"g", 38}},
                                 310,
                                 60},
                      LayoutCase{"WrapsMoreThanOnce",
                                 "aaaaaaaaa bbbbbbbbb ccccccccc",
                                 100,
                                 {{"aaaaaaaaa", 24}, {"bbbbbbbbb", 38}, {"ccccccccc", 52}},
                                 110,
                                 74},
                      LayoutCase{"LongFirstWordStandsAlone",
                                 "aaaaaaaaaaaa bb cc",
                                 100,
                                 {{"aaaaaaaaaaaa", 24}, {"bb cc", 38}},
                                 140,
                                 60},
                      LayoutCase{"NoWrapWhenMaxIsZero", "aaaa bbbb", 0, {{"aaaa bbbb", 24}}, 110, 46}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// The text measures 110 pixels, so it breaks after "cc" and leaves 80 of the 100 allowed. The
// missing 20 pixels are two spaces, one for each gap; the last line is not padded.
TEST(TooltipLayoutJustified, PadsBrokenLineToFit)
{
    frmTooltip w;
    w.setMeasure(tenPerChar);
    w.Set_Text_and_Size(QStringLiteral("aa bb cc dd"), 100, true);
    ASSERT_EQ(w.lines().size(), 2u);
    EXPECT_EQ(w.lines()[0].text, QStringLiteral("aa  bb  cc"));
    EXPECT_EQ(w.lines()[1].text, QStringLiteral("dd"));
}

class HelpTooltipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module1::resetTooltips();
        // Makes entries 0 to 20, of which only 3 and 4 get content, so index 55 in a later test
        // lies beyond the table.
        Module1::TooltipTable.resize(21);
        Module1::TooltipTable[3] = {QStringLiteral("Exact date"), QStringLiteral("one\r\ntwo")};
        Module1::TooltipTable[4] = {QStringLiteral("Start"), QStringLiteral("x")};
        Module1::Tooltips_Loaded = true;
        owner.setGeometry(400, 200, 300, 200);
        picture = new QWidget(&owner);
        picture->setGeometry(100, 50, 20, 18);
        other = new QWidget(&owner);
        other->setGeometry(100, 80, 20, 18);
        owner.show();
    }
    void TearDown() override { Module1::resetTooltips(); }

    // A move at `local` on `pic`, with the Pointer service at the same screen point.
    void hover(int index, QWidget* pic, QPoint local, QPoint screen)
    {
        ts.pointer.set(screen);
        tips.pictureMouseMove(index, pic, local);
    }

    // Members are destroyed in reverse order, so the tooltip goes before its owner window, and the
    // fake services outlive both.
    testsupport::TestServices ts;
    QWidget owner;
    QWidget* picture = nullptr;
    QWidget* other = nullptr;
    HelpTooltip tips{&owner};
};

TEST_F(HelpTooltipTest, OpensLeftOfPictureAndClosesWhenPointerLeaves)
{
    hover(3, picture, QPoint(5, 6), QPoint(705, 406));
    frmTooltip* w = tips.window();
    ASSERT_NE(w, nullptr);
    // The picture's corner comes from the pointer minus the local position, (705, 406) - (5, 6) =
    // (700, 400), not from the widget's real place on the screen. Adding its 20 by 18 size gives
    // the far corner, which is itself part of the rectangle.
    EXPECT_EQ(tips.TooltipHoverRect(), QRect(QPoint(700, 400), QPoint(720, 418)));
    EXPECT_EQ(w->title(), QStringLiteral("Exact date"));
    ASSERT_EQ(w->lines().size(), 2u);
    EXPECT_EQ(w->geometry().right() + 1, 700) << "right edge touches the picture";
    EXPECT_EQ(w->y(), 400);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tips.tag(), QStringLiteral("3"));
    EXPECT_TRUE(tips.HideToolTipTimer().isEnabled());
    EXPECT_EQ(tips.HideToolTipTimer().interval(), 100);

    // The far edges still count as over the picture.
    ts.pointer.set(720, 418);
    tips.HideToolTipTimer().fire();
    EXPECT_NE(tips.window(), nullptr);

    // One pixel past the far edge at 720 is enough to close the window at the next tick.
    ts.pointer.set(721, 418);
    tips.HideToolTipTimer().fire();
    EXPECT_EQ(tips.window(), nullptr);
    EXPECT_TRUE(tips.tag().isEmpty());
    EXPECT_FALSE(tips.HideToolTipTimer().isEnabled());
}

TEST_F(HelpTooltipTest, SameTooltipIsNotLaidOutAgainOtherReplacesIt)
{
    hover(3, picture, QPoint(5, 6), QPoint(705, 406));
    QPointer<frmTooltip> first = tips.window();
    // This title serves as a marker: laying the tooltip out again would overwrite it with "Exact
    // date".
    first->setTitle(QStringLiteral("changed"));
    hover(3, picture, QPoint(6, 6), QPoint(706, 406));
    EXPECT_EQ(first->title(), QStringLiteral("changed"));

    hover(4, other, QPoint(1, 1), QPoint(701, 431));
    EXPECT_EQ(tips.window(), first.data()) << "the open window is reused";
    EXPECT_EQ(first->title(), QStringLiteral("Start"));
    EXPECT_EQ(tips.tag(), QStringLiteral("4"));
    EXPECT_EQ(first->y(), 430);
}

TEST_F(HelpTooltipTest, NothingWhenNotLoadedOrNoEntry)
{
    struct Row
    {
        const char* name;
        bool loaded;
        int index;
    };
    // Index 3 has an entry, so in the first row only the loaded flag can keep the window closed.
    for (const Row& r :
         {Row{"not loaded", false, 3}, Row{"beyond table", true, 55}, Row{"negative", true, -1}}) {
        SCOPED_TRACE(r.name);
        Module1::Tooltips_Loaded = r.loaded;
        hover(r.index, picture, QPoint(5, 6), QPoint(705, 406));
        EXPECT_EQ(tips.window(), nullptr);
        EXPECT_TRUE(tips.tag().isEmpty());
    }
}

TEST_F(HelpTooltipTest, KeptOnScreenNearLeftEdge)
{
    // The picture's left edge is at 10, and even an empty tooltip is 20 wide, so placing it to the
    // left would give a negative x.
    hover(3, picture, QPoint(0, 0), QPoint(10, 300));
    ASSERT_NE(tips.window(), nullptr);
    EXPECT_EQ(tips.window()->x(), 0);
}

} // namespace
