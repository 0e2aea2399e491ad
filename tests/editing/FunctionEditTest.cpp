/*
 * Tests the rules of the function editor without a window: each test fills a plain
 * FunctionEdit::State, passes it to the free functions, and checks the state or the reminder slot
 * afterwards. The ticks form two groups in one array: indexes 0 and 1 choose page or file, indexes
 * 2 to 4 choose window mode 0 to 2. UpdateView carries a slot into the state and applyOk carries
 * the state back, while applyBrowse touches the state alone. Messages are read from the recorded
 * calls of TestServices.
 */
#include "editing/FunctionEdit.h"
#include "QtPrinters.h"
#include "TestServices.h"
#include "engine/ReminderClass.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using FunctionEdit::Box;

TEST(FunctionEditBoxes, EachGroupKeepsAtMostOneTick)
{
    FunctionEdit::State s;
    s.ticked = {true, true, true, true, true};
    // Minimized is index 3, so its rivals 2 and 4 are cleared, while the page and file ticks
    // belong to the other group and stay.
    FunctionEdit::UncheckOtherOptions(s, Box::Minimized);
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{true, true, false, true, false}));
    FunctionEdit::UncheckOtherOptions(s, Box::OpenFile);
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{false, true, false, true, false}));
    // OpenPage is already unticked here. The call still clears OpenFile and does not tick
    // OpenPage, so the group can end up empty: the caller owns the tick of the box it names.
    FunctionEdit::UncheckOtherOptions(s, Box::OpenPage);
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{false, false, false, true, false}));
}

TEST(FunctionEditView, ShowsTheSlotAndKeepsTheOtherBox)
{
    testsupport::TestServices ts;
    ReminderClass r;
    r.SetFuncion(1, -1, 1, "https://one.example.com/", "One", 1);
    r.SetFuncion(2, 0, 2, "/home/u/two.txt", "Two", 2);
    FunctionEdit::State s = FunctionEdit::initialState();
    EXPECT_EQ(s.text[0], FunctionEdit::examplePageAddress());
    EXPECT_EQ(s.text[1], FunctionEdit::exampleFilePath());
    // Slot 1 has type 1 and mode 1, so index 0 and index 2 + 1 = 3 are ticked.
    FunctionEdit::UpdateView(s, r, 1);
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{true, false, false, true, false}));
    EXPECT_EQ(s.text[0], "https://one.example.com/");
    // Slot 2 clears every tick first; the page box still shows what slot 1 had.
    FunctionEdit::UpdateView(s, r, 2);
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(s.text[0], "https://one.example.com/");
    EXPECT_EQ(s.text[1], "/home/u/two.txt");
    // A slot of type 0 ticks only its window mode.
    FunctionEdit::UpdateView(s, r, 3);
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{false, false, true, false, false}));
}

struct OkRow
{
    const char* name;
    std::array<bool, 5> ticked;
    QString page;
    QString file;
    quint8 expectedType;
    QString expectedPath;
    quint8 expectedMode;
    // The page box is checked apart from the stored path, because applyOk can rewrite the box too.
    QString expectedPageBox;
};

class FunctionEditOkTest : public ::testing::TestWithParam<OkRow>
{
protected:
    testsupport::TestServices ts;
};

TEST_P(FunctionEditOkTest, StoresTypeTargetAndModeAndKeepsEnabledAndTitle)
{
    const OkRow& row = GetParam();
    ReminderClass r;
    // The stored mode is 1 and the slot is enabled, so a row that ticks no size must read mode 1
    // back, and Enabled and Title must survive every row.
    r.SetFuncion(2, -1, 1, "https://old.example.com/", "Caption", 1);
    FunctionEdit::State s;
    s.ticked = row.ticked;
    s.text = {row.page, row.file};
    FunctionEdit::applyOk(s, r, 2);
    const FunctionSlot out = r.functionSlot(2);
    EXPECT_EQ(out.Function_Type, row.expectedType);
    EXPECT_EQ(out.Function_Path, row.expectedPath);
    EXPECT_EQ(out.Window_Mode, row.expectedMode);
    EXPECT_EQ(out.Enabled, -1);
    EXPECT_EQ(out.Title, "Caption");
    EXPECT_EQ(s.text[0], row.expectedPageBox);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FunctionEditOkTest,
    ::testing::Values(
        OkRow{"AddressWithoutScheme",
              {true, false, true, false, false},
              "  www.example.com  ",
              "/f",
              1,
              "http://www.example.com",
              0,
              "http://www.example.com"},
        OkRow{"AddressWithAnyScheme",
              {true, false, false, false, true},
              "  ftp://files.example.org/x ",
              "/f",
              1,
              "ftp://files.example.org/x",
              2,
              "  ftp://files.example.org/x "},
        OkRow{"SchemeAnywhereCounts",
              {true, false, false, false, false},
              "see://later",
              "/f",
              1,
              "see://later",
              1,
              "see://later"},
        OkRow{"EmptyAddress", {true, false, false, true, false}, "", "/f", 1, "http://", 1, "http://"},
        OkRow{"FileTrimmedNotTested",
              {false, true, false, true, false},
              "p",
              "  /no/such file.txt ",
              2,
              "/no/such file.txt",
              1,
              "p"},
        OkRow{"NoTypeStoresNone", {false, false, false, false, false}, "p", "/f", 0, "", 1, "p"},
        OkRow{"NoSizeKeepsStoredMode", {false, true, false, false, false}, "p", "/f", 2, "/f", 1, "p"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FunctionEditOk, APathWithSpacesQuotesAndALeadingDashIsStoredExactly)
{
    testsupport::TestServices ts;
    ReminderClass r;
    FunctionEdit::State s;
    const QString typed = QStringLiteral("-rf \"my notes\" 'x'; $(echo no) & more.txt");
    s.ticked[Box::OpenFile] = true;
    s.text[1] = "  " + typed + "  ";
    // Only the blanks around the path are removed; quotes, the dash and shell characters inside it
    // are stored as typed.
    FunctionEdit::applyOk(s, r, 0);
    EXPECT_EQ(r.functionSlot(0).Function_Path, typed);
    EXPECT_EQ(r.functionSlot(0).Function_Type, 2);
}

TEST(FunctionEditBrowse, TakesExistingFilesOnlyAndTicksOpenFile)
{
    testsupport::TestServices ts;
    QTemporaryDir dir;
    const QString file = dir.filePath("-a \"b\" c.txt");
    QFile f(file);
    // The file has to be on disk before applyBrowse sees its name, as a missing one is refused.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    FunctionEdit::State s = FunctionEdit::initialState();
    s.ticked[Box::OpenPage] = true;
    s.ticked[Box::Maximized] = true;
    EXPECT_TRUE(FunctionEdit::applyBrowse(s, file));
    EXPECT_EQ(s.text[1], file);
    // Taking the file swaps OpenPage for OpenFile and leaves the Maximized tick in the other group
    // alone.
    EXPECT_EQ(s.ticked, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    // This copy is the yardstick for the refusals below: a refused file must change neither texts
    // nor ticks.
    const FunctionEdit::State before = s;
    EXPECT_FALSE(FunctionEdit::applyBrowse(s, dir.filePath("gone.txt")));
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Can't open file: " + dir.filePath("gone.txt"));
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbCritical);
    EXPECT_EQ(s.text, before.text);
    EXPECT_EQ(s.ticked, before.ticked);
    // A hidden file counts as missing.
    QFile hidden(dir.filePath(".notes.txt"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    EXPECT_FALSE(FunctionEdit::applyBrowse(s, hidden.fileName()));
    ASSERT_EQ(ts.dialogs.calls().size(), 2);
    EXPECT_EQ(ts.dialogs.calls()[1].prompt, "Can't open file: " + hidden.fileName());
    EXPECT_EQ(s.text, before.text);
    // A folder is no file either.
    EXPECT_FALSE(FunctionEdit::applyBrowse(s, dir.path()));
}

} // namespace
