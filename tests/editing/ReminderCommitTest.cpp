#include "editing/ReminderCommit.h"
#include "QtPrinters.h"
#include "TestServices.h"
#include "editing/MessagePage.h"
#include "editing/SoundPage.h"
#include "engine/ReminderClass.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"

#include <QBuffer>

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

QByteArray recordBytes(const ReminderClass& r)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::BinaryWriter writer(buffer);
    EXPECT_TRUE(ReminderRecord::SaveData_To_File(r, writer));
    return bytes;
}

class CommitPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RemindersModule::resetReminderTable(5);
        RemindersModule::resetCategoryTable();
        live.SetDefaultValues();
        live.rs_Category = "Work";
        live.rs_ActivationDay = 9000;
        MessagePage::reset(message);
        MessagePage::load(live, message);
        SoundPage::reset(sound);
        SoundPage::load(live, sound);
    }

    ReminderCommit::Outcome commit(bool dateOk, const QString& category, bool keepCategory = false)
    {
        ReminderCommit::DateAndHoursStep step{[dateOk](ReminderClass& scratch, PageRefusal* refusal) {
                                                  if (!dateOk) {
                                                      refusal->message = "Invalid Every X weeks value";
                                                      refusal->frame = 0;
                                                      return false;
                                                  }
                                                  scratch.rs_ActivationDay = 0;
                                                  scratch.rs_ReWeeks = 3;
                                                  scratch.HourSetupList_Size = -1;
                                                  scratch.AddNewHourSetup(-1, 600, 0, 0);
                                                  scratch.AddNewHourSetup(0, 700, 800, 15);
                                                  return true;
                                              },
                                              [](const ReminderClass& from, ReminderClass& to) {
                                                  to.rs_ActivationDay = from.rs_ActivationDay;
                                                  to.rs_ReWeeks = from.rs_ReWeeks;
                                              }};
        return ReminderCommit::commitPages(live, step, {message, sound, category, " gift "}, keepCategory);
    }

    testsupport::TestServices ts;
    ReminderClass live;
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
    const ReminderCommit::Outcome out = commit(false, "home");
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
    const ReminderCommit::Outcome out = commit(true, "home office");
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.categoryChanged);
    EXPECT_EQ(live.rs_ActivationDay, 0);
    EXPECT_EQ(live.rs_ReWeeks, 3);
    EXPECT_EQ(live.HourSetupList_Size, 1);
    qint16 e = 0, s = 0, en = 0, ev = 0;
    live.GetHourSetup(1, e, s, en, ev);
    EXPECT_EQ((std::array<qint16, 4>{e, s, en, ev}), (std::array<qint16, 4>{0, 700, 800, 15}));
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
    ReminderCommit::Outcome out = commit(true, "WORK");
    ASSERT_TRUE(out.ok);
    EXPECT_FALSE(out.categoryChanged);
    EXPECT_EQ(live.rs_Category, "Work");
    // "Run" keeps the category whatever the box says.
    out = commit(true, "Home", true);
    ASSERT_TRUE(out.ok);
    EXPECT_FALSE(out.categoryChanged);
    EXPECT_EQ(live.rs_Category, "Work");
    // "--" stores no category.
    out = commit(true, "--");
    EXPECT_TRUE(out.categoryChanged);
    EXPECT_EQ(live.rs_Category, "");
}

TEST_F(CommitPagesTest, ANewCategoryJoinsTheCategoryList)
{
    RemindersModule::ReminderTable[0].InUse = -1;
    RemindersModule::ReminderTable[0].Reminder = std::make_shared<ReminderClass>(live);
    ReminderClass& inTable = *RemindersModule::ReminderTable[0].Reminder;
    ReminderCommit::DateAndHoursStep step{[](ReminderClass&, PageRefusal*) { return true; },
                                          [](const ReminderClass&, ReminderClass&) {}};
    ASSERT_EQ(RemindersModule::FindCategory("Garden"), -1);
    ASSERT_TRUE(ReminderCommit::commitPages(inTable, step, {message, sound, "garden", ""}, false).ok);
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
