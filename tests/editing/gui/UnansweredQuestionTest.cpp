// The reminder editor's questions when nobody answers them (the program's exit ended the wait):
// each changes nothing of the reminders and their categories.

#include "EditorFixture.h"

#include "editing/ReminderIcons.h"

#include <QComboBox>

#include <functional>

using namespace editortest;

namespace {

// Every reminder in use with its title, category and icon, and every category name.
QStringList tableState()
{
    QStringList out;
    for (const auto& slot : RemindersModule::ReminderTable) {
        if (slot.InUse == -1 && slot.Reminder)
            out << slot.Reminder->rs_Title + "|" + slot.Reminder->rs_Category + "|" + slot.Reminder->rs_Icon;
    }
    for (const RemindersModule::CategoryEntry& c : RemindersModule::CategoryTable)
        out << "category " + c.Name;
    return out;
}

TEST_F(EditorTest, AQuestionLeftUnansweredChangesNothing)
{
    struct Row
    {
        const char* name;
        // Sets the editor up and asks the question.
        std::function<void(RefusingEditor&)> ask;
        QString prompt;
    };
    const Row rows[] = {
        {"delete the selected reminder",
         [this](RefusingEditor& e) {
             clickTitle(1);
             e.wbButton6_Click();
         },
         QStringLiteral("Delete: Plants ?")},
        {"delete a category",
         [](RefusingEditor& e) {
             e.Combo1->setEditText(QStringLiteral("Home"));
             e.wbButton11_Click();
         },
         QStringLiteral("Delete category: Home?")},
        {"give the category's icon to its reminders",
         [this](RefusingEditor& e) {
             clickTitle(0);
             e.IconSelIMG_Click(ReminderIcons::pickerIndex(QStringLiteral("Cart")));
             e.Combo1->setEditText(QStringLiteral("Birthdays"));
             e.wbButton12_Click();
         },
         QStringLiteral("Icon changed. \r\nDo you want to change the icons of the reminders\r\ninside the "
                        "\"Birthdays\" category ?")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        editor.reset();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        addStandardTable();
        RefusingEditor& e = open();
        const QStringList before = tableState();
        ts.dialogs.clear();
        ts.dialogs.nextAnswer(platform::kNoAnswer);
        row.ask(e);
        ASSERT_EQ(ts.dialogs.prompts(), QStringList{row.prompt});
        EXPECT_EQ(tableState(), before);
    }
}

} // namespace
