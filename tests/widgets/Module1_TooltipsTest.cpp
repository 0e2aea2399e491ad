/*
 * Checks how the tooltip file becomes the table of titles and texts, first as a pure parse of a
 * string, then through the loader that reads the file from the resources folder and fills the
 * Module1 globals. A refused parse returns no table, which the loader turns into one message box
 * and a table of empty entries. The last test parses the real resource file, so an edit there that
 * drops a help text fails here.
 */
#include "widgets/Module1_Tooltips.h"
#include "TempEnv.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

using Module1::TooltipEntry;

struct Expect
{
    size_t index;
    const char* title;
    const char* text;
};

struct ParseCase
{
    const char* name;
    const char* file;
    size_t size; // 0: the file is refused
    std::vector<Expect> entries;
};

class TooltipParse : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(TooltipParse, Table)
{
    const ParseCase& c = GetParam();
    auto table = Module1::parseTooltips(QString::fromUtf8(c.file));
    // Zero can stand for a refusal because even an empty file gives a table of 11 entries.
    if (c.size == 0) {
        EXPECT_FALSE(table.has_value());
        return;
    }
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), c.size);
    for (const Expect& e : c.entries) {
        ASSERT_LT(e.index, table->size());
        EXPECT_EQ((*table)[e.index].Title.toStdString(), e.title) << "entry " << e.index;
        EXPECT_EQ((*table)[e.index].Text.toStdString(), e.text) << "entry " << e.index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TooltipParse,
    ::testing::Values(
        ParseCase{"HeadersOneAndTwenty",
                  "[1] One\nfirst\n[20] Twenty\nlast\n",
                  21,
                  {{0, "", ""}, {1, "One", "first"}, {2, "", ""}, {19, "", ""}, {20, "Twenty", "last"}}},
        ParseCase{"TextLinesTrimmedJoinedByCrLf",
                  "[3]   Title here  \n   line one   \n\n  line two\n--\nline three\n",
                  11,
                  {{3, "Title here", "line one\r\nline two\r\n--\r\nline three"}}},
        ParseCase{"BracketedWordIsText", "[2] T\nsee [here] too\n", 11, {{2, "T", "see [here] too"}}},
        ParseCase{"EmptyBracketsAreText", "[2] T\nx [] y\n", 11, {{2, "T", "x [] y"}}},
        ParseCase{"CharactersBeforeBracketIgnored", "abc [4] Four\nt\n", 11, {{0, "", ""}, {4, "Four", "t"}}},
        ParseCase{
            "LinesBeforeFirstHeaderAreEntryZero", "intro\nmore\n[5] Five\n", 11, {{0, "", "intro\r\nmore"}}},
        ParseCase{"LaterZeroReplacesIntro", "intro\n[0] Zero\nz\n", 11, {{0, "Zero", "z"}}},
        ParseCase{"DuplicateLaterWins", "[2] First\na\n[2] Second\nb\n", 11, {{2, "Second", "b"}}},
        ParseCase{"AnyOrder", "[9] Nine\nn\n[1] One\no\n", 11, {{9, "Nine", "n"}, {1, "One", "o"}}},
        ParseCase{"FractionRoundsHalfToEven", "[2.5] A\n[3.5] B\n", 11, {{2, "A", ""}, {4, "B", ""}}},
        ParseCase{"CrLfAndCrFiles", "[1] A\r\nx\r\ny\r[2] B\rz", 11, {{1, "A", "x\r\ny"}, {2, "B", "z"}}},
        ParseCase{"EmptyFile", "", 11, {{0, "", ""}}},
        ParseCase{"CloseBeforeOpenFails", "[1] A\nsome ] then [ text\n", 0, {}},
        ParseCase{"NegativeNumberFails", "[-1] A\n", 0, {}},
        ParseCase{"HugeNumberFails", "[1000000000] A\n", 0, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

class LoadTooltips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table and its loaded flag are globals, so without this a test could pass on what an
        // earlier one loaded.
        Module1::resetTooltips();
        QDir().mkpath(env.resources());
    }
    void TearDown() override { Module1::resetTooltips(); }

    void write(const QByteArray& bytes)
    {
        // The file is closed when this local goes out of scope, so the bytes are on disk before
        // the test calls the loader.
        QFile f(env.resources() + QStringLiteral("/tooltips.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
};

TEST_F(LoadTooltips, GoodFileFillsTableSilently)
{
    write("[12] Run\nthe list\n");
    Module1::Load_Tooltips();
    EXPECT_TRUE(Module1::Tooltips_Loaded);
    ASSERT_EQ(Module1::TooltipTable.size(), 13u);
    EXPECT_EQ(Module1::TooltipTable[12].Title, QStringLiteral("Run"));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(LoadTooltips, Windows1252BytesStillRead)
{
    // A lone E9 byte followed by a newline is not valid UTF-8, so reading the file as UTF-8 alone
    // would lose the accented letter.
    write("[1] Caf\xE9\n");
    Module1::Load_Tooltips();
    ASSERT_TRUE(Module1::Tooltips_Loaded);
    EXPECT_EQ(Module1::TooltipTable[1].Title, QStringLiteral("Caf\u00E9"));
}

TEST_F(LoadTooltips, MissingOrBadFileSaysSoAndLeavesNoTooltips)
{
    // The null pointer stands for a missing file. The other content starts with a valid entry and
    // fails only at its last line, where a bracket closes before one opens, which shows that a
    // partial result is thrown away.
    for (const char* content : {static_cast<const char*>(nullptr), "[1] A\ntext\n] [\n"}) {
        SCOPED_TRACE(content ? content : "(no file)");
        QFile::remove(env.resources() + QStringLiteral("/tooltips.txt"));
        if (content)
            write(content);
        // Forgets the message of the previous round, so the count of one below holds for each
        // round by itself.
        ts.dialogs.clear();
        Module1::Load_Tooltips();
        EXPECT_FALSE(Module1::Tooltips_Loaded);
        EXPECT_EQ(Module1::TooltipTable.size(), 11u);
        EXPECT_TRUE(Module1::TooltipTable[1].Title.isEmpty()) << "entries read before the error are not used";
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, QStringLiteral("Error loading tooltips"));
        EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbExclamation);
    }
}

// The file we ship has a help text for every "?" picture of the editor and the quick-add form.
TEST(ShippedTooltips, EveryPictureHasHelp)
{
    QFile f(QDir::cleanPath(QStringLiteral(TOLVANE_TEST_DATA "/../../resources/tooltips.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto table = Module1::parseTooltips(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(table.has_value());
    // The highest number in the file is therefore 55; a new entry above it changes this count.
    ASSERT_EQ(table->size(), 56u);
    std::vector<size_t> numbers;
    for (size_t i = 0; i <= 17; ++i)
        numbers.push_back(i);
    for (size_t i = 50; i <= 55; ++i)
        numbers.push_back(i);
    // Numbers 18 to 49 are not checked. Entry 0 needs a title too, so the file must have a [0]
    // header, as lines before the first header give only text.
    for (size_t i : numbers) {
        EXPECT_FALSE((*table)[i].Title.isEmpty()) << i;
        EXPECT_FALSE((*table)[i].Text.isEmpty()) << i;
    }
}

} // namespace
