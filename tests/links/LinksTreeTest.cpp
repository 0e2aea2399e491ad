/*
 * Checks how a flat list of links, whose URLs start with a depth digit or with "@" and a digit for
 * a header, becomes a tree of LinksData nodes. The list, the system links and Links_Root are
 * globals, so a test fills the list and calls Build_SystemLinks() before Build_LinksTree() reads
 * them. Most checks then compare the tree as text through dump(), or field by field through
 * linkAt(). The last test fills a node directly to check its array limits and error values.
 */
#include "links/Module1_LinksTree.h"

#include "links/Module1_Links.h"

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using Module1::Global_LinkArray;
using Module1::Links_Root;

namespace {

// The odd starting values -7 and 9 show whether Get_LinkData() wrote a field or left it alone.
struct LinkOut
{
    QString URL, LinkName, Description;
    qint32 LastVisited = -7;
    quint8 StartSize = 9;
};

LinkOut linkAt(const LinksData& node, qint32 index)
{
    LinkOut o;
    node.Get_LinkData(index, o.URL, o.LinkName, o.Description, o.LastVisited, o.StartSize);
    return o;
}

// A compact picture of a node: its links by URL in [], then each category as {Name#id:...}.
QString dump(const LinksData& node)
{
    QStringList links;
    // Get_TotalLinks() and Get_TotalCategories() return the last index, not a count. The loops
    // therefore use <=, and -1 for an empty node skips them.
    for (qint32 i = 0; i <= node.Get_TotalLinks(); ++i)
        links << linkAt(node, i).URL;
    QString out = "[" + links.join(' ') + "]";
    for (qint32 i = 0; i <= node.Get_TotalCategories(); ++i) {
        QString name;
        qint32 id = -1;
        std::shared_ptr<LinksData> child;
        node.Get_CategoryData(i, name, id, child);
        EXPECT_TRUE(child);
        // The id is held twice, in the parent's category entry and in the child itself, and the
        // two must agree.
        EXPECT_EQ(child->ThisCategoryID, id);
        out += "{" + name + "#" + QString::number(id) + ":" + dump(*child) + "}";
    }
    return out;
}

// The user's list from URLs; a header is named after the text behind its "@d".
void setList(const QStringList& urls)
{
    // Starting from reset globals keeps entries of an earlier, longer list from showing up behind
    // this one.
    Module1::resetLinkGlobals();
    for (int i = 0; i < urls.size(); ++i) {
        const QString& u = urls[i];
        Global_LinkArray()[static_cast<size_t>(i)] =
            LinkRecord{u, u.startsWith('@') ? u.mid(2) : u.mid(1), {}, 0, 0};
    }
    // Build_LinksTree() copies the program's own entries from Global_SystemLinks, so they have to
    // be in place before it runs.
    Module1::Build_SystemLinks();
}

// The category that follows the user's entries in the tree; %1 takes its id.
const QString Program =
    "{Tolvane#%1:[help:contents https://www.example.com/ help:about - config:Reminder_Edit "
    "config:Notes_Editor config:Links_Edit - config:Program_Setup config:Setup_Wizard]}";

class LinksTree : public ::testing::Test
{
protected:
    // The list and the tree are globals that outlive the fixture, so both are dropped here before
    // another test can see them.
    void TearDown() override
    {
        Module1::resetLinkGlobals();
        Links_Root.reset();
    }
};

TEST_F(LinksTree, ShapesOfUserLists)
{
    struct Row
    {
        const char* name;
        QStringList urls;
        QString tree; // without the program category, whose id follows the user's headers
        // Ids are handed out in header order from 0, so this equals the number of headers in urls:
        // A, B and C take 0 to 2 and leave 3.
        int programId;
    };
    // A link of depth d joins the open header of depth d - 1, and depth 0 joins the root. So "0b"
    // after "@0A" lands beside "a", and since dump() prints links first, the result is "[a
    // b]{A#0:[x y]}". For the same reason "9x" goes into I, the depth 8 header, and J stays empty
    // because one digit cannot say 10. A first character that is not an ASCII digit means depth 0
    // but is still cut off, which turns "xcmd" into "cmd".
    const std::vector<Row> rows{
        {"empty list", {}, "[]", 0},
        {"links and a category", {"0a", "@0A", "1x", "1y", "0b"}, "[a b]{A#0:[x y]}", 1},
        {"nested categories",
         {"@0A", "@1B", "2deep", "1inA", "@0C", "1inC"},
         "[]{A#0:[inA]{B#1:[deep]}}{C#2:[inC]}",
         3},
        // The open levels are never cleared: depth 2 joins B under A, not the later C.
        {"stale level", {"@0A", "@1B", "@0C", "2late"}, "[]{A#0:[]{B#1:[late]}}{C#2:[]}", 3},
        {"separators", {"0-", "@0A", "1-"}, "[-]{A#0:[-]}", 1},
        {"header of @ and a digit alone", {"@0", "1x"}, "[]{#0:[x]}", 1},
        {"header of @ alone is depth 0", {"@", "1x"}, "[]{#0:[x]}", 1},
        {"non-digit prefix is depth 0", {"xcmd", "\u0663arabic"}, "[cmd arabic]", 0},
        {"depth 9 header is always empty",
         {"@0A", "@1B", "@2C", "@3D", "@4E", "@5F", "@6G", "@7H", "@8I", "@9J", "9x"},
         "[]{A#0:[]{B#1:[]{C#2:[]{D#3:[]{E#4:[]{F#5:[]{G#6:[]{H#7:[]{I#8:[x]{J#9:[]}}}}}}}}}}",
         10},
        // Entries with no open level join the nearest shallower one.
        {"orphan link", {"2orphan", "0a"}, "[orphan a]", 0},
        {"orphan header", {"@1B", "2inB", "1nextToB"}, "[nextToB]{B#0:[inB]}", 1},
        {"orphan under an open level", {"@0A", "3deep"}, "[]{A#0:[deep]}", 1},
    };
    for (const Row& row : rows) {
        setList(row.urls);
        Module1::Build_LinksTree();
        ASSERT_TRUE(Links_Root) << row.name;
        EXPECT_EQ(dump(*Links_Root).toStdString(), (row.tree + Program.arg(row.programId)).toStdString())
            << row.name;
        // The root has id 0 just like the first header, so an id alone does not tell the two
        // apart.
        EXPECT_EQ(Links_Root->ThisCategoryID, 0);
    }
}

TEST_F(LinksTree, BuiltInListAndProgramCategoryNodeByNode)
{
    Module1::resetLinkGlobals();
    Module1::Build_SystemLinks();
    Module1::Load_Default_Links();
    // A copy taken before the build, because Build_LinksTree() writes the program's entries into
    // the global array.
    const LinkArray list = Global_LinkArray();
    Module1::Build_LinksTree();

    const LinksData& root = *Links_Root;
    ASSERT_EQ(root.Get_TotalLinks(), 4);
    ASSERT_EQ(root.Get_TotalCategories(), 1);
    // Root links: entries 0 to 4 without their depth digit, all fields carried.
    for (qint32 i = 0; i <= 4; ++i) {
        const LinkOut o = linkAt(root, i);
        const LinkRecord& e = list[static_cast<size_t>(i)];
        EXPECT_EQ(o.URL, e.URL.mid(1)) << i;
        EXPECT_EQ(o.LinkName, e.LinkName) << i;
        EXPECT_EQ(o.Description, e.Description) << i;
        EXPECT_EQ(o.StartSize, e.StartSize) << i;
        EXPECT_EQ(o.LastVisited, 0) << i;
    }
    // A non-zero size proves that the value is carried over and is not just a default.
    EXPECT_EQ(linkAt(root, 1).StartSize, 1);
    EXPECT_EQ(linkAt(root, 2).URL, "-");
    EXPECT_EQ(linkAt(root, 2).LinkName, "-------------");

    QString name;
    qint32 id = -1;
    std::shared_ptr<LinksData> example, program;
    root.Get_CategoryData(0, name, id, example);
    EXPECT_EQ(name, "Example Category");
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(example);
    EXPECT_EQ(example->ThisCategoryID, 0);
    EXPECT_EQ(example->Get_TotalLinks(), 0);
    EXPECT_EQ(example->Get_TotalCategories(), -1);
    // The category's last link index is 0, so entry 6 is its one link.
    EXPECT_EQ(linkAt(*example, 0).URL, list[6].URL.mid(1));
    EXPECT_EQ(linkAt(*example, 0).LinkName, list[6].LinkName);

    root.Get_CategoryData(1, name, id, program);
    EXPECT_EQ(name, "Tolvane");
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->ThisCategoryID, 1);
    EXPECT_EQ(program->Get_TotalCategories(), -1);
    ASSERT_EQ(program->Get_TotalLinks(), 9);
    // Separators here have an empty name and the description "Separator", unlike the root's
    // separator, whose name is a row of dashes.
    const struct
    {
        const char *url, *name, *description;
    } expected[] = {
        {"help:contents", "View Help", "View Help"},
        {"https://www.example.com/", "Example Software", "Example Software"},
        {"help:about", "About Tolvane", "About Tolvane"},
        {"-", "", "Separator"},
        {"config:Reminder_Edit", "View Reminders", "View Reminders"},
        {"config:Notes_Editor", "View Notes", "View Notes"},
        {"config:Links_Edit", "'My Links' menu setup", "'My Links' menu setup"},
        {"-", "", "Separator"},
        {"config:Program_Setup", "Program Setup", "Program Setup"},
        {"config:Setup_Wizard", "Setup wizard", "Setup wizard"},
    };
    for (qint32 i = 0; i <= 9; ++i) {
        const LinkOut o = linkAt(*program, i);
        EXPECT_EQ(o.URL, expected[i].url) << i;
        EXPECT_EQ(o.LinkName, expected[i].name) << i;
        EXPECT_EQ(o.Description, expected[i].description) << i;
        EXPECT_EQ(o.StartSize, 0) << i;
        EXPECT_EQ(o.LastVisited, 0) << i;
    }
}

// Covers a list that fills its whole array and one that ends early at an empty entry. In the
// second the end is index 1, so "0stale" at index 2 must be overwritten by the first copied system
// entry.
TEST_F(LinksTree, BuildLeavesTheListWithEndMarkerAndSpareEntries)
{
    // A list just read from the file has no end marker: the whole array is the list.
    for (LinkArray list : {LinkArray{{"0a", "a", {}, 0, 0}, {"0b", "b", {}, 0, 0}},
                           LinkArray{{"0a", "a", {}, 0, 0}, {}, {"0stale", "stale", {}, 0, 0}}}) {
        Module1::Build_SystemLinks();
        Global_LinkArray() = list;
        const size_t end = static_cast<size_t>(Module1::linkListEnd(list));
        Module1::Build_LinksTree();
        const QString first = dump(*Links_Root);
        // The 22 entries are the end marker, 20 system entries and an empty one after them. With
        // the end at 1 the array has 23.
        ASSERT_EQ(Global_LinkArray().size(), end + 22);
        EXPECT_EQ(Module1::linkListEnd(Global_LinkArray()), static_cast<qsizetype>(end));
        // Copying starts at system entry 1, which goes right behind the end marker.
        for (size_t k = 1; k <= 20; ++k)
            EXPECT_EQ(Global_LinkArray()[end + k], Module1::Global_SystemLinks[k]) << k;
        EXPECT_TRUE(Global_LinkArray()[end + 21].URL.isEmpty());

        // A weak pointer does not keep the old tree alive; a shared one would, and the check below
        // could not succeed.
        std::weak_ptr<LinksData> previous = Links_Root;
        // The array now already holds the system entries. The second build must find the same end
        // and write over them, not append another set.
        Module1::Build_LinksTree();
        EXPECT_TRUE(previous.expired()) << "a new build releases the old tree";
        EXPECT_EQ(dump(*Links_Root), first);
        EXPECT_EQ(Global_LinkArray().size(), end + 22);
    }
}

TEST_F(LinksTree, NodeReadsOutsideItsArraysGiveErrorValues)
{
    LinksData node;
    for (int i = 0; i < 3; ++i)
        node.Add_Link(QString("u%1").arg(i), "n", "d", 4, 2);
    EXPECT_EQ(node.Get_TotalLinks(), 2);

    // Index 10 lies inside the array but past the last link, so the read gives blank values and no
    // error text.
    LinkOut inside = linkAt(node, 10);
    EXPECT_EQ(inside.URL, "");
    EXPECT_EQ(inside.LinkName, "");
    EXPECT_EQ(inside.Description, "");
    EXPECT_EQ(inside.LastVisited, 0);
    EXPECT_EQ(inside.StartSize, 0);
    // A new node's link array covers 0 to 30, so these are the nearest indexes outside it on
    // either side.
    for (qint32 index : {31, -1}) {
        const LinkOut o = linkAt(node, index);
        EXPECT_EQ(o.URL, "- Error - ") << index;
        EXPECT_EQ(o.LinkName, "- Error - ") << index;
        EXPECT_EQ(o.Description, "- Error - ") << index;
        EXPECT_EQ(o.LastVisited, -7) << "left unchanged";
        EXPECT_EQ(o.StartSize, 9) << "left unchanged";
    }
    // The 32nd link grows the array to 0..60, the 62nd to 0..90.
    for (int i = 3; i < 32; ++i)
        node.Add_Link("u", "n", "d", 0, 0);
    EXPECT_EQ(linkAt(node, 60).URL, "");
    EXPECT_EQ(linkAt(node, 61).URL, "- Error - ");
    EXPECT_EQ(linkAt(node, 31).URL, "u");

    QString name = "x";
    qint32 id = 5;
    auto keep = std::make_shared<LinksData>();
    std::shared_ptr<LinksData> child = keep;
    // Outside the array a category read differs from a link read: the error text has no trailing
    // space and the id is set to 0, while the child pointer keeps its old value.
    node.Get_CategoryData(31, name, id, child);
    EXPECT_EQ(name, "- Error -");
    EXPECT_EQ(id, 0);
    EXPECT_EQ(child, keep);
    // An unused slot inside the array does overwrite the pointer, with null, so a caller must
    // check the child before using it.
    node.Get_CategoryData(0, name, id, child);
    EXPECT_EQ(name, "");
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(node.Get_TotalCategories(), -1);
}

} // namespace
