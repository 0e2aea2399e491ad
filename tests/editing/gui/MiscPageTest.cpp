// The Misc page: category lists, deleting a category, the icon picker, a category's icon.

#include "EditorFixture.h"

#include "editing/CategoryFilter.h"
#include "editing/ReminderIcons.h"
#include "editing/gui/ReminderIconArt.h"
#include "platform/gui/Colors.h"

#include <QComboBox>

using namespace editortest;

namespace {

// The expected picture of an icon in colour, looked up by name so that the tests do not depend on
// its position. Pixmaps are turned into images because QImage can be compared by content.
QImage colour(const char* name)
{
    return ReminderIconArt::colourIcon(ReminderIcons::pickerIndex(QLatin1String(name))).toImage();
}

// The same for the grey picture that a switched-off reminder shows. Grey icons have their own
// index, so pickerIndex() must not be used here.
QImage grey(const char* name)
{
    return ReminderIconArt::greyIcon(ReminderIcons::greyIndex(QLatin1String(name))).toImage();
}

QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

TEST_F(EditorTest, TheCategoryBoxOffersTheCategoriesAndShowsTheSelectedOnes)
{
    addStandardTable();
    auto& e = open();
    // "Work" and "work" in the table give one entry, and the reminder without a category gives
    // none.
    EXPECT_EQ(items(e.Combo1), (QStringList{"Birthdays", "Home", "Work"}));
    clickTitle(3); // category "work", no icon
    // The box shows the reminder's own spelling, "work", and not the one in the list.
    EXPECT_EQ(e.Combo1->currentText(), QStringLiteral("work"));
    EXPECT_EQ(e.GetSelectedIconIndex(), -1);
    clickTitle(4); // no category, icon "Home"
    EXPECT_EQ(e.Combo1->currentText(), QStringLiteral("--"));
    EXPECT_EQ(e.GetSelectedIconIndex(), ReminderIcons::pickerIndex(QStringLiteral("Home")));
    EXPECT_EQ(e.IconSelectPicture[9]->palette().color(QPalette::Window), platform::colorFromRef(0xDCD6CD));
}

// Picking a category in the box also picks that category's icon and redraws the selected card, but
// the table keeps the old icon until the selection moves on.
TEST_F(EditorTest, PickingACategoryWithAnIconPicksTheIconForTheCard)
{
    addStandardTable();
    RemindersModule::CategoryTable[static_cast<size_t>(RemindersModule::FindCategory(QStringLiteral("Home")))]
        .Icon = QStringLiteral("Write");
    auto& e = open();
    clickTitle(4); // switched off, icon Home
    const int home = e.Combo1->findText(QStringLiteral("Home"));
    e.Combo1->setCurrentIndex(home);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // test sends it to reach the editor's handler.
    emit e.Combo1->activated(home);
    EXPECT_EQ(e.GetSelectedIconIndex(), ReminderIcons::pickerIndex(QStringLiteral("Write")));
    EXPECT_EQ(e.card(4).ReminderIconIMG->pixmap().toImage(), grey("Write"));
    // The reminder gets it only at the commit.
    EXPECT_EQ(reminderAt(4).rs_Icon, QStringLiteral("Home"));
    clickTitle(0);
    EXPECT_EQ(reminderAt(4).rs_Icon, QStringLiteral("Write"));
    EXPECT_EQ(reminderAt(4).rs_Category, QStringLiteral("Home"));
}

// An empty category icon means there is nothing to suggest. Treating it as a pick would wipe the
// "Laptop" icon the reminder already has.
TEST_F(EditorTest, PickingACategoryWithoutAnIconKeepsThePickedIcon)
{
    addStandardTable();
    RemindersModule::CategoryTable[size_t(RemindersModule::FindCategory(QStringLiteral("Birthdays")))]
        .Icon.clear();
    auto& e = open();
    clickTitle(0); // Laptop
    const int birthdays = e.Combo1->findText(QStringLiteral("Birthdays"));
    e.Combo1->setCurrentIndex(birthdays);
    emit e.Combo1->activated(birthdays);
    EXPECT_EQ(e.GetSelectedIconIndex(), ReminderIcons::pickerIndex(QStringLiteral("Laptop")));
}

TEST_F(EditorTest, APanelAndItsPictureChooseTheSameIcon)
{
    addStandardTable();
    auto& e = open();
    e.show();
    clickTitle(0);
    e.CoolTab1_TabSelected(frmReminderEdit::TabMisc);
    // The panel is larger than the picture on it, so a click at its edge and one in its middle
    // both have to choose the icon.
    QTest::mouseClick(e.IconSelectPicture[3], Qt::LeftButton, Qt::NoModifier, QPoint(1, 1)); // its edge
    EXPECT_EQ(e.GetSelectedIconIndex(), 3);
    EXPECT_EQ(e.card(0).ReminderIconIMG->pixmap().toImage(), colour("Gift"));
    QTest::mouseClick(e.IconSelectPicture[14], Qt::LeftButton, Qt::NoModifier, QPoint(26, 26)); // the picture
    EXPECT_EQ(e.GetSelectedIconIndex(), 14);
    // Picking another icon must also take the mark off the one before, whose panel turns white
    // again.
    EXPECT_EQ(e.IconSelectPicture[3]->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(e.IconSelectPicture[14]->toolTip(), QStringLiteral("TV"));
    // "No icon": nothing picked, the card without a picture, also after the Enabled box.
    e.wbButton13_Click();
    EXPECT_EQ(e.GetSelectedIconIndex(), -1);
    EXPECT_TRUE(e.card(0).ReminderIconIMG->pixmap().isNull());
    // The Enabled box redraws the card's picture. It has to use the icon picked on the page, now
    // none, and not the one still stored in the table.
    e.p1ChkImage_Click(0);
    EXPECT_TRUE(e.card(0).ReminderIconIMG->pixmap().isNull());
    clickTitle(1);
    EXPECT_EQ(reminderAt(0).rs_Icon, QString());
}

TEST_F(EditorTest, IconNamesAreMatchedTrimmedAndWithoutCase)
{
    add({QStringLiteral("a"), {}, QStringLiteral("  gIFT ")});
    auto& e = open();
    EXPECT_EQ(e.card(0).ReminderIconIMG->pixmap().toImage(), colour("Gift"));
    clickTitle(0);
    // Marked in the picker too, so the next commit keeps it.
    EXPECT_EQ(e.GetSelectedIconIndex(), 3);
    QLabel probe;
    // The last argument chooses the grey picture when it is 1. The label's Tag property keeps the
    // name in lower case, "tv" for "Tv", and an unknown name clears the picture that was there.
    e.Set_PIC_By_ImageName(QStringLiteral("Tv"), &probe, 1);
    EXPECT_EQ(probe.pixmap().toImage(), grey("TV"));
    EXPECT_EQ(probe.property("Tag").toString(), QStringLiteral("tv"));
    e.Set_PIC_By_ImageName(QStringLiteral("unknown"), &probe, 0);
    EXPECT_TRUE(probe.pixmap().isNull());
}

// Under "Work" the cards are slots 0 and 3, so the selected Meeting is row 1. Deleting the
// category removes the filter entry too, the list falls back to "-- (All)", and the same reminder
// becomes row 3. The selection must follow the slot, not the row number.
TEST_F(EditorTest, DeletingACategoryKeepsTheSelectedReminderSelected)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Work"));
    clickTitle(1); // Meeting, "work"
    e.Combo1->setEditText(QStringLiteral("  work "));
    ts.dialogs.nextAnswer(platform::vbYes);
    e.wbButton11_Click();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, QStringLiteral("Delete category: work?"));
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbYesNo + platform::vbQuestion);
    // Both spellings are cleared, "Work" in slot 0 and "work" in slot 3, as the match ignores
    // case.
    EXPECT_EQ(reminderAt(0).rs_Category, QString());
    EXPECT_EQ(reminderAt(3).rs_Category, QString());
    EXPECT_EQ(RemindersModule::FindCategory(QStringLiteral("Work")), -1);
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("-- (All)"));
    EXPECT_EQ(filterItems(), (QStringList{"-- (All)", "-- (No category)", "Birthdays", "Home"}));
    EXPECT_EQ(e.State.SelectedRow, 3); // Meeting in the list of all reminders
    EXPECT_EQ(e.State.SelectedSlot(), 3);
    EXPECT_TRUE(e.card(3).Shape1->fillSolid());
    EXPECT_TRUE(e.Combo1->currentText().isEmpty());
    // The box takes picks again at once.
    EXPECT_FALSE(e.State.CategoryComboLock);
}

TEST_F(EditorTest, DeletingACategoryThatIsNotThereSaysSo)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    const struct
    {
        const char* text;
        // "--" stands for no category, so it is passed over in silence, while an empty or unknown
        // name gets the message.
        bool message;
    } rows[] = {{"--", false}, {"", true}, {"Nowhere", true}};
    for (const auto& r : rows) {
        ts.dialogs.clear();
        e.Combo1->setEditText(QLatin1String(r.text));
        e.wbButton11_Click();
        EXPECT_EQ(ts.dialogs.prompts(), r.message ? QStringList{"Category doesn't exists"} : QStringList{})
            << r.text;
    }
    ts.dialogs.clear();
    e.Combo1->setEditText(QStringLiteral("Home"));
    ts.dialogs.nextAnswer(platform::vbNo);
    e.wbButton11_Click();
    // After No the category is still at its place, index 1 behind "Birthdays".
    EXPECT_EQ(RemindersModule::FindCategory(QStringLiteral("Home")), 1);
}

// The icon is stored in the category first, and the question only decides whether its reminders
// get it too. Cleo is added in slot 6 with "birthdays" in lower case to show that the reminders
// are matched without case.
TEST_F(EditorTest, ACategoryIconCanBeGivenToEveryReminderInIt)
{
    addStandardTable();
    add({QStringLiteral("Cleo"), QStringLiteral("birthdays"), {}});
    auto& e = open();
    clickTitle(0);
    e.IconSelIMG_Click(ReminderIcons::pickerIndex(QStringLiteral("Cart")));
    e.Combo1->setEditText(QStringLiteral("Birthdays"));
    ts.dialogs.nextAnswer(platform::vbYes);
    e.wbButton12_Click();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(
        ts.dialogs.calls()[0].prompt,
        QStringLiteral("Icon changed. \r\nDo you want to change the icons of the reminders\r\ninside the "
                       "\"Birthdays\" category ?"));
    const qint32 cat = RemindersModule::FindCategory(QStringLiteral("Birthdays"));
    // The icon name is stored in lower case, "cart" for the picker's "Cart". That is harmless to
    // the display, because icon names are looked up without case.
    EXPECT_EQ(RemindersModule::CategoryTable[size_t(cat)].Icon, QStringLiteral("cart"));
    for (int slot : {2, 5, 6})
        EXPECT_EQ(reminderAt(slot).rs_Icon, QStringLiteral("cart")) << slot;
    EXPECT_EQ(reminderAt(1).rs_Icon, QStringLiteral("Flower pot"));
    EXPECT_EQ(e.card(2).ReminderIconIMG->pixmap().toImage(), colour("Cart"));

    // No: only the category's icon changes.
    e.wbButton13_Click();
    ts.dialogs.nextAnswer(platform::vbNo);
    e.wbButton12_Click();
    EXPECT_EQ(RemindersModule::CategoryTable[size_t(cat)].Icon, QString());
    EXPECT_EQ(reminderAt(2).rs_Icon, QStringLiteral("cart"));

    // A name that is no category yet.
    ts.dialogs.clear();
    e.Combo1->setEditText(QStringLiteral("Typed"));
    e.wbButton12_Click();
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Category doesn't exist: Typed"});
}

// Spaces are trimmed and reduced to one and words get a capital, so "  new   place " becomes "New
// Place", while the capital inside "McDonald's" survives. "--" is stored as an empty category.
TEST_F(EditorTest, TheCommitStoresTheCategoryNormalised)
{
    addStandardTable();
    auto& e = open();
    const struct
    {
        const char* typed;
        const char* stored;
        bool changed;
    } rows[] = {
        {"  new   place ", "New Place", true},
        {"McDonald's", "McDonald's", true},
        {"--", "", true},
        {"WORK", "Work", false}, // only case differs: kept as it was
    };
    for (const auto& r : rows) {
        reminderAt(0).rs_Category = QStringLiteral("Work");
        // Without a selected row the click selects the card afresh, so each row starts from "Work"
        // in the table and not from the text typed in the row before.
        e.State.SelectedRow = -1;
        clickTitle(0);
        e.Combo1->setEditText(QLatin1String(r.typed));
        ASSERT_EQ(e.SaveReminder_FromForm(false), 0) << r.typed;
        EXPECT_EQ(reminderAt(0).rs_Category, QLatin1String(r.stored)) << r.typed;
        // CategoryChanged must stay false when only the case differs, so that "WORK" typed over
        // "Work" neither replaces the name nor counts as a change.
        EXPECT_EQ(e.State.CategoryChanged, r.changed) << r.typed;
    }
    // "Run" leaves the category alone.
    e.Combo1->setEditText(QStringLiteral("Other"));
    ASSERT_EQ(e.SaveReminder_FromForm(true), 0);
    EXPECT_EQ(reminderAt(0).rs_Category, QStringLiteral("Work"));
}

// A semicolon in the name refuses the whole commit: the message appears, the click on card 1 does
// not move the selection, and the table keeps "Work". The typed text can then be corrected on the
// same reminder.
TEST_F(EditorTest, ACategoryNameWithTheSeparatorIsRefused)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    e.Combo1->setEditText(QStringLiteral("Work;gift"));
    clickTitle(1);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{QLatin1String(CategoryFilter::kSeparatorMessage)});
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbExclamation);
    EXPECT_EQ(e.State.SelectedRow, 0);
    EXPECT_FALSE(e.Picture10->isHidden());
    EXPECT_EQ(reminderAt(0).rs_Category, QStringLiteral("Work"));
}
