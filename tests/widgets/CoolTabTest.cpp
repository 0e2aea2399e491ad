/*
 * Checks the tab strip from its text form to its pixels: how pairs of width and caption become tab
 * positions, how the rows of a gradient are worked out, and how painting, clicks and hovering
 * build on both. Layout and gradients run from tables of cases without showing a window, while the
 * later tests use a strip in a shown host. Their pixel positions rest on the five tabs of the
 * first layout case, so a change to those captions, the font or the widths moves them all.
 * Hovering is polled by a timer that the tests fire by hand after placing the pointer, so nothing
 * waits for real time.
 */
#include "widgets/CoolTab.h"
#include "TestServices.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// A width of -1 asks for a tab sized to its caption. The text is the same as in the "EditorTabs"
// case, whose lefts and widths the fixture's tests count on.
const QString kEditorTabs = QStringLiteral("-1;Date Setup;-1;Hours Setup;-1;Message;-1;Sound;-1;Misc");

struct ParseCase
{
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits and underscores.
    const char* name;
    const char* tabs;
    // One pair for each expected tab, in order; the number of pairs is also the expected number of
    // tabs.
    std::vector<std::pair<int, int>> leftWidth;
};

class CoolTabLayout : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(CoolTabLayout, LeftsAndWidths)
{
    testsupport::TestServices ts;
    CoolTab strip;
    // The expected widths hold for this font only, since it decides how much room a caption needs.
    strip.setFont(widgets::designFont());
    strip.resize(324, 21);
    strip.setTabs(QString::fromUtf8(GetParam().tabs));
    // Stops the test on a wrong count, so that the loop does not read past the end of the expected
    // pairs.
    ASSERT_EQ(strip.tabCount(), static_cast<int>(GetParam().leftWidth.size()));
    for (int i = 0; i < strip.tabCount(); ++i) {
        EXPECT_EQ(strip.tabLeft(i), GetParam().leftWidth[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(strip.tabWidth(i), GetParam().leftWidth[static_cast<size_t>(i)].second) << i;
    }
}

// A tab starts one pixel after the left plus the width of the one before. "Date Setup" has 10
// characters, so it is 80 wide and the next tab starts at 81; that one is 11 * 8 = 88 wide, and
// the third starts at 81 + 88 + 1 = 170. "Sound" would be 40 by the same rule but gets 42, and
// "Misc" gets 33 instead of 32. In the half-to-even case 2.5 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Tabs, CoolTabLayout,
    ::testing::Values(
        // 8 pixels a character, but "Sound" and "Misc" need more to keep clear of their edges.
        ParseCase{"EditorTabs",
                  "-1;Date Setup;-1;Hours Setup;-1;Message;-1;Sound;-1;Misc",
                  {{0, 80}, {81, 88}, {170, 56}, {227, 42}, {270, 33}}},
        ParseCase{"FixedThenAuto", "120;Wide;-1;Calendar", {{0, 120}, {121, 64}}},
        // A width the caller gives is kept, even where the caption needs more.
        ParseCase{"FixedWidthNotGrown", "20;Hours Setup;-1;Calendar", {{0, 20}, {21, 64}}},
        ParseCase{"WidthNotANumberIsZero", "abc;A;-1;Calendar", {{0, 0}, {1, 64}}},
        ParseCase{"LeadingNumberAndHalfToEven", "12px;A;2.5;B", {{0, 12}, {13, 2}}},
        ParseCase{"OtherNegativeWidthIsZero", "-5;A;-1;Calendar", {{0, 0}, {1, 64}}},
        ParseCase{"UnpairedWidthIgnored", "-1;Calendar;30", {{0, 64}}}, ParseCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

// A tab sized to its caption takes the strip's font as it changes.
TEST(CoolTabFont, TabsSizedToTheirCaptionsFollowTheFont)
{
    testsupport::TestServices ts;
    CoolTab strip;
    strip.setFont(widgets::designFont());
    strip.resize(324, 21);
    strip.setTabs(QStringLiteral("-1;Sound;50;Misc"));
    ASSERT_EQ(strip.tabWidth(0), 42);
    strip.setFont(widgets::designFont(QStringLiteral("MS Sans Serif"), 14));
    // The caption must keep at least 10 pixels of room in all, measured in the new font.
    EXPECT_GE(strip.tabWidth(0), strip.fontMetrics().horizontalAdvance(QStringLiteral("Sound")) + 10);
    EXPECT_GT(strip.tabWidth(0), 42);
    // The second tab moves along with the growth of the first, but keeps its given width of 50.
    EXPECT_EQ(strip.tabLeft(1), strip.tabWidth(0) + 1);
    EXPECT_EQ(strip.tabWidth(1), 50);
}

// Offers 40 pairs captioned "0" to "39". The first 31 are kept, so the last caption is "30" and
// the surplus is dropped without an error.
TEST(CoolTabParse, AtMostThirtyOneTabs)
{
    QStringList parts;
    for (int i = 0; i < 40; ++i)
        parts << QStringLiteral("5") << QString::number(i);
    auto tabs = CoolTab::parseTabs(parts.join(QLatin1Char(';')));
    ASSERT_EQ(tabs.size(), 31u);
    EXPECT_EQ(tabs.back().Caption, QStringLiteral("30"));
}

struct GradientCase
{
    const char* name;
    // Both are 0xBBGGRR, like the expected rows.
    quint32 top, bottom;
    int height;
    std::vector<std::pair<int, quint32>> rows; // row index, 0xBBGGRR
};

class CoolTabGradient : public ::testing::TestWithParam<GradientCase>
{};

TEST_P(CoolTabGradient, Rows)
{
    const GradientCase& c = GetParam();
    // The colours are spread over height - 1 steps, so the first row is exactly the top colour and
    // the last exactly the bottom one.
    auto rows = CoolTab::gradientRows(c.top, c.bottom, c.height);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.height));
    for (auto [i, ref] : c.rows)
        EXPECT_EQ(rows[static_cast<size_t>(i)], ref) << "row " << i;
}

// In the first case red goes from 224 to 208 in 20 steps, and row 19 is 224 - 15.2 = 208.8,
// rounded to 209 or 0xD1. In the third case row 10 is 245 or 0xF5; an exact 244.5 rounded to even
// would be 0xF4, so the case fails if the sum is made in another precision. A strip of one row has
// no step to take and shows the top colour.
INSTANTIATE_TEST_SUITE_P(
    Colours, CoolTabGradient,
    ::testing::Values(
        // Red and green step by -0.8: 224 on the first row, 209 on the last visible one, 208 below.
        GradientCase{
            "DefaultBackground", 0xE0E0E0, 0xE0D0D0, 21, {{0, 0xE0E0E0}, {19, 0xE0D1D1}, {20, 0xE0D0D0}}},
        GradientCase{"SameColours", 0x123456, 0x123456, 21, {{0, 0x123456}, {7, 0x123456}, {20, 0x123456}}},
        // 234 + 10 steps of 1.05 summed in single precision lands above 244.5.
        GradientCase{"EditorSelectedSingleSum",
                     0xB0EAEA,
                     0xF0FFFF,
                     21,
                     {{0, 0xB0EAEA}, {10, 0xD0F5F5}, {20, 0xF0FFFF}}},
        GradientCase{"OneRowStrip", 0x0000FF, 0xFF0000, 1, {{0, 0x0000FF}}}),
    [](const ::testing::TestParamInfo<GradientCase>& i) { return std::string(i.param.name); });

// Holds a shown strip with the five tabs, selected colours and hover highlight set. The strip is a
// child of the host, which deletes it.
class CoolTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setFont(widgets::designFont());
        strip = new CoolTab(&host);
        strip->setGeometry(0, 0, 324, 21);
        strip->setTabs(kEditorTabs);
        strip->setSelectedColor1(0xB0EAEA);
        strip->setSelectedColor2(0xF0FFFF);
        strip->setMouseOverHighlight(true);
        strip->setHighlightColor(0xFF0000);
        host.resize(400, 100);
        host.show();
    }

    // Moves the pointer and sends the matching event. Both are needed: the event starts the hover,
    // and the poll later asks where the pointer is.
    void move(QPoint local)
    {
        ts.pointer.set(strip->mapToGlobal(local));
        QMouseEvent ev(QEvent::MouseMove, QPointF(local), QPointF(strip->mapToGlobal(local)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &ev);
    }

    // Paints the strip anew on each call, so it shows the state at that moment.
    QRgb pixel(int x, int y) const { return strip->grab().toImage().pixel(x, y); }
    static QRgb rgb(quint32 ref) { return platform::colorFromRef(ref).rgb(); }

    testsupport::TestServices ts;
    QWidget host;
    CoolTab* strip = nullptr;
};

// Only the x position decides which tab is hit. A tab takes its left plus its width as its last
// column: the first ends at 80, the last at 270 + 33 = 303, and 304 hits nothing.
TEST_F(CoolTabTest, ClicksSelectByColumn)
{
    struct Row
    {
        const char* name;
        QPoint at;
        int expected; // -1: no event
    };
    const Row rows[] = {
        {"caption of first tab", {10, 10}, 0},   {"above the captions", {40, 1}, 0},
        {"first tab's right edge", {80, 10}, 0}, {"one pixel further", {81, 2}, 1},
        {"last tab's right edge", {303, 2}, 4},  {"right of the last tab", {304, 2}, -1},
        {"caption of third tab", {200, 12}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Made anew for each row, so its count starts at zero.
        QSignalSpy spy(strip, &CoolTab::TabSelected);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, r.at);
        if (r.expected < 0) {
            EXPECT_EQ(spy.count(), 0);
        } else {
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toInt(), r.expected);
            EXPECT_EQ(strip->SelectedTab(), r.expected);
        }
    }
}

// The signal tells of a click, not of a change, so a second click on the same tab raises it again.
TEST_F(CoolTabTest, ClickOnSelectedTabRaisesAgain)
{
    QSignalSpy spy(strip, &CoolTab::TabSelected);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 2);
}

// No tab has been clicked, so this also shows that the first one is selected from the start. Three
// pure border colours tell the left, top and right edges apart.
TEST_F(CoolTabTest, DrawsGradientsEdgesAndCorners)
{
    strip->setBorderColor1(0x0000FF);
    strip->setBorderColor2(0x00FF00);
    strip->setBorderColor3(0xFF0000);
    const auto background = CoolTab::gradientRows(0xE0E0E0, 0xE0D0D0, 21);
    const auto selected = CoolTab::gradientRows(0xB0EAEA, 0xF0FFFF, 21);
    struct Row
    {
        const char* name;
        int x, y;
        quint32 ref;
    };
    // The fill starts below the top edge, so pixel row y shows gradient row y - 1. Pixel row 20 is
    // the last of the strip and shows row 19; row 20 of the gradient is never seen.
    const Row rows[] = {
        {"top-left corner shows the plain background", 0, 0, 0x8000000F},
        {"first tab's top right corner", 80, 0, 0x8000000F},
        {"left edge", 0, 1, 0x0000FF},
        {"left edge, last row", 0, 20, 0x0000FF},
        {"top edge", 1, 0, 0x00FF00},
        {"top edge end", 79, 0, 0x00FF00},
        {"right edge", 80, 5, 0xFF0000},
        {"selected fill, first row", 1, 1, selected[0]},
        {"selected fill, row 10", 2, 11, selected[10]},
        {"selected fill, last visible row", 79, 20, selected[19]},
        {"unselected tab, first row", 82, 1, background[0]},
        {"unselected tab, last visible row", 82, 20, background[19]},
        {"beyond the tabs", 323, 10, background[9]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(pixel(r.x, r.y), rgb(r.ref));
    }
}

// Without tabs the gradient runs on through x 80, where the first tab's right edge would be.
// Column 0 keeps the plain background, and y 5 shows gradient row 4.
TEST_F(CoolTabTest, EmptyTabsShowOnlyTheBackground)
{
    strip->setTabs(QString());
    const auto background = CoolTab::gradientRows(0xE0E0E0, 0xE0D0D0, 21);
    EXPECT_EQ(pixel(0, 5), rgb(0x8000000F));
    EXPECT_EQ(pixel(1, 5), rgb(background[4]));
    EXPECT_EQ(pixel(80, 5), rgb(background[4]));
}

TEST_F(CoolTabTest, HoverHighlightsAndPollEndsIt)
{
    move({10, 10});
    EXPECT_EQ(strip->HoveredTab(), 0);
    EXPECT_EQ(strip->captionColor(0), 0xFF0000u);
    EXPECT_TRUE(strip->hoverTimer().isEnabled());

    // Straight to the next caption: the first turns black at once.
    move({90, 10});
    EXPECT_EQ(strip->HoveredTab(), 1);
    EXPECT_EQ(strip->captionColor(0), 0u);
    EXPECT_EQ(strip->captionColor(1), 0xFF0000u);

    // The caption's rectangle: 81..169 by 4..24, edges included.
    ts.pointer.set(strip->mapToGlobal(QPoint(169, 24)));
    // Runs the poll at once. The point lies below the 21 pixel strip, but still within the
    // caption's rectangle.
    strip->hoverTimer().fire();
    EXPECT_EQ(strip->HoveredTab(), 1);
    ts.pointer.set(strip->mapToGlobal(QPoint(170, 24)));
    strip->hoverTimer().fire();
    // Column 170 belongs to the third tab, yet no tab is hovered: the poll only ends a hover, and
    // a new one needs a mouse move.
    EXPECT_EQ(strip->HoveredTab(), -1);
    EXPECT_EQ(strip->captionColor(1), 0u);
    // With nothing hovered there is nothing left to poll, so the timer stops.
    EXPECT_FALSE(strip->hoverTimer().isEnabled());
}

TEST_F(CoolTabTest, NoHighlightWhenSwitchedOff)
{
    // The fixture has switched the highlight on, so it is switched off here before the first move.
    strip->setMouseOverHighlight(false);
    move({10, 10});
    EXPECT_EQ(strip->HoveredTab(), -1);
    EXPECT_EQ(strip->captionColor(0), 0u);
    EXPECT_FALSE(strip->hoverTimer().isEnabled());
}

} // namespace
