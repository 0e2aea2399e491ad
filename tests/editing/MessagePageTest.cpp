/*
 * Tests the page that edits a reminder's message, display mode and four action rows. MessagePage
 * works on a plain State: load fills it from a reminder, the user's edits change it, and commit
 * writes it back. FunctionCheck_Changed is the exception and writes a tick straight into the
 * reminder. An action's target is shown as a description only, so commit has to leave type, path
 * and window mode as they were.
 */
#include "editing/MessagePage.h"
#include "QtPrinters.h"
#include "TestServices.h"
#include "engine/ReminderClass.h"

#include <gtest/gtest.h>

namespace {

struct DescriptionRow
{
    const char* name;
    int type;
    QString path;
    // The description shown before the call; it is the answer when the type is not known.
    QString previous;
    QString expected;
};

class DescribeFunctionTest : public ::testing::TestWithParam<DescriptionRow>
{};

TEST_P(DescribeFunctionTest, DescribesTheTargetByType)
{
    const DescriptionRow& row = GetParam();
    EXPECT_EQ(MessagePage::describeFunction(quint8(row.type), row.path, row.previous), row.expected);
}

// Type 0 ignores its path. Quotes inside a path are not escaped, so the file row shows a quoted
// name inside the outer quotes. Type 7 has no wording of its own and returns the previous text.
INSTANTIATE_TEST_SUITE_P(Types, DescribeFunctionTest,
                         ::testing::Values(DescriptionRow{"None", 0, "/home/x/a.txt", "old", "- None -"},
                                           DescriptionRow{"Page", 1, "https://www.example.com/", "",
                                                          "Open page: \"https://www.example.com/\""},
                                           DescriptionRow{"File", 2, "/tmp/a b \"c\".txt", "",
                                                          "Open file: \"/tmp/a b \"c\".txt\""},
                                           DescriptionRow{"UnknownKeepsPrevious", 7, "/x", "Open page: \"y\"",
                                                          "Open page: \"y\""}),
                         [](const auto& row) { return std::string(row.param.name); });

class MessagePageTest : public ::testing::Test
{
protected:
    testsupport::TestServices ts;
    ReminderClass r;
    MessagePage::State page;
};

TEST_F(MessagePageTest, UpdateFunctionsShowsTicksDescriptionsAndTitlesOnlyWhenAsked)
{
    // The arguments after the slot are enabled, type, path, title and window mode. Slot 3 is left
    // unset to show that an unused row stays unticked.
    r.SetFuncion(0, -1, 1, "https://www.example.com/", "Site", 0);
    r.SetFuncion(1, 0, 2, "/home/u/doc.txt", "Doc", 2);
    r.SetFuncion(2, -1, 0, "/ignored", "Nothing", 0);
    page.rows[0].caption = "typed";
    // False refreshes ticks and descriptions but leaves captions alone; otherwise a refresh would
    // wipe out a caption the user has typed but not yet committed.
    MessagePage::UpdateFunctions(r, page, false);
    EXPECT_TRUE(page.rows[0].ticked);
    EXPECT_FALSE(page.rows[1].ticked);
    EXPECT_TRUE(page.rows[2].ticked);
    EXPECT_FALSE(page.rows[3].ticked);
    EXPECT_EQ(page.rows[0].caption, "typed"); // not committed yet, kept
    EXPECT_EQ(page.rows[0].description, "Open page: \"https://www.example.com/\"");
    EXPECT_EQ(page.rows[1].description, "Open file: \"/home/u/doc.txt\"");
    EXPECT_EQ(page.rows[2].description, "- None -");

    // True loads the captions from the reminder as well, so "typed" is replaced by "Site".
    MessagePage::UpdateFunctions(r, page, true);
    EXPECT_EQ(page.rows[0].caption, "Site");
    EXPECT_EQ(page.rows[1].caption, "Doc");
}

TEST_F(MessagePageTest, ResetShowsTheDefaultFirstButtonAndEmptyRows)
{
    // Every row is made dirty first, so a field that reset forgets would show up.
    for (auto& row : page.rows) {
        row.ticked = true;
        row.caption = "x";
        row.description = "y";
    }
    page.minimizeTicked = true;
    MessagePage::reset(page);
    EXPECT_EQ(page.rows[0].caption, "Check email");
    EXPECT_EQ(page.rows[0].description, "Open page: \"https://mail.example.com/\"");
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(page.rows[size_t(i)].ticked) << i;
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(page.rows[size_t(i)].caption, "") << i;
        EXPECT_EQ(page.rows[size_t(i)].description, "- None -") << i;
    }
    EXPECT_FALSE(page.minimizeTicked);
}

struct ModeRow
{
    const char* name;
    int storedMode;
    qint16 storedMinimize;
    // The option shown after load, where -1 means that none is chosen; committedMode is what
    // commit then stores.
    int shownOption;
    bool minimizeEnabled;
    bool minimizeTicked;
    int committedMode;
    qint16 committedMinimize;
};

class DisplayModeTest : public ::testing::TestWithParam<ModeRow>
{
protected:
    testsupport::TestServices ts;
};

TEST_P(DisplayModeTest, LoadShowsAndCommitStoresTheModeAndMinimise)
{
    const ModeRow& row = GetParam();
    ReminderClass r;
    r.rs_Reminder_Type = quint8(row.storedMode);
    r.rs_Minimize_Apps = row.storedMinimize;
    MessagePage::State page;
    // The reset comes first, so load starts from the page's defaults.
    MessagePage::reset(page);
    MessagePage::load(r, page);
    EXPECT_EQ(page.displayMode, row.shownOption);
    EXPECT_EQ(page.minimizeEnabled, row.minimizeEnabled);
    EXPECT_EQ(page.minimizeTicked, row.minimizeTicked);
    // A new reminder receives the commit, so the stored mode and flag cannot be left over from the
    // one that was loaded.
    ReminderClass out;
    MessagePage::commit(page, out);
    EXPECT_EQ(out.rs_Reminder_Type, row.committedMode);
    EXPECT_EQ(out.rs_Minimize_Apps, row.committedMinimize);
}

// Minimising belongs to mode 2 alone: modes 0 and 1 drop a stored -1 and commit 0. Mode 9 matches
// no option, shows -1 and is committed as 0.
INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeTest,
                         ::testing::Values(ModeRow{"Toolbar", 0, -1, 0, false, false, 0, 0},
                                           ModeRow{"BesideToolbar", 1, -1, 1, false, false, 1, 0},
                                           ModeRow{"CentredMinimise", 2, -1, 2, true, true, 2, -1},
                                           ModeRow{"CentredNoMinimise", 2, 0, 2, true, false, 2, 0},
                                           ModeRow{"OutOfRangeChoosesNone", 9, -1, -1, false, false, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MessagePageTest, LeavingCentredModeClearsTheMinimiseTick)
{
    MessagePage::selectDisplayMode(page, 2);
    EXPECT_TRUE(page.minimizeEnabled);
    EXPECT_FALSE(page.minimizeTicked); // enabled, not ticked
    page.minimizeTicked = true;
    // Choosing the same mode again must not act like entering it, or the user's tick would be
    // lost.
    MessagePage::selectDisplayMode(page, 2);
    EXPECT_TRUE(page.minimizeTicked); // tick kept
    MessagePage::selectDisplayMode(page, 0);
    EXPECT_FALSE(page.minimizeEnabled);
    EXPECT_FALSE(page.minimizeTicked);
    // The reminder gets 0 because the tick was cleared on leaving mode 2, not merely disabled.
    MessagePage::commit(page, r);
    EXPECT_EQ(r.rs_Minimize_Apps, 0);
}

TEST_F(MessagePageTest, CommitWritesTicksAndCaptionsAndKeepsTargets)
{
    // The first and last slots get different targets and modes, so a commit that mixed up the rows
    // or reset a target would be noticed.
    r.SetFuncion(0, 0, 1, "https://a.example.com/", "A", 1);
    r.SetFuncion(3, -1, 2, "/x/y", "D", 2);
    MessagePage::load(r, page);
    page.rows[0].ticked = true;
    page.rows[0].caption = "New A";
    // The caption of row 3 is not touched, so "D" must come back from what load put there.
    page.rows[3].ticked = false;
    page.title = "T";
    page.text = "line 1\r\nline 2";
    MessagePage::commit(page, r);
    qint16 enabled = 0;
    quint8 type = 0;
    QString path, title;
    qint32 mode = 0;
    r.GetFuncion(0, enabled, type, path, title, mode);
    EXPECT_EQ(enabled, -1);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(path, "https://a.example.com/");
    EXPECT_EQ(title, "New A");
    EXPECT_EQ(mode, 1);
    r.GetFuncion(3, enabled, type, path, title, mode);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(path, "/x/y");
    EXPECT_EQ(title, "D");
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(r.rs_Title, "T");
    EXPECT_EQ(r.rs_Text, "line 1\r\nline 2");
}

TEST_F(MessagePageTest, FunctionCheckWritesOnlyTheEnabledFlagOfActionRows)
{
    r.SetFuncion(3, 0, 2, "/p", "Cap", 1);
    // Copied before the tick is written, so the second half starts from a reminder whose slot 3 is
    // still off.
    const ReminderClass before = r;
    // Index 3 is the last action row. The flag becomes -1 with no commit, and the slot's other
    // four values are read back unchanged.
    MessagePage::FunctionCheck_Changed(r, 3, true);
    qint16 enabled = 0;
    quint8 type = 0;
    QString path, title;
    qint32 mode = 0;
    r.GetFuncion(3, enabled, type, path, title, mode);
    EXPECT_EQ(enabled, -1);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(path, "/p");
    EXPECT_EQ(title, "Cap");
    EXPECT_EQ(mode, 1);
    MessagePage::FunctionCheck_Changed(r, 3, false);
    r.GetFuncion(3, enabled, type, path, title, mode);
    EXPECT_EQ(enabled, 0);
    // The minimise box and indexes outside the rows write nothing.
    ReminderClass other = before;
    MessagePage::FunctionCheck_Changed(other, 4, true);
    MessagePage::FunctionCheck_Changed(other, -1, true);
    // Both copies are read slot by slot, so a write that landed in a neighbouring row would be
    // found.
    for (int i = 0; i < 4; ++i) {
        qint16 e1 = 0, e2 = 0;
        before.GetFuncion(i, e1, type, path, title, mode);
        other.GetFuncion(i, e2, type, path, title, mode);
        EXPECT_EQ(e1, e2) << i;
    }
}

struct LostFocusRow
{
    const char* name;
    QString title;
    QString text;
    QString expectedText;
};

class TitleLostFocusTest : public ::testing::TestWithParam<LostFocusRow>
{};

TEST_P(TitleLostFocusTest, CopiesTheTitleOnlyOverTheExactPlaceholder)
{
    MessagePage::State page;
    page.title = GetParam().title;
    page.text = GetParam().text;
    // The text is replaced only when it is still the placeholder, letter for letter, and the title
    // is no longer the default.
    MessagePage::titleLostFocus(page);
    EXPECT_EQ(page.text, GetParam().expectedText);
}

// The first row keeps the default title, so the placeholder stays. The third differs only in its
// capital letter, which is enough to count as the user's own text.
INSTANTIATE_TEST_SUITE_P(
    Rows, TitleLostFocusTest,
    ::testing::Values(LostFocusRow{"DefaultsStay", "Reminder", "Insert text here", "Insert text here"},
                      LostFocusRow{"NewTitleFillsText", "Work", "Insert text here", "Work"},
                      LostFocusRow{"LowerCasePlaceholderStays", "Work", "insert text here",
                                   "insert text here"},
                      LostFocusRow{"OwnTextStays", "Work", "Call Bob", "Call Bob"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MessagePageText, PlaceholderSelectionAndLineBreaks)
{
    // Selecting on a click ignores case, unlike titleLostFocus: here the worst outcome is a
    // selection, there a text is overwritten.
    EXPECT_TRUE(MessagePage::selectsPlaceholderOnClick("INSERT text HERE"));
    EXPECT_TRUE(MessagePage::selectsPlaceholderOnClick(""));
    EXPECT_TRUE(MessagePage::selectsPlaceholderOnClick("..."));
    // The dots must match as a whole: three count as a placeholder, four are the user's text.
    EXPECT_FALSE(MessagePage::selectsPlaceholderOnClick("...."));
    EXPECT_FALSE(MessagePage::selectsPlaceholderOnClick("Call Bob"));

    // The box works with LF alone while the reminder stores CR LF, so text is converted in each
    // direction.
    EXPECT_EQ(MessagePage::toBoxText("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(MessagePage::fromBoxText("a\nb\n"), "a\r\nb\r\n");
    // A text that already holds CR LF is not doubled.
    EXPECT_EQ(MessagePage::fromBoxText("a\r\nb"), "a\r\nb");
    // Loading and storing without an edit has to give the same text back.
    EXPECT_EQ(MessagePage::fromBoxText(MessagePage::toBoxText("x\r\ny")), "x\r\ny");
}

} // namespace
