/*
 * Checks the category list of RemindersModule: loading and saving rcategories.txt, searching,
 * deleting, and adding the categories that reminders use. CategoryTable holds more entries than
 * names, and the first entry with an empty name ends the list. It and ReminderTable are shared by
 * the whole process, so SetUp resets both before each test. The last test runs the same change
 * through commitReminder and through a full SyncCategoriesFromReminders and requires equal tables.
 */
#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "platform/SafeFile.h"

#include <QDir>

#include <gtest/gtest.h>

using RemindersModule::CategoryTable;
using RemindersModule::ReminderTable;

namespace {

// The exact bytes a save of the defaults must give: name, semicolon, icon, CR LF. Misc has no icon
// but keeps its semicolon, since a line needs two parts to be read back.
const QByteArray kDefaultsFile = "Work;Write\r\nHobbies;Laptop\r\nBirthdays;Gift\r\nFamily;Home\r\nTV;TV\r\n"
                                 "Appointments;Planner\r\nPhone Calls;Mobile\r\nMisc;\r\n";

class Categories : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = env.root() + "/User-1";
        QDir().mkpath(folder);
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
    }
    QString file() const { return folder + "/rcategories.txt"; }
    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // failure already recorded.
    void writeFile(const QByteArray& bytes) { ASSERT_TRUE(platform::writeFileSafely(file(), bytes)); }
    // The names up to the end of the list.
    QStringList names() const
    {
        QStringList out;
        for (const auto& e : CategoryTable) {
            // Entries behind the first empty name are left out, so tests that care about them look
            // at CategoryTable directly.
            if (e.Name.isEmpty())
                break;
            out << e.Name;
        }
        return out;
    }
    // Fills a slot directly, without a sync, so a category can be in use before the list knows it.
    // The flags use -1 for yes and 0 for no; by default the slot is in use and not pending.
    void addReminder(size_t slot, const QString& category, const QString& icon, qint16 inUse = -1,
                     qint16 pending = 0)
    {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Category = category;
        r->rs_Icon = icon;
        ReminderTable[slot] = {inUse, pending, r};
    }

    testsupport::TempEnv env;
    QString folder;
};

TEST_F(Categories, WithoutAFileTheDefaultsAreUsedAndSavedAsTheyStand)
{
    RemindersModule::LoadCategories(folder);
    EXPECT_EQ(names(), QStringList({"Work", "Hobbies", "Birthdays", "Family", "TV", "Appointments",
                                    "Phone Calls", "Misc"}));
    // Eight names in 11 entries leave three empty ones, the first of which ends the list.
    EXPECT_EQ(CategoryTable.size(), 11u);
    EXPECT_EQ(CategoryTable[7].Icon, "");
    ASSERT_TRUE(RemindersModule::SaveCategories(folder));
    // If the file cannot be read, "?" takes its place and the comparison fails with a clear
    // difference.
    EXPECT_EQ(platform::readWholeFile(file()).value_or("?"), kDefaultsFile);
}

TEST_F(Categories, ReadsOnlyLinesOfExactlyTwoParts)
{
    // An empty names list stands for "expect the defaults". The line ";x" has two parts but is
    // dropped, as an empty name would end the list early. The UTF-8 literals are split before "ck"
    // because a hex escape takes in every hex digit after it, and c is one. In the last row the
    // byte E9 before a semicolon is not valid UTF-8, so it is read as Windows-1252.
    const struct
    {
        const char* name;
        QByteArray file;
        QStringList names;
        QStringList icons;
    } rows[] = {
        {"bad lines are skipped", "Cars;Car\r\nbad line\r\na;b;c\r\n", {"Cars"}, {"Car"}},
        {"names and icons are not trimmed", " Work;Write \r\n", {" Work"}, {"Write "}},
        {"LF only, last line without a break", "A;1\nB;\nC;3", {"A", "B", "C"}, {"1", "", "3"}},
        {"an empty name does not end the list", ";x\r\nCars;Car\r\n", {"Cars"}, {"Car"}},
        {"no usable line gives the defaults", "nothing here\r\n;;\r\n", QStringList(), QStringList()},
        {"empty file gives the defaults", "", QStringList(), QStringList()},
        {"UTF-8 names",
         "Fr\xC3\xBChst\xC3\xBC"
         "ck;Cup\r\n",
         {QString::fromUtf8("Fr\xC3\xBChst\xC3\xBC"
                            "ck")},
         {"Cup"}},
        {"Windows-1252 names of older files", "Caf\xE9;Cup\r\n", {QString::fromUtf8("Caf\xC3\xA9")}, {"Cup"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(row.file);
        // The rows run without a reset between them, so a load has to replace the earlier list and
        // not add to it.
        RemindersModule::LoadCategories(folder);
        if (row.names.isEmpty()) {
            EXPECT_EQ(names().size(), 8);
            // value(0) gives an empty string for an empty list, where indexing would be out of
            // range.
            EXPECT_EQ(names().value(0), "Work");
            continue;
        }
        EXPECT_EQ(names(), row.names);
        for (qsizetype i = 0; i < row.icons.size(); ++i)
            EXPECT_EQ(CategoryTable[size_t(i)].Icon, row.icons[i]);
    }
}

// A file with lines that cannot be read is said once at its load, with where the whole file was
// kept; the lines that could be read are used. A good file says nothing.
TEST_F(Categories, ADamagedFileIsSaidOnceWithWhereItWasKept)
{
    testsupport::TestServices services;
    writeFile("Cars;Car\r\nbad line\r\n");
    RemindersModule::LoadCategories(folder);
    EXPECT_EQ(names(), QStringList{"Cars"});
    EXPECT_EQ(
        services.dialogs.prompts(),
        QStringList{"Error loading categories (rcategories.txt)\r\nSome of its lines could not be read; "
                    "the others are used.\r\nIts bytes were kept as " +
                    file() + ".unreadable."});
    // The copy holds the whole file, including the line that could be read, so nothing the user
    // wrote is lost.
    EXPECT_EQ(platform::readWholeFile(file() + ".unreadable"), QByteArray("Cars;Car\r\nbad line\r\n"));
    EXPECT_FALSE(RemindersModule::categoriesLoadedAsStored());

    // Cleared so that the check after the second load sees that load's messages alone.
    services.dialogs.clear();
    writeFile("Cars;Car\r\n");
    RemindersModule::LoadCategories(folder);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    // The flag follows the latest load: the good file sets it back to true after the damaged one.
    EXPECT_TRUE(RemindersModule::categoriesLoadedAsStored());
}

TEST_F(Categories, TheListGrowsWhenThe11thLineIsTaken)
{
    QByteArray bytes;
    for (int i = 0; i < 15; ++i)
        bytes += "C" + QByteArray::number(i) + ";I\r\n";
    writeFile(bytes);
    RemindersModule::LoadCategories(folder);
    EXPECT_EQ(names().size(), 15);
    // The table grew from 11 to 22 entries, which leaves 7 empty ones behind the 15 names. The
    // save below writes none of them.
    EXPECT_EQ(CategoryTable.size(), 22u);
    ASSERT_TRUE(RemindersModule::SaveCategories(folder));
    EXPECT_EQ(platform::readWholeFile(file()).value_or("?"), bytes);
}

TEST_F(Categories, FindCategoryIgnoresCaseButNotBlanks)
{
    RemindersModule::LoadCategories(folder);
    // Entry 10 lies behind the end of the list, since entries 8 and 9 are empty.
    CategoryTable[10] = {"Spare", ""};
    EXPECT_EQ(RemindersModule::FindCategory("work"), 0);
    EXPECT_EQ(RemindersModule::FindCategory("PHONE calls"), 6);
    // An empty name finds the first empty entry. The defaults fill 0 to 7, so the answer is 8,
    // which is also where the list ends.
    EXPECT_EQ(RemindersModule::FindCategory(""), 8);
    EXPECT_EQ(RemindersModule::FindCategory(" Work"), -1);
    EXPECT_EQ(RemindersModule::FindCategory("spare"), 10); // entries after the end are searched too
    EXPECT_EQ(RemindersModule::FindCategory("Garden"), -1);
}

TEST_F(Categories, SyncAddsEachMissingCategoryOnceInSlotOrder)
{
    RemindersModule::LoadCategories(folder);
    addReminder(0, "Garden", "Flower");
    // Differs from slot 0 only in case, so it adds no second entry, and its icon "Other" is not
    // used: the entry keeps the icon of the first reminder in slot order.
    addReminder(2, "garden", "Other");
    addReminder(3, "work", "X");
    addReminder(4, "Kids", "Ball", -1, -1); // pending counts
    addReminder(5, "Free", "No", 0);        // a free slot does not
    addReminder(6, "", "Icon");
    RemindersModule::SyncCategoriesFromReminders();
    EXPECT_EQ(names(), QStringList({"Work", "Hobbies", "Birthdays", "Family", "TV", "Appointments",
                                    "Phone Calls", "Misc", "Garden", "Kids"}));
    EXPECT_EQ(CategoryTable[8].Icon, "Flower");
    EXPECT_EQ(CategoryTable[9].Icon, "Ball");

    // A full list grows; a reminder without category adds no empty name that would hide the rest.
    RemindersModule::resetCategoryTable();
    // Eleven names fill every entry, so there is no empty one left to mark the end or take a new
    // name.
    for (int i = 0; i < 11; ++i)
        CategoryTable[size_t(i)] = {"C" + QString::number(i), ""};
    // Without this, Garden and Kids from the first half would be added again and the count below
    // would not be 12.
    RemindersModule::resetReminderTable();
    addReminder(0, "", "Icon");
    addReminder(1, "Late", "Clock");
    RemindersModule::SyncCategoriesFromReminders();
    // The 11 names plus "Late"; the reminder in slot 0 has no category and adds nothing.
    EXPECT_EQ(names().size(), 12);
    EXPECT_EQ(names().last(), "Late");
    EXPECT_EQ(CategoryTable.size(), 22u);
}

TEST_F(Categories, DeleteClearsTheRemindersAndRemovesTheEntry)
{
    RemindersModule::LoadCategories(folder);
    addReminder(0, "Work", "Write");
    addReminder(1, " work ", "Mine");
    addReminder(2, "Hobbies", "Laptop");
    addReminder(3, "Work", "Write", -1, -1);
    // Both sides are compared without outer blanks or case, so "  WORK " also clears the reminder
    // that holds " work ". The pending reminder in slot 3 is cleared too. Icons stay, as they
    // belong to the reminder.
    RemindersModule::DeleteCategory("  WORK ");
    EXPECT_EQ(ReminderTable[0].Reminder->rs_Category, "");
    EXPECT_EQ(ReminderTable[0].Reminder->rs_Icon, "Write");
    EXPECT_EQ(ReminderTable[1].Reminder->rs_Category, "");
    EXPECT_EQ(ReminderTable[1].Reminder->rs_Icon, "Mine");
    EXPECT_EQ(ReminderTable[2].Reminder->rs_Category, "Hobbies");
    EXPECT_EQ(ReminderTable[3].Reminder->rs_Category, "");
    EXPECT_EQ(names(),
              QStringList({"Hobbies", "Birthdays", "Family", "TV", "Appointments", "Phone Calls", "Misc"}));
    // The later entries move up by one and the table keeps its size, so the last entry is empty.
    EXPECT_EQ(CategoryTable.size(), 11u);
    EXPECT_EQ(CategoryTable.back().Name, "");

    // A name that is not in the list (here one stored with a blank) changes nothing in the list.
    writeFile(" Garden;Flower\r\nHome;House\r\n");
    // Loading keeps the leading blank, so the list holds " Garden", which does not match the
    // trimmed name being deleted.
    RemindersModule::LoadCategories(folder);
    addReminder(4, "garden", "");
    RemindersModule::DeleteCategory("Garden");
    EXPECT_EQ(names(), QStringList({" Garden", "Home"}));
    // Clearing the reminders does not depend on finding a list entry: the reminder loses "garden"
    // although " Garden" stays in the list.
    EXPECT_EQ(ReminderTable[4].Reminder->rs_Category, "");
}

TEST_F(Categories, NormalizeCategoryNameTrimsAndFoldsBlanks)
{
    // Outer blanks go and inner runs shrink to one, so "   Phone    Calls  " gives "Phone Calls".
    // A tab is not treated as a blank and stays.
    const struct
    {
        QString in;
        QString out;
    } rows[] = {
        {"   Phone    Calls  ", "Phone Calls"}, {"", ""}, {"   ", ""}, {"a b", "a b"}, {"a\tb", "a\tb"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RemindersModule::NormalizeCategoryName(row.in), row.out) << row.in.toStdString();
}

} // namespace

// After a commit, the sync that looks only at the committed reminder leaves the list exactly as
// the whole pass would: same names, same icons, same order, for every way the table can have
// come to hold a category the list lacks (no writer says so: the table's change count tells).
TEST_F(Categories, TheSyncAfterACommitGivesWhatTheWholePassGives)
{
    // One write of a category and its icon into a reminder slot.
    struct Step
    {
        size_t slot;
        const char* category;
        const char* icon;
    };
    const struct
    {
        const char* name;
        bool syncedFirst;         // the whole pass ran after the starting table
        std::vector<Step> others; // written after that, before the commit
        Step committed;
        bool placed =
            false; // the others are new reminders placed in their slots (New, Paste, quick add, wizard)
    } rows[] = {
        {"a new category", true, {}, {1, "Garden", "Flower pot"}},
        {"a listed one in another case", true, {}, {1, "work", "Gift"}},
        {"no category", true, {}, {1, "", "Gift"}},
        {"another reminder brought one in before", true, {{0, "Alpha", "Home"}}, {1, "Beta", "Gift"}},
        {"one brought in after the committed slot", true, {{3, "Alpha", "Home"}}, {1, "Beta", "Gift"}},
        {"a listed one brought in", true, {{3, "Work", "Home"}}, {1, "Beta", "Gift"}},
        {"no whole pass since the table was made", false, {}, {1, "Beta", "Gift"}},
        {"a new reminder placed with one before", true, {{4, "Alpha", "Home"}}, {1, "Beta", "Gift"}, true},
        {"the committed one written before its commit", true, {{1, "Alpha", "Home"}}, {1, "Beta", "Gift"}},
        {"the committed one and another written before",
         true,
         {{1, "Alpha", "Home"}, {2, "Gamma", "Cart"}, {1, "Alpha", "Home"}},
         {1, "Beta", "Gift"}},
    };
    for (const auto& r : rows) {
        // Index 0 holds the table after commitReminder, index 1 the table after the whole pass;
        // both runs start from the same rebuilt tables.
        std::vector<RemindersModule::CategoryEntry> results[2];
        for (int wholePass = 0; wholePass < 2; ++wholePass) {
            RemindersModule::resetReminderTable();
            RemindersModule::resetCategoryTable();
            CategoryTable[0] = {"Work", "Write"};
            addReminder(0, "Work", "Write");
            addReminder(1, "Work", "Write");
            // This category is not in the list yet. With syncedFirst the pass below adds it;
            // without it, the commit has to add it too. For the row with no earlier pass, slot
            // order gives Work, Beta, Unlisted, so looking at slot 1 alone would lose the last
            // name.
            addReminder(2, "Unlisted", "Cart");
            addReminder(3, "", "");
            if (r.syncedFirst)
                RemindersModule::SyncCategoriesFromReminders();
            for (const Step& s : r.others) {
                if (r.placed) {
                    auto placed = std::make_shared<ReminderClass>();
                    placed->rs_Category = s.category;
                    placed->rs_Icon = s.icon;
                    // Puts a new object into the slot, in use and not pending, whereas the other
                    // branch changes the reminder already there.
                    RemindersModule::placeReminder(qint32(s.slot), placed, -1, 0);
                    continue;
                }
                // No sync follows these writes, so the list may lack their categories when the
                // commit comes. With Alpha in slot 3 and Beta committed in slot 1, the expected
                // order is Work, Unlisted, Beta, Alpha: by slot, not by time of writing.
                const std::shared_ptr<ReminderClass> other =
                    RemindersModule::reminderForChange(qint32(s.slot));
                other->rs_Category = s.category;
                other->rs_Icon = s.icon;
            }
            // Both runs use this same lambda, so they can differ only in how the list is brought
            // up to date.
            const auto write = [&](ReminderClass& committed) {
                committed.rs_Category = r.committed.category;
                committed.rs_Icon = r.committed.icon;
            };
            if (wholePass) {
                write(*RemindersModule::reminderForChange(qint32(r.committed.slot)));
                RemindersModule::SyncCategoriesFromReminders();
            } else {
                // No sync is called here: commitReminder applies the write and has to update the
                // list itself.
                RemindersModule::commitReminder(qint32(r.committed.slot), write);
            }
            // A copy is needed because the next run resets the shared table.
            results[wholePass] = CategoryTable;
        }
        // The sizes count the empty entries too, so both ways must also grow the table alike. It
        // is an ASSERT because the loop below indexes both results by the first one's size.
        ASSERT_EQ(results[0].size(), results[1].size()) << r.name;
        for (size_t i = 0; i < results[0].size(); ++i) {
            EXPECT_EQ(results[0][i].Name, results[1][i].Name) << r.name << " entry " << i;
            EXPECT_EQ(results[0][i].Icon, results[1][i].Icon) << r.name << " entry " << i;
        }
    }
}
