// The Misc page of the reminder editor: the category of the selected reminder, the two category
// boxes (the page's and the filter), deleting a category, the icon picker and the icon of a
// category.

#include "editing/gui/frmReminderEdit.h"

#include "editing/CategoryFilter.h"
#include "editing/ReminderIcons.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/ReminderIconArt.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/wbButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

using RemindersModule::CategoryTable;
using RemindersModule::ReminderTable;

namespace {

// Edits the category and icon of the selected reminder and keeps both category boxes in step with
// the category table. The picker has no index of its own: the chosen icon is the panel whose
// background is not kPanelBack, set by SelectIconInPicker and read back by GetSelectedIconIndex.
// LoadMiscPage fills the page and SaveMiscPage writes it back, raising State.CategoryChanged for a
// new category. UpdateCategoryLists empties and refills the boxes; FilterComboLock and
// CategoryComboLock keep that from acting like a user's pick.
constexpr quint32 kPickedBack = 0xDCD6CD;
// Also the test for an unpicked panel, so a panel painted in another colour counts as chosen.
constexpr quint32 kPanelBack = 0xFFFFFF;

// A picker panel: a white (or marked) square that reports a left click anywhere on it,
// its picture included.
class IconPanel : public QWidget
{
public:
    explicit IconPanel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
    std::function<void()> onClick;

protected:
    // The release has to fall inside the panel, so dragging out before letting go cancels the
    // click.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
            onClick();
    }
    // QWidget ignores a press by default and would pass it to the parent; accepting it makes the
    // release come to this panel.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

void setBack(QWidget* w, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::colorFromRef(ref));
    w->setPalette(pal);
}

// Packs red into the low byte and blue into the third, the layout of the colour constants: red
// 0xCD, green 0xD6 and blue 0xDC give 0xDCD6CD, which equals kPickedBack.
quint32 backOf(const QWidget* w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8) |
           (static_cast<quint32>(c.blue()) << 16);
}

wbButton* pageButton(QWidget* parent, const QString& caption, const QRect& rect)
{
    return EditorControls::flatButton(parent, caption, rect, 0x800000);
}

void headerBand(QWidget* page, int top, const QString& caption)
{
    auto* band = new ShapeWidget(page, QRect(0, top, 349, 21));
    band->setBorder(0xC0C0C0);
    band->setFill(0xFFFAFA);
    band->setFillSolid(true);
    QLabel* l = EditorControls::label(page, caption, 4, top + 3, 0x800000);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->adjustSize();
}

// A category name typed all in lower case is stored with every word capitalised.
QString properCase(const QString& name)
{
    // Any capital in the name leaves it as typed: "my TV" stays, while "home work" becomes "Home
    // Work".
    if (name != name.toLower())
        return name;
    QString out = name;
    bool start = true;
    for (QChar& c : out) {
        // Only a space begins a new word, so "to-do list" gives "To-do List".
        if (c == QLatin1Char(' ')) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

} // namespace

void frmReminderEdit::createMiscPage()
{
    QWidget* page = Picture10;
    headerBand(page, 0, QStringLiteral("Category:"));
    makeTooltipPicture(15, page, 324, 2);
    Combo1 = new QComboBox(page);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(24, 28, 253, 21);
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    wbButton11 = pageButton(page, QStringLiteral("Delete"), QRect(284, 28, 46, 21));
    connect(wbButton11, &wbButton::Click, this, &frmReminderEdit::wbButton11_Click);
    EditorControls::label(page,
                          QStringLiteral("To add a new category, just insert the name, the category "
                                         "will be added automatically."),
                          24, 56, 0x404040, 265, 29, true);
    EditorControls::label(page,
                          QStringLiteral("To delete a category, select it and press the delete button."), 24,
                          84, 0x404040, 265, 29, true);

    headerBand(page, 116, QStringLiteral("Icon:"));
    makeTooltipPicture(16, page, 324, 118);
    for (int i = 0; i < ReminderIcons::kCount; ++i) {
        const ReminderIcons::IconInfo& info = ReminderIcons::icons()[static_cast<size_t>(i)];
        auto* panel = new IconPanel(page);
        panel->setGeometry(info.left, info.top, 52, 52);
        setBack(panel, kPanelBack);
        panel->onClick = [this, i] { IconSelIMG_Click(i); };
        auto* frame = new ShapeWidget(panel, QRect(0, 0, 52, 52));
        frame->setBorder(0xC0C0C0);
        auto* img = new QLabel(panel);
        img->setGeometry(2, 2, 48, 48);
        img->setPixmap(ReminderIconArt::colourIcon(i));
        // The name kept here is what SelectIconInPicker matches and what saving reads back.
        img->setProperty("Tag", QString::fromLatin1(info.name));
        // Lets clicks on the picture fall through to the panel, which handles them.
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->setToolTip(QString::fromLatin1(info.toolTip));
        IconSelectPicture[static_cast<size_t>(i)] = panel;
        IconSelIMG[static_cast<size_t>(i)] = img;
    }
    wbButton13 = pageButton(page, QStringLiteral("No icon"), QRect(24, 312, 50, 21));
    connect(wbButton13, &wbButton::Click, this, &frmReminderEdit::wbButton13_Click);
    // At least the designed width; wide enough for its caption in the design font.
    const int captionWidth =
        QFontMetrics(widgets::designFont())
            .horizontalAdvance(QStringLiteral("Use this icon for the selected category"));
    wbButton12 = pageButton(page, QStringLiteral("Use this icon for the selected category"),
                            QRect(132, 312, std::max(198, captionWidth + 8), 21));
    connect(wbButton12, &wbButton::Click, this, &frmReminderEdit::wbButton12_Click);
}

// ---- The category lists -------------------------------------------------------------------------

void frmReminderEdit::UpdateCategoryLists(bool KeepFilter)
{
    QString remembered;
    if (KeepFilter) {
        // Holds back the filter while its items are replaced; the choice of item 0 below is then
        // made with false as its second argument.
        State.FilterComboLock = true;
        // Taken before the items are cleared, or the user's filter would be lost.
        remembered = filterText();
    }
    State.CategoryComboLock = true;
    RemindersModule::SyncCategoriesFromReminders();
    {
        const QSignalBlocker block(Combo1);
        Combo1->clear();
        Combo1->setEditText(QString());
    }
    // The two fixed entries go in first, which makes item 0 the kAll filter that the fallback
    // below relies on.
    applyFilterItems({QLatin1String(CategoryFilter::kAll), QLatin1String(CategoryFilter::kNoCategory)});
    chooseFilterItem(0, !State.FilterComboLock);
    const QStringList names = CategoryFilter::categoryItems();
    {
        const QSignalBlocker block(Combo2);
        Combo2->addItems(names);
    }
    {
        const QSignalBlocker block(Combo1);
        Combo1->addItems(names);
        Combo1->setEditText(QString());
    }
    // This return and the one after a found filter leave CategoryComboLock set; Combo1_Click
    // ignores picks until LoadMiscPage or wbButton11_Click clears it.
    if (!KeepFilter)
        return;
    const int found = CategoryFilter::findItem(CategoryFilter::filterItems(), remembered);
    if (found >= 0) {
        chooseFilterItem(found, false);
        State.FilterComboLock = false;
        return;
    }
    State.FilterComboLock = false;
    // The remembered filter is no longer among the items, so the choice falls back to item 0, this
    // time with true and with the filter lock already released.
    chooseFilterItem(0, true);
    State.CategoryComboLock = false;
}

void frmReminderEdit::Combo1_Click()
{
    if (State.CategoryComboLock)
        return;
    const qint32 i = RemindersModule::FindCategory(Combo1->currentText().trimmed().toLower());
    // An unknown or empty name leaves the picker as it is, and so does a category without an icon.
    if (i < 0 || Combo1->currentText().trimmed().isEmpty())
        return;
    const QString icon = CategoryTable[static_cast<size_t>(i)].Icon;
    if (!icon.isEmpty())
        SelectIconInPicker(icon, true);
}

// ---- Deleting a category ------------------------------------------------------------------------

void frmReminderEdit::wbButton11_Click()
{
    const QString name = Combo1->currentText().trimmed().toLower();
    // kNone is the text LoadMiscPage shows for a reminder without a category; there is nothing to
    // delete behind it.
    if (name == QLatin1String(CategoryFilter::kNone))
        return;
    QStringList items;
    for (int i = 0; i < Combo1->count(); ++i)
        items << Combo1->itemText(i);
    if (name.isEmpty() || CategoryFilter::findItem(items, name) < 0) {
        platform::services().dialogs->msgBox(QStringLiteral("Category doesn't exists"),
                                             platform::vbExclamation);
        return;
    }
    const int answer = platform::services().dialogs->msgBox(
        QStringLiteral("Delete category: ") + Combo1->currentText().trimmed() + QStringLiteral("?"),
        platform::vbYesNo + platform::vbQuestion);
    if (answer != platform::vbYes)
        return;
    RemindersModule::DeleteCategory(name);
    // The slot is remembered because row numbers may change when the view is updated; it is turned
    // back into a row below.
    const qint32 selectedSlot = State.SelectedSlot();
    State.SelectedRow = -1;
    // UpdateCategoryLists(false) leaves this lock alone, so setting it here makes the reset to
    // item 0 go through with false.
    State.FilterComboLock = true;
    UpdateCategoryLists(false);
    State.FilterComboLock = false;
    UpdateReminderView();
    const qint32 row = selectedSlot < 0 ? -1 : State.rowOfSlot(selectedSlot);
    if (row != -1) {
        State.SelectedRow = row;
        State.HighlightedRow = row;
        HighlightRow(row);
    } else {
        HideTabPages();
    }
    // The same reminder stays in the pages without a new load: the category box takes picks
    // again at once.
    State.CategoryComboLock = false;
}

// ---- Icons --------------------------------------------------------------------------------------

void frmReminderEdit::Set_PIC_By_ImageName(const QString& imgName, QLabel* wImg, qint32 wMode)
{
    if (!wImg)
        return;
    const QString name = ReminderIcons::key(imgName);
    wImg->setProperty("Tag", name);
    QPixmap picture;
    // Mode 0 is the colour picture, any other value the grey one; the two sets have their own
    // index lookups.
    if (wMode == 0)
        picture = ReminderIconArt::colourIcon(ReminderIcons::pickerIndex(name));
    else
        picture = ReminderIconArt::greyIcon(ReminderIcons::greyIndex(name));
    // Without this a label would go on showing its previous icon when no picture fits the name.
    if (picture.isNull())
        wImg->clear();
    else
        wImg->setPixmap(picture);
}

void frmReminderEdit::SelectIconInPicker(const QString& ImageName, bool UpdateCardIcon)
{
    const QString key = ReminderIcons::key(ImageName);
    for (int i = 0; i < ReminderIcons::kCount; ++i) {
        QWidget* panel = IconSelectPicture[static_cast<size_t>(i)];
        // Both names go through key before they are compared. An empty key matches no panel, so
        // passing an empty name clears the picker.
        const bool match =
            !key.isEmpty() &&
            ReminderIcons::key(IconSelIMG[static_cast<size_t>(i)]->property("Tag").toString()) == key;
        if (match)
            setBack(panel, kPickedBack);
        else if (backOf(panel) != kPanelBack)
            setBack(panel, kPanelBack);
    }
    if (!UpdateCardIcon)
        return;
    const auto reminder = State.SelectedReminder();
    if (!reminder)
        return;
    // Drawn from ImageName and not from the reminder, whose rs_Icon stays unchanged until
    // StoreChosenIcon or SaveMiscPage stores the pick.
    drawCardIcon(State.SelectedRow, ImageName, reminder->rs_Enabled == 0);
}

// Returns the first panel with a colour other than kPanelBack, or -1 when all are plain.
qint32 frmReminderEdit::GetSelectedIconIndex() const
{
    for (int i = 0; i < ReminderIcons::kCount; ++i)
        if (backOf(IconSelectPicture[static_cast<size_t>(i)]) != kPanelBack)
            return i;
    return -1;
}

void frmReminderEdit::IconSelIMG_Click(qint32 Index)
{
    if (Index < 0 || Index >= ReminderIcons::kCount)
        return;
    SelectIconInPicker(IconSelIMG[static_cast<size_t>(Index)]->property("Tag").toString(), true);
}

void frmReminderEdit::RefreshCardIcons()
{
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    // The two lists are bounded separately, so a CardRows shorter than State.cards is not read
    // past its end.
    for (int row = 0; row < static_cast<int>(State.cards.size()) && row < static_cast<int>(CardRows.size());
         ++row) {
        const ReminderEditState::Card& place = State.cards[static_cast<size_t>(row)];
        if (!place.visible || place.slot < 0 || place.slot >= static_cast<qint32>(ReminderTable.size()))
            continue;
        const auto& reminder = ReminderTable[static_cast<size_t>(place.slot)].Reminder;
        if (!reminder)
            continue;
        // The icon is drawn grey where the tick is hidden. A row without a view yet makes its
        // view from the reminder when it comes into view, which gives the same picture, except
        // for a reminder that is on but off for today (grey here, in colour in a new view).
        const bool offToday = reminder->rs_Enabled != 0 && reminder->rs_DisabledForToday == today;
        if (CardRows[static_cast<size_t>(row)].view || offToday)
            drawCardIcon(row, reminder->rs_Icon, !rowView(row).tickShown);
    }
}

void frmReminderEdit::wbButton12_Click()
{
    const QString text = Combo1->currentText();
    const qint32 i = RemindersModule::FindCategory(text);
    if (i < 0 || text.isEmpty()) {
        platform::services().dialogs->msgBox(QStringLiteral("Category doesn't exist: ") + text,
                                             platform::vbExclamation);
        return;
    }
    const qint32 k = GetSelectedIconIndex();
    // With no panel picked the category's icon is set to an empty name, which removes it.
    const QString icon =
        k == -1 ? QString()
                : ReminderIcons::key(IconSelIMG[static_cast<size_t>(k)]->property("Tag").toString());
    RemindersModule::setCategoryIcon(i, icon);
    bool asked = false;
    bool changed = false;
    for (size_t s = 0; s < ReminderTable.size(); ++s) {
        const RemindersModule::ReminderSlot& slot = ReminderTable[s];
        if (slot.InUse == 0 || !slot.Reminder)
            continue;
        // Compared by category index; the separate test keeps reminders without a category out
        // even if the lookup of an empty name succeeds.
        if (RemindersModule::FindCategory(slot.Reminder->rs_Category) != i ||
            slot.Reminder->rs_Category.isEmpty())
            continue;
        // Asked at the first reminder found and not again: three reminders mean one question,
        // three changes and one redraw. A category without reminders asks nothing, and No keeps
        // the category's new icon.
        if (!asked) {
            asked = true;
            const int answer = platform::services().dialogs->msgBox(
                QStringLiteral(
                    "Icon changed. \r\nDo you want to change the icons of the reminders\r\ninside the \"") +
                    text.trimmed() + QStringLiteral("\" category ?"),
                platform::vbYesNo + platform::vbQuestion);
            if (answer != platform::vbYes)
                break;
        }
        RemindersModule::reminderForChange(static_cast<qint32>(s))->rs_Icon = icon;
        changed = true;
    }
    if (changed)
        RefreshCardIcons();
}

// Unmarks the panel and blanks the card's picture; the reminder keeps its icon until the next
// commit, where no picked panel stores an empty name.
void frmReminderEdit::wbButton13_Click()
{
    const qint32 k = GetSelectedIconIndex();
    if (k != -1)
        setBack(IconSelectPicture[static_cast<size_t>(k)], kPanelBack);
    const qint32 row = State.SelectedRow;
    if (row >= 0 && row < static_cast<qint32>(CardRows.size()))
        drawCardIcon(row, QString(), rowView(row).iconGrey);
}

// ---- Load and commit of the page ----------------------------------------------------------------

void frmReminderEdit::LoadMiscPage(const ReminderClass& reminder)
{
    State.CategoryComboLock = true;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setEditText(reminder.rs_Category.isEmpty() ? QLatin1String(CategoryFilter::kNone)
                                                           : reminder.rs_Category);
    }
    // Ends the lock that UpdateCategoryLists can leave set, so picks work once a reminder is
    // loaded.
    State.CategoryComboLock = false;
    SelectIconInPicker(reminder.rs_Icon, false);
}

// Returns false on a name that is not acceptable, before the category or the icon is written, so a
// refused page leaves the reminder unchanged. With KeepCategory the box is ignored and just the
// icon is stored.
bool frmReminderEdit::SaveMiscPage(ReminderClass& reminder, bool KeepCategory, bool ShowMessages)
{
    if (!KeepCategory) {
        QString name = RemindersModule::NormalizeCategoryName(Combo1->currentText());
        if (name == QLatin1String(CategoryFilter::kNone))
            name.clear();
        if (!CategoryFilter::nameAcceptable(name)) {
            if (ShowMessages) {
                CoolTab1_TabSelected(TabMisc);
                platform::services().dialogs->msgBox(QLatin1String(CategoryFilter::kSeparatorMessage),
                                                     platform::vbExclamation);
            }
            return false;
        }
        name = properCase(name);
        // Case is ignored: with "Work" stored, typing "WORK" keeps "Work" and does not raise
        // CategoryChanged.
        if (reminder.rs_Category.toLower() != name.toLower()) {
            reminder.rs_Category = name;
            // SelectReminderRow reads this after the commit to rebuild the lists and apply the
            // filter.
            State.CategoryChanged = true;
        }
    }
    const qint32 k = GetSelectedIconIndex();
    reminder.rs_Icon =
        k == -1 ? QString() : IconSelIMG[static_cast<size_t>(k)]->property("Tag").toString().trimmed();
    return true;
}
