#include "editing/ReminderCommit.h"
#include "QtPrinters.h"
#include "ReminderBytes.h"
#include "TestServices.h"
#include "editing/DateSetupPage.h"
#include "editing/HoursSetupPage.h"
#include "editing/MessagePage.h"
#include "editing/SoundPage.h"
#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

#include <gtest/gtest.h>

namespace {

struct CategoryRow
{
    const char* name;
    QString typed;
    QString stored;
};

class CommitCategoryNameTest : public ::testing::TestWithParam<CategoryRow>
{};

TEST_P(CommitCategoryNameTest, NormalisesTheTypedCategory)
{
    EXPECT_EQ(ReminderCommit::commitCategoryName(GetParam().typed), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommitCategoryNameTest,
    ::testing::Values(CategoryRow{"NoCategory", "--", ""}, CategoryRow{"NoCategoryWithBlanks", "  --  ", ""},
                      CategoryRow{"Empty", "", ""},
                      CategoryRow{"LowerCaseGetsCapitals", "  phone   calls ", "Phone Calls"},
                      CategoryRow{"AnyCapitalKeepsAsTyped", "phone Calls", "phone Calls"},
                      CategoryRow{"DigitsAndLowerCase", "2nd floor", "2nd Floor"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReminderCommitLoad, CategoryBoxShowsDashesForNone)
{
    EXPECT_EQ(ReminderCommit::categoryBoxText(""), "--");
    EXPECT_EQ(ReminderCommit::categoryBoxText("Work"), "Work");
}

using editingtest::recordBytes;

// A reminder as the editor shows it: every page loaded from it. Today is Friday 18 December 2026.
class CommitPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts.clock.set(2026, 12, 18, 9, 0);
        TimeRoutines::ResetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        RemindersModule::resetReminderTable(5);
        RemindersModule::resetCategoryTable();
        live.SetDefaultValues();
        live.rs_Category = "Work";
        live.rs_ActivationDay = TimeRoutines::GetTodayDayNumber() + 3;
        datePage.Reset();
        datePage.LoadDateSetup(live);
        hoursPage.Reset();
        hoursPage.UpdateHourSetupView(live);
        MessagePage::reset(message);
        MessagePage::load(live, message);
        SoundPage::reset(sound);
        SoundPage::load(live, sound);
    }
    void TearDown() override { TimeRoutines::ResetTimeRoutines(); }

    // Mondays every 3 weeks from the page, the start date kept.
    void everyThirdMonday(const QString& weeks = "3")
    {
        datePage.DateCheck_Changed(1);
        datePage.DateCheck_Changed(8);
        datePage.state.Text1 = weeks;
    }

    ReminderCommit::Outcome commit(const QString& category, bool keepCategory = false)
    {
        return ReminderCommit::commitPages(live, datePage, hoursPage, {message, sound, category, " gift "},
                                           keepCategory);
    }

    testsupport::TestServices ts;
    ReminderClass live;
    DateSetupPage datePage;
    HoursSetupPage hoursPage;
    MessagePage::State message;
    SoundPage::State sound;
};

TEST_F(CommitPagesTest, ARefusedCommitLeavesTheReminderByteForByte)
{
    const QByteArray before = recordBytes(live);
    message.title = "Changed";
    message.displayMode = 2;
    sound.beep = false;
    sound.path = "/s/x.wav";
    everyThirdMonday("100");
    const ReminderCommit::Outcome out = commit("home");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.refusal.message, "Invalid Every X weeks value");
    EXPECT_EQ(out.refusal.frame, 0);
    EXPECT_FALSE(out.categoryChanged);
    EXPECT_EQ(recordBytes(live), before);
}

TEST_F(CommitPagesTest, AnAcceptedCommitWritesEveryPage)
{
    message.title = "T";
    message.text = "a\r\nb";
    message.displayMode = 2;
    message.minimizeEnabled = true;
    message.minimizeTicked = true;
    message.rows[1].ticked = true;
    message.rows[1].caption = "Second";
    sound.playSound = true;
    sound.beep = false;
    sound.path = "/s/x.wav";
    everyThirdMonday();
    PageRefusal refusal;
    ASSERT_EQ(hoursPage.AddToList(1, live, &refusal), HoursSetupPage::AddResult::Added); // "At" 20:30
    const qint32 start = live.rs_ActivationDay;
    const ReminderCommit::Outcome out = commit("home office");
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.categoryChanged);
    EXPECT_EQ(live.rs_ActivationDay, start);
    EXPECT_EQ(live.rs_DateType_Used, 1);
    EXPECT_EQ(live.rs_ReWeeks, 3);
    EXPECT_EQ(live.rs_REveryDay, 0);
    EXPECT_EQ(live.HourSetupList_Size, 1);
    qint16 e = 0, s = 0, en = 0, ev = 0;
    live.GetHourSetup(1, e, s, en, ev);
    EXPECT_EQ((std::array<qint16, 4>{e, s, en, ev}), (std::array<qint16, 4>{-1, 1230, 0, 0}));
    EXPECT_EQ(live.rs_Title, "T");
    EXPECT_EQ(live.rs_Text, "a\r\nb");
    EXPECT_EQ(live.rs_Reminder_Type, 2);
    EXPECT_EQ(live.rs_Minimize_Apps, -1);
    qint16 enabled = 0;
    quint8 type = 0;
    QString path, title;
    qint32 mode = 0;
    live.GetFuncion(1, enabled, type, path, title, mode);
    EXPECT_EQ(enabled, -1);
    EXPECT_EQ(title, "Second");
    EXPECT_EQ(live.rs_PlaySound, -1);
    EXPECT_EQ(live.rs_SoundPath, "/s/x.wav");
    EXPECT_EQ(live.rs_Category, "Home Office");
    EXPECT_EQ(live.rs_Icon, "gift");
}

TEST_F(CommitPagesTest, CategoryRulesOfTheCommit)
{
    // A difference in case alone changes nothing.
    ReminderCommit::Outcome out = commit("WORK");
    ASSERT_TRUE(out.ok);
    EXPECT_FALSE(out.categoryChanged);
    EXPECT_EQ(live.rs_Category, "Work");
    // "Run" keeps the category whatever the box says.
    out = commit("Home", true);
    ASSERT_TRUE(out.ok);
    EXPECT_FALSE(out.categoryChanged);
    EXPECT_EQ(live.rs_Category, "Work");
    // "--" stores no category.
    out = commit("--");
    EXPECT_TRUE(out.categoryChanged);
    EXPECT_EQ(live.rs_Category, "");
}

TEST_F(CommitPagesTest, ANewCategoryJoinsTheCategoryList)
{
    RemindersModule::ReminderTable[0].InUse = -1;
    RemindersModule::ReminderTable[0].Reminder = std::make_shared<ReminderClass>(live);
    ReminderClass& inTable = *RemindersModule::ReminderTable[0].Reminder;
    ASSERT_EQ(RemindersModule::FindCategory("Garden"), -1);
    ASSERT_TRUE(
        ReminderCommit::commitPages(inTable, datePage, hoursPage, {message, sound, "garden", ""}, false).ok);
    EXPECT_GE(RemindersModule::FindCategory("Garden"), 0);
}

TEST(ReminderCommitHours, CopyingTheHourListKeepsTheEngineStateByPlace)
{
    testsupport::TestServices ts;
    ReminderClass live;
    live.rs_REveryDay = -1;
    live.rs_Enabled = -1;
    live.AddNewHourSetup(-1, 700, 0, 0);
    live.AddNewHourSetup(-1, 700, 0, 0);
    const auto at = [](int h, int m) {
        return EngineMoment::fromDateTime(QDateTime(QDate(2026, 12, 18), QTime(h, m)));
    };
    ASSERT_TRUE(live.Engine_CheckTime(at(11, 40))); // both delivered at 11:40
    ReminderClass edited = live;
    edited.HourSetupList_Size = -1;
    edited.AddNewHourSetup(-1, 700, 0, 0);
    edited.AddNewHourSetup(-1, 700, 0, 0);
    edited.AddNewHourSetup(-1, 900, 0, 0);
    ReminderCommit::copyHourSetups(edited, live);
    EXPECT_EQ(live.HourSetupList_Size, 2);
    // The two setups delivered before the edit do not fire again within their five minutes;
    // the new one fires at its time.
    EXPECT_FALSE(live.Engine_CheckTime(at(11, 42)));
    EXPECT_TRUE(live.Engine_CheckTime(at(15, 1)));
}

} // namespace

namespace {

// A good date rule followed by a bad hour row writes neither.
TEST_F(CommitPagesTest, ABadHourRowAfterAGoodDateRuleWritesNeither)
{
    const QByteArray before = recordBytes(live);
    everyThirdMonday();
    ASSERT_FALSE(hoursPage.rows.empty());
    const int box = hoursPage.firstBoxOfRow(0);
    hoursPage.setBoxText(box, "25:99");
    const ReminderCommit::Outcome out = commit("Home");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.refusal.message, "Invalid time: \r\n25:99");
    EXPECT_EQ(out.refusal.frame, 7);
    EXPECT_EQ(out.refusal.row, 0);
    EXPECT_EQ(recordBytes(live), before);
}

} // namespace
