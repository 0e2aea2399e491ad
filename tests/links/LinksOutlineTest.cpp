/*
 * Checks the arithmetic behind a drawn list of links: icons, row positions, hover hits, scroll
 * limits, header gradient, window layout and resize grips. The row tests turn a short text
 * notation into records with list() and then into rows with rows(), which listHeight() or
 * hoverRow() go on to measure. The tests share no state.
 */
#include "LinkNotation.h"

#include "links/LinksOutline.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace LinksOutline;
using namespace linknotation;

namespace {

TEST(LinksOutline, LinkIconTable)
{
    // Passing true skips the depth digit before the address is judged. Upper-case HTTPS and .EXE
    // still match, while "0a.ex" falls back to Document.
    const struct
    {
        const char* url;
        Icon icon;
    } cases[] = {
        {"0HTTPS://example.com", Icon::Web},    {"0www.example.com", Icon::Web},
        {"0ftp.example.org", Icon::Web},        {"0C:\\x\\y.EXE", Icon::Program},
        {"0/usr/bin/editor", Icon::Document},   {"0-", Icon::Document},
        {"1config:Links_Edit", Icon::Document}, {"0a.ex", Icon::Document},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(GetLinkIcon(LinkRecord{c.url, {}, {}, 0, 0}, true), c.icon);
    }
    // Without StripPrefix the first character counts.
    EXPECT_EQ(GetLinkIcon(LinkRecord{"http", {}, {}, 0, 0}, false), Icon::Web);
}

TEST(LinksOutline, RowsIndentUnderTheCategoryAboveAndColoursAlternate)
{
    // A link with depth 0 after a category's block is still drawn under that category.
    const std::vector<Row> r = rows(list("0a 0- @0A 1x @1B 2y @0C 0z"));
    // Rows step down by 22 and a category sits 2 higher, so row 2 lands on 28 + 22 - 2 = 48 and
    // row 3 on 70. Links move 26 right per level.
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0].iconPos, QPoint(0, 6));
    EXPECT_EQ(r[0].captionPos, QPoint(20, 8));
    EXPECT_EQ(r[0].ruleY, 24);
    EXPECT_EQ(r[1].iconPos, QPoint(0, 28));
    // Category: two pixels up, 22 down after it.
    EXPECT_TRUE(r[2].category);
    EXPECT_EQ(r[2].iconPos, QPoint(2, 48));
    EXPECT_EQ(r[2].captionPos, QPoint(20, 50));
    EXPECT_EQ(r[2].barLeft, 0);
    EXPECT_EQ(r[2].captionColor, CategoryColorA);
    EXPECT_EQ(r[3].iconPos, QPoint(26, 70));
    EXPECT_EQ(r[4].iconPos, QPoint(28, 90));
    EXPECT_EQ(r[4].barLeft, 26);
    EXPECT_EQ(r[4].captionColor, CategoryColorB); // a sub-category right after a category
    EXPECT_EQ(r[5].iconPos, QPoint(52, 112));
    EXPECT_EQ(r[6].captionColor, CategoryColorA);
    EXPECT_EQ(r[7].iconPos, QPoint(26, 154));
    // An empty list returns the height passed in; otherwise the last icon's y decides, here 175
    // although 300 is passed.
    EXPECT_EQ(listHeight(r, 300), 154 + 16 + 5);
    EXPECT_EQ(listHeight({}, 300), 300);
}

TEST(LinksOutline, HoverRowIsTheLastStrictMatch)
{
    const std::vector<Row> r = rows(list("0a 0b"));
    // Captions at y 8 and 30, 13 high.
    EXPECT_EQ(hoverRow(r, QPoint(5, 9), 13), 0);
    EXPECT_EQ(hoverRow(r, QPoint(5, 8), 13), -1); // on the top edge
    EXPECT_EQ(hoverRow(r, QPoint(0, 9), 13), -1); // on the icon's left edge
    EXPECT_EQ(hoverRow(r, QPoint(5, 31), 13), 1);
    EXPECT_EQ(hoverRow(r, QPoint(5, 31), 40), 1); // both hold it: the later wins
    EXPECT_EQ(hoverRow(r, QPoint(5, 200), 13), -1);
}

TEST(LinksOutline, ScrollRange)
{
    EXPECT_FALSE(scrollRange(400, 300).enabled);
    EXPECT_FALSE(scrollRange(301, 300).enabled);
    // Scrolling starts once the content is as tall as the view, with a maximum of content - view +
    // 4, so 1000 - 300 + 4 = 704.
    const ScrollRange equal = scrollRange(300, 300);
    EXPECT_TRUE(equal.enabled);
    EXPECT_EQ(equal.maximum, 4);
    EXPECT_EQ(scrollRange(300, 1000).maximum, 704);
}

TEST(LinksOutline, HeaderGradientRoundsHalvesToEven)
{
    // Thirty steps give 31 values half a unit apart: 240.5 goes down to 240 but 241.5 goes up to
    // 242.
    const std::vector<int> expected = {240, 240, 241, 242, 242, 242, 243, 244, 244, 244, 245,
                                       246, 246, 246, 247, 248, 248, 248, 249, 250, 250, 250,
                                       251, 252, 252, 252, 253, 254, 254, 254, 255};
    EXPECT_EQ(headerGradient(30), expected);
}

TEST(LinksOutline, LayoutTable)
{
    EXPECT_FALSE(layoutFor(449, 500).valid);
    EXPECT_FALSE(layoutFor(600, 99).valid);
    const Layout at700 = layoutFor(700, 500);
    EXPECT_TRUE(at700.valid);
    EXPECT_EQ(at700.panelWidth, 260);
    EXPECT_EQ(at700.panelLeft, 440);
    EXPECT_EQ(at700.listFrameWidth, 433);
    EXPECT_EQ(at700.listFrameHeight, 464);
    EXPECT_EQ(at700.saveLeft, 622);
    EXPECT_EQ(at700.headerWidth, 697);
    const Layout at900 = layoutFor(900, 500);
    // Extra width goes to the panel, which is the total less 440, so 900 gives 460.
    EXPECT_EQ(at900.panelWidth, 460);
    EXPECT_EQ(at900.listFrameWidth, at700.listFrameWidth);
    EXPECT_EQ(layoutFor(701, 500).panelWidth, 261);
}

TEST(LinksOutline, GripTable)
{
    EXPECT_EQ(gripAt(QPoint(100, 100), 563, 436), 0);
    // The grip bands reach 4 pixels inward: 432 counts against 436, 431 does not. Bottom is 1,
    // right is 2, and the corner is their sum, 3.
    EXPECT_EQ(gripAt(QPoint(100, 432), 563, 436), 1);
    EXPECT_EQ(gripAt(QPoint(559, 100), 563, 436), 2);
    EXPECT_EQ(gripAt(QPoint(563, 436), 563, 436), 3);
    EXPECT_EQ(gripAt(QPoint(558, 431), 563, 436), 0);
}

} // namespace
