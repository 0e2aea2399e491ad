/*
 * Checks antialiased line drawing in three layers: the list of weighted pixels for a line, the
 * blending of two colours by a weight, and the drawing that joins both on an image. Two
 * parameterised tests share one table of lines; the first compares sample weights, the second
 * swaps the end points. A pixel of weight 0 can still be listed, which the counts and lookups take
 * into account.
 */
#include "widgets/modAALine.h"
#include "TestServices.h"
#include "platform/gui/Colors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using modAALine::AAPixel;
using modAALine::linePixels;

using Pixel = std::pair<int, int>;

// A position listed twice would keep just its last weight here, so duplicates show up in the size
// check on the vector instead.
std::map<Pixel, int> weights(const std::vector<AAPixel>& pixels)
{
    std::map<Pixel, int> out;
    for (const AAPixel& p : pixels)
        out[{p.x, p.y}] = p.Alpha;
    return out;
}

struct LineCase
{
    // Also becomes the suffix of the gtest name, so it must be unique in the table and made of
    // letters, digits and underscores.
    std::string name;
    double x1, y1, x2, y2, width;
    // Includes entries of weight 0: the steps along the longer axis, both ends counted, times the
    // width plus 2. For horizontal_width2 that is 4 columns of 4 rows, 16.
    size_t pixelCount;
    // Weights at sample pixels, worked out by hand from the coverage rules.
    std::vector<std::pair<Pixel, int>> expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LineCase.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinePixelsTest : public ::testing::TestWithParam<LineCase>
{};

TEST_P(LinePixelsTest, WeightsAtSamplePixels)
{
    const LineCase& c = GetParam();
    const std::vector<AAPixel> pixels = linePixels(c.x1, c.y1, c.x2, c.y2, c.width);
    EXPECT_EQ(pixels.size(), c.pixelCount);
    const std::map<Pixel, int> w = weights(pixels);
    for (const auto& [at, alpha] : c.expected) {
        // Ends the test at a missing pixel, because at() on the next line would throw.
        ASSERT_TRUE(w.count(at)) << "no pixel at " << at.first << "," << at.second;
        EXPECT_EQ(w.at(at), alpha) << "at " << at.first << "," << at.second;
    }
}

TEST_P(LinePixelsTest, EndPointsInEitherOrderGiveTheSamePixels)
{
    const LineCase& c = GetParam();
    const std::vector<AAPixel> forward = linePixels(c.x1, c.y1, c.x2, c.y2, c.width);
    const std::vector<AAPixel> backward = linePixels(c.x2, c.y2, c.x1, c.y1, c.width);
    // The loop indexes both lists by the size of the first, so a difference must stop the test
    // here. Comparing by index also demands the same order of pixels.
    ASSERT_EQ(forward.size(), backward.size());
    for (size_t i = 0; i < forward.size(); ++i) {
        EXPECT_EQ(forward[i].x, backward[i].x) << i;
        EXPECT_EQ(forward[i].y, backward[i].y) << i;
        EXPECT_EQ(forward[i].Alpha, backward[i].Alpha) << i;
    }
}

// In shallow_width2 a column adds up to the width times 255: 24 + 255 + 231 = 510 at x = 0. In
// steep_width1 the sum runs along a row: 151 + 104 = 255 at y = 2. The rising line goes beyond
// this, 255 + 255 + 96 = 606 at x = 4, so the sum is no general rule.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinePixelsTest,
    ::testing::Values(
        // Width 2 fills the row of the line and the one above; the rows beyond get weight 0.
        LineCase{"horizontal_width2",
                 0,
                 0,
                 3,
                 0,
                 2,
                 16,
                 {{{0, 0}, 255}, {{0, -1}, 255}, {{3, 0}, 255}, {{3, -1}, 255}, {{0, 1}, 0}, {{3, -2}, 0}}},
        LineCase{"vertical_width1",
                 0,
                 0,
                 0,
                 4,
                 1,
                 15,
                 {{{0, 0}, 255}, {{0, 2}, 255}, {{0, 4}, 255}, {{-1, 2}, 0}, {{1, 2}, 0}}},
        // Exactly 45 degrees runs along x: (0, 1) is the partly covered pixel above the line;
        // read along y it would be (1, 0).
        LineCase{"diagonal_45_is_x_major",
                 0,
                 0,
                 2,
                 2,
                 1,
                 9,
                 {{{0, 1}, 96},
                  {{0, 0}, 159},
                  {{0, -1}, 0},
                  {{1, 2}, 96},
                  {{1, 1}, 159},
                  {{1, 0}, 0},
                  {{2, 3}, 96}}},
        // Running up (minor coordinate falling): samples that cross into the row below count
        // there.
        LineCase{"diagonal_rising_width2",
                 4,
                 1,
                 5,
                 0,
                 2,
                 8,
                 {{{4, 1}, 255},
                  {{4, 0}, 255},
                  {{5, 0}, 255},
                  {{5, -1}, 255},
                  {{4, -1}, 96},
                  {{5, -2}, 96},
                  {{4, 2}, 0},
                  {{5, 1}, 0}}},
        LineCase{"shallow_width2",
                 0,
                 0,
                 4,
                 1,
                 2,
                 20,
                 {{{0, 1}, 24},
                  {{0, 0}, 255},
                  {{0, -1}, 231},
                  {{1, 1}, 88},
                  {{1, -1}, 167},
                  {{4, 2}, 24},
                  {{4, 1}, 255},
                  {{4, 0}, 231}}},
        LineCase{"steep_width1",
                 0,
                 0,
                 1,
                 4,
                 1,
                 15,
                 {{{1, 0}, 24}, {{0, 0}, 231}, {{1, 2}, 151}, {{0, 2}, 104}, {{-1, 2}, 0}}},
        // The shadow's width: three full rows around the line.
        LineCase{"horizontal_width3",
                 0,
                 0,
                 2,
                 0,
                 3,
                 15,
                 {{{1, 1}, 255}, {{1, 0}, 255}, {{1, -1}, 255}, {{1, 2}, 0}, {{1, -2}, 0}}},
        LineCase{"point_to_itself", 3, 3, 3, 3, 2, 0, {}}),
    [](const ::testing::TestParamInfo<LineCase>& row) { return row.param.name; });

TEST(linePixels, TheLastStepReachesTheEndPoint)
{
    // A line of width 1 along x from 2 to 5 covers x = 2..5, nothing before or after.
    const std::map<Pixel, int> w = weights(linePixels(2, 7, 5, 7, 1));
    EXPECT_EQ(w.at({2, 7}), 255);
    EXPECT_EQ(w.at({5, 7}), 255);
    // Looks for absence rather than weight 0, since a listed pixel may have that weight.
    EXPECT_FALSE(w.count({1, 7}));
    EXPECT_FALSE(w.count({6, 7}));
}

struct BlendCase
{
    std::string name;
    quint32 fore, back;
    qint32 alpha;
    quint32 expected;
};

// The results fit (fore * weight + back * (255 - weight)) / 255 for each byte, rounded: in
// per_channel, 0x3F over 0xFF at 128 gives 40449 / 255 = 158.6, hence 0x9F. At -255, 0 over 255
// would give 510, so that byte stays 0.
TEST(BlendColor, Weights)
{
    const std::vector<BlendCase> cases = {
        {"zero_gives_back", 0x0000FF, 0xFF0000, 0, 0xFF0000},
        {"full_gives_fore", 0x0000FF, 0xFF0000, 255, 0x0000FF},
        {"above_255_counts_as_255", 0x0000FF, 0xFF0000, 300, 0x0000FF},
        {"shadow_weight_51_over_white", 0x000000, 0xFFFFFF, 51, 0xCCCCCC},
        {"per_channel", 0x3F3FD2, 0xFFFFFF, 128, 0x9F9FE8},
        // Only a negative weight leaves the byte range: those channels keep Fore.
        {"negative_weight_keeps_fore", 0x00FF00, 0xFFFFFF, -255, 0x00FF00},
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(modAALine::BlendColor(c.fore, c.back, c.alpha), c.expected) << c.name;
}

// Weight 255 leaves just the first colour and weight 0 just the second, so each argument is
// checked on its own.
TEST(BlendColor, ResolvesSystemColours)
{
    const quint32 buttonText = platform::refFromColor(QGuiApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(modAALine::BlendColor(0x80000012, 0xFFFFFF, 255), buttonText);
    EXPECT_EQ(modAALine::BlendColor(0x0000FF, 0x80000012, 0), buttonText);
}

class DrawAALineTest : public ::testing::Test
{
protected:
    DrawAALineTest() : image(6, 6, QImage::Format_RGB32) { image.fill(Qt::white); }
    testsupport::TestServices ts;
    QImage image;
};

// The same shape as diagonal_rising_width2, shifted by (-3, +1): pixel (1, 0) here is (4, -1)
// there. Red is the low byte of the colour argument.
TEST_F(DrawAALineTest, BlendsEachPixelWithItsWeightAndSkipsPixelsOffTheImage)
{
    // The rising line of width 2, moved down by one: its pixel (2, -1) lies off the image.
    modAALine::DrawAALine(&image, 1, 2, 2, 1, 0x0000FF, 2, 1.0);
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
    // Weight 96 of red over white: green and blue 255 * 159 / 255.
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 159, 159));
    // Weight 0 leaves the pixel as it was.
    EXPECT_EQ(image.pixel(1, 3), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 255, 255));
}

TEST_F(DrawAALineTest, OpacityScalesTheWeight)
{
    // Opacity 0.2 turns full coverage into weight 51.
    modAALine::DrawAALine(&image, 0, 3, 5, 3, 0x000000, 1, 0.2);
    EXPECT_EQ(image.pixel(2, 3), qRgb(204, 204, 204));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

TEST_F(DrawAALineTest, NothingForAPointOrWithoutAnImage)
{
    // QImage shares its data until one side is written to, so this copy keeps the earlier pixels.
    const QImage before = image;
    modAALine::DrawAALine(&image, 2, 2, 2, 2, 0x000000, 2, 1.0);
    EXPECT_EQ(image, before);
    // This line does have pixels, so the null image alone must stop the drawing; returning
    // normally is the whole check.
    modAALine::DrawAALine(nullptr, 0, 0, 3, 0, 0x000000, 2, 1.0);
}

} // namespace
