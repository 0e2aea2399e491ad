/*
 * Builds menu layouts from small link trees and checks them as plain numbers, with no window
 * involved. The table test turns each layout into one line of text and compares it with the
 * expected line, so a change in any shown position or in the window size appears in the failure
 * message. Two more tests read single rows: one for the commands and children they carry, one for
 * the mapping from a pointer's y to a row. A fixed-width text measure is passed to each build,
 * which keeps the pixel values independent of installed fonts.
 */
#include "links/MenuLayout.h"

#include "MenuTrees.h"

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace menutrees;

// Stands in for a font: a caption of 5 characters measures 30 pixels, so every expected width can
// be worked out by hand.
int sixPerCharacter(const QString& text)
{
    return 6 * int(text.size());
}

QString numbers(const QList<int>& values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    // An empty list becomes a dash, so each part of the picture keeps a value.
    return out.isEmpty() ? QStringLiteral("-") : out.join(' ');
}

// A picture of a layout: the tops of the shown captions, the y of the shown rules and separator
// bars, the "Categories" header, the markers and the window size.
QString picture(const MenuLayout& l)
{
    QList<int> captions, rules, bars, markers;
    // The rows include a spare one at the end, so the flags, not the row count, decide what enters
    // the picture.
    for (const MenuRowLayout& r : l.rows) {
        if (r.captionVisible)
            captions << r.captionTop;
        // Both kinds of line share ruleY; a width of 1 marks the thin rule under a caption, any
        // other width a separator's bar.
        if (r.ruleVisible)
            (r.ruleWidth == 1 ? rules : bars) << r.ruleY;
        if (r.categoryRow)
            markers << r.captionTop;
    }
    // The five texts are filled in by one call; the width and height then take the lowest places
    // left, %6 and %7.
    return QStringLiteral("captions %1 | rules %2 | bars %3 | header %4 | markers %5 | %6x%7")
        .arg(numbers(captions), numbers(rules), numbers(bars),
             l.categoriesHeaderVisible ? QString::number(l.categoriesHeaderTop) : QStringLiteral("-"),
             numbers(markers))
        .arg(l.width)
        .arg(l.height);
}

// The longest caption here has 21 characters, which gives the expected width of 6 * 21 + 64 = 190.
std::shared_ptr<LinksData> programCategory()
{
    return node({entry("View Help", "help:contents"), entry("example.com", "https://www.example.com"),
                 entry("About Tolvane", "help:about"), sep(""),
                 entry("View Reminders", "config:Reminder_Edit"), entry("View Notes", "config:Notes_Editor"),
                 entry("'My Links' menu setup", "config:Links_Edit"), sep(""),
                 entry("Program Setup", "config:Program_Setup"),
                 entry("Setup wizard", "config:Setup_Wizard")});
}

struct LayoutCase
{
    const char* name;
    std::shared_ptr<LinksData> node;
    // Compared as a whole string, so its wording and spacing must match what picture() writes.
    QString expected;
};

// Rows are 24 pixels apart from y 24, with the rule 20 below the caption's top. The row just above
// a separator shows no rule. The window ends 32 below the last caption's top: three links give 72
// + 32 = 104. A separator in last place ends it 16 below its own top instead: 72 + 16 = 88.
TEST(MenuLayout, RowsRulesHeadersAndSize)
{
    const LayoutCase cases[] = {
        {"three links", node({entry("Alpha"), entry("Beta."), entry("Gamma")}),
         "captions 24 48 72 | rules 44 68 92 | bars - | header - | markers - | 94x104"},
        {"the program category: ten rows, two separators", programCategory(),
         "captions 24 48 72 120 144 168 216 240 | rules 44 68 140 164 236 260 | bars 100 196 | header - | "
         "markers - | 190x272"},
        {"no links, two categories: the header covers the Links header", node({cat("One"), cat("Two")}),
         "captions 24 48 | rules 44 68 | bars - | header 0 | markers 24 48 | 82x80"},
        {"two links and a category", node({entry("a"), entry("b"), cat("Cat")}),
         "captions 24 48 104 | rules 44 68 124 | bars - | header 80 | markers 104 | 82x136"},
        {"a separator in row 2 of five links", node({entry("a"), entry("b"), sep(), entry("d"), entry("e")}),
         "captions 24 48 96 120 | rules 44 116 140 | bars 76 | header - | markers - | 142x152"},
        {"two separators in a row show as one bar", node({entry("a"), sep(), sep(), entry("d")}),
         "captions 24 96 | rules 116 | bars 76 | header - | markers - | 142x128"},
        {"a separator as the last row", node({entry("a"), entry("b"), sep()}),
         "captions 24 48 | rules 44 | bars 76 | header - | markers - | 142x88"},
        {"a separator as the last link before the categories", node({entry("a"), sep(), cat("C")}),
         "captions 24 88 | rules 108 | bars 52 | header 64 | markers 88 | 142x120"},
        {"a hidden separator caption decides the width",
         node({entry("a"), sep(QString(25, '-')), entry("b")}),
         "captions 24 72 | rules 92 | bars 52 | header - | markers - | 214x104"},
        {"forty rows with a long caption", fortyRows(),
         "captions 24 48 72 96 120 144 168 192 216 240 264 288 312 336 360 384 408 432 456 480 504 528 552 "
         "576 "
         "600 624 648 672 696 720 776 800 824 848 872 896 920 944 968 992 | rules 44 68 92 116 140 164 188 "
         "212 "
         "236 260 284 308 332 356 380 404 428 452 476 500 524 548 572 596 620 644 668 692 716 740 796 820 "
         "844 "
         "868 892 916 940 964 988 1012 | bars - | header 752 | markers 776 800 824 848 872 896 920 944 968 "
         "992 | "
         "544x1024"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture(MenuLayout::build(*c.node, sixPerCharacter)), c.expected);
    }
}

TEST(MenuLayout, RowsCarryCommandsAndChildren)
{
    // Kept in a variable so that the row's child can be compared with this very node, not with an
    // equal one.
    auto sub = node({entry("inner")});
    // The outer node is a temporary that is gone after this statement, so the checks below need a
    // layout that does not point into it.
    const MenuLayout l = MenuLayout::build(*node({entry("Site", "https://example.com", "The example site", 2),
                                                  sep(), cat("Full", sub), cat("Empty")}),
                                           sixPerCharacter);
    ASSERT_EQ(l.rows.size(), 5u) << "one row per link and category, and one spare";
    EXPECT_EQ(l.rows[0].command, "https://example.com");
    EXPECT_EQ(l.rows[0].tooltip, "The example site");
    EXPECT_EQ(l.rows[0].startSize, 2);
    EXPECT_EQ(l.rows[1].command, "-");
    EXPECT_TRUE(l.rows[2].hasChild);
    EXPECT_EQ(l.rows[2].childNode, sub);
    EXPECT_EQ(l.rows[2].childName, "Full");
    EXPECT_TRUE(l.rows[3].categoryRow) << "an empty category keeps its row and marker";
    EXPECT_TRUE(l.rows[3].captionVisible);
    EXPECT_FALSE(l.rows[3].hasChild) << "but gets no window";
    EXPECT_TRUE(l.rows[3].command.isEmpty());
    EXPECT_FALSE(l.rows[4].captionVisible);
    // The separator's hidden caption of 13 dashes is the widest: 6 * 13 + 64 = 142, so the marker
    // is at 128 and the highlight is 113 wide.
    EXPECT_EQ(l.markerLeft(), l.width - 14);
    EXPECT_EQ(l.highlightWidth(), l.width - 29);
}

// The pointer's y over a window: a band runs from a caption's top to its rule, both included;
// the 3-pixel gaps and separators hit nothing.
TEST(MenuLayout, RowUnderThePointer)
{
    const MenuLayout l =
        MenuLayout::build(*node({entry("a"), entry("b"), sep(), entry("d"), cat("C")}), sixPerCharacter);
    // A row of -1 means no hit. The separator still counts as row 2, so "d" at y 96 is row 3; y
    // 140 lies between the last link and the category at 152, where the header is.
    const struct
    {
        int y;
        int row;
    } rows[] = {{0, -1},  {23, -1}, {24, 0}, {44, 0},  {45, -1},  {47, -1}, {48, 1},  {68, 1},  {72, -1},
                {76, -1}, {95, -1}, {96, 3}, {116, 3}, {140, -1}, {152, 4}, {172, 4}, {173, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(l.rowAt(r.y), r.row) << "y " << r.y;
}

} // namespace
