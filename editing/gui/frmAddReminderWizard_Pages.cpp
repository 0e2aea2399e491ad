// The wizard's frame and its eight pages with every control, at their design places (pixels of
// the container).
#include "editing/gui/frmAddReminderWizard.h"

#include "editing/gui/EditingControls.h"
#include "platform/gui/Colors.h"
#include "widgets/WholeLines.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

using editinggui::ClickLabel;

namespace {

// These are raw colour numbers, passed on as they are to ClickLabel or setTextColor. kLive also
// colours fixed texts such as "Example:" and "Preview:", so changing it recolours more than the
// texts that follow the user's input.
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kDescription = 0xC00000;
constexpr quint32 kLive = 0xFF0000;
constexpr quint32 kHint = 0x404040;
constexpr quint32 kOptionColor = 0x404040;

// A rectangle shape: filled or not, with a border; it never takes the mouse.
class Shape : public QWidget
{
public:
    // An empty fill leaves the inside unpainted, so whatever lies below shows through. The mouse
    // attribute matters most for Shape4: a click on the highlighted cell still reaches the month
    // panel below it.
    Shape(QWidget* parent, const QRect& r, std::optional<quint32> fill, quint32 border, bool rounded = false)
        : QWidget(parent), m_fill(fill), m_border(border), m_rounded(rounded)
    {
        setGeometry(r);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The outline is drawn at width() - 1 and height() - 1 because a one-pixel pen covers one
    // pixel beyond the rectangle's nominal size. A 25 x 21 shape draws a 24 x 20 rectangle, which
    // covers pixels 0 to 24 and 0 to 20; the full size would lose the right and bottom edges.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(platform::colorFromRef(m_border));
        p.setBrush(m_fill ? QBrush(platform::colorFromRef(*m_fill)) : QBrush(Qt::NoBrush));
        if (m_rounded) {
            p.setRenderHint(QPainter::Antialiasing);
            // With antialiasing on, the half-pixel offset puts the pen's centre on pixel centres,
            // so the straight edges stay one sharp pixel wide instead of smearing over two.
            p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 4, 4);
        } else {
            p.drawRect(0, 0, width() - 1, height() - 1);
        }
    }

private:
    std::optional<quint32> m_fill;
    quint32 m_border;
    bool m_rounded;
};

// The month panel: the grid's background and its 35 cell frames; a click goes to the wizard.
class MonthPanel : public QWidget
{
public:
    // The wizard is passed separately because the panel's parent is the Date page, not the wizard.
    // The pointer is not owned.
    MonthPanel(QWidget* parent, frmAddReminderWizard* wizard) : QWidget(parent), m_wizard(wizard) {}

protected:
    // Cells are placed by the same model functions that Grid_Click uses to position the highlight,
    // so frames and highlight stay aligned. The outer box uses fixed pixels and must be changed by
    // hand if the model's grid moves.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(platform::colorFromRef(0x808080));
        p.setBrush(platform::colorFromRef(0xF5FFFF));
        p.drawRect(48, 76, 188, 124);
        p.setBrush(Qt::NoBrush);
        p.setPen(platform::colorFromRef(0xC0C0C0));
        for (int i = 0; i < AddReminderWizardModel::GridCells; ++i)
            p.drawRect(AddReminderWizardModel::gridCellLeft(i), AddReminderWizardModel::gridCellTop(i),
                       AddReminderWizardModel::gridCellWidth(i) - 1,
                       AddReminderWizardModel::GridCellHeight - 1);
    }
    // The position is passed in panel coordinates, the ones gridCellLeft and gridCellTop use.
    // Grid_Click looks the cell up with gridCellAt and ignores a negative result, so no bounds
    // check is needed here.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_wizard->Grid_Click(qRound(event->position().x()), qRound(event->position().y()));
    }

private:
    frmAddReminderWizard* m_wizard;
};

// A plain child QWidget does not paint its own background, so the white palette colour shows
// because auto fill is turned on. The rectangle may be empty: createDatePage passes QRect() and
// sets the geometry afterwards.
QWidget* whitePanel(QWidget* parent, const QRect& r)
{
    auto* w = new QWidget(parent);
    w->setGeometry(r);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    return w;
}

// The default size is an invalid QSize, which stands for "no fixed size". Callers that change the
// font of such a label must call adjustSize() again, because its size was settled before the new
// font.
ClickLabel* label(QWidget* parent, const QString& text, quint32 color, int x, int y, const QSize& size = {})
{
    return new ClickLabel(parent, text, color, QPoint(x, y), size);
}

// The heading font is set after construction, so a label without a given size is measured again or
// its text could be cut off. A given size is kept, as with the 228 x 29 heading of the month
// panel.
ClickLabel* heading(QWidget* parent, const QString& text, int x, int y, const QSize& size = {})
{
    ClickLabel* l = label(parent, text, kBlack, x, y, size);
    l->setFont(editinggui::headingFont());
    if (!size.isValid())
        l->adjustSize();
    return l;
}

// The rectangle grows by two pixels above and below while its centre stays put, which leaves room
// for the font. A 17-pixel row at y 35 becomes 21 pixels high at y 33.
QRadioButton* option(QWidget* parent, const QString& text, const QRect& r, quint32 color = kOptionColor)
{
    auto* o = new QRadioButton(text, parent);
    o->setGeometry(r.adjusted(0, -2, 0, 2));
    o->setFont(editinggui::optionFont());
    editinggui::setTextColor(o, color);
    return o;
}

// Uses the same two-pixel growth as option(), so a 13-pixel row becomes 17 high. Without bold the
// box keeps its inherited font and colour.
QCheckBox* check(QWidget* parent, const QString& text, const QRect& r, bool bold)
{
    auto* c = new QCheckBox(text, parent);
    c->setGeometry(r.adjusted(0, -2, 0, 2));
    if (bold) {
        c->setFont(editinggui::optionFont());
        editinggui::setTextColor(c, kOptionColor);
    }
    return c;
}

QLineEdit* entry(QWidget* parent, const QRect& r)
{
    auto* e = new QLineEdit(parent);
    e->setGeometry(r);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

// Gives the wizard's buttons one common look; a caller may override colours on the returned
// button, as the Today and Tomorrow buttons do. No click is connected here, since connectHandlers
// and connectLaterHandlers do that once the buttons exist.
wbButton* button(QWidget* parent, const QString& caption, const QRect& r)
{
    auto* b = new wbButton(parent);
    b->setGeometry(r);
    b->setCaption(caption);
    b->setBackColor(0xFFFAFA);
    b->setForeColor(0x800000);
    b->setHLcolor(0xFFD0D0);
    b->HMouseover = true;
    b->setHBorderColor(0xFF8080);
    b->setHForeColor(0x000000);
    b->setbordercolor(0xC0C0C0);
    b->setImageTOP(2);
    b->setImageLEFT(2);
    b->setFont(editinggui::formFont());
    return b;
}

// The picture is rendered once for the size of r. Changing the label's geometry later would not
// redraw it, so the size has to be right at this call.
QLabel* picture(QWidget* parent, const QRect& r, editinggui::SampleKind kind, quint32 face, quint32 frame,
                const QString& caption = {})
{
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    l->setPixmap(editinggui::samplePicture(r.size(), kind, face, frame, caption));
    return l;
}

} // namespace

// Creation order is stacking order here: siblings made later lie on top. The filled shapes must
// therefore come before the labels, pictures and buttons that stand on them, or they would cover
// them.
void frmAddReminderWizard::createFrame()
{
    new Shape(this, QRect(4, 4, 489, 317), std::nullopt, 0x808080);
    new Shape(this, QRect(4, 4, 489, 25), 0xDFD2D0, 0x404040);
    label(this, QStringLiteral("The wizard will help you to create a new reminder"), kBlack, 12, 10);
    new Shape(this, QRect(4, 28, 109, 293), 0xFFFAFA, 0x808080);
    ClickLabel* setup = label(this, QStringLiteral("Setup page:"), 0x800000, 12, 36);
    setup->setFont(editinggui::headingFont());
    setup->adjustSize();
    picture(this, QRect(16, 240, 86, 77), editinggui::SampleKind::Window, 0xFFFAFA, 0xFFC0C0,
            QStringLiteral("+"));
    // The caption is the page number counted from 1 and the model's tag for that page. Rows are 18
    // pixels apart, so the first stands at y 56 and the second at y 74.
    for (int i = 0; i < AddReminderWizardModel::PageCount; ++i) {
        Label3[size_t(i)] = label(
            this, QStringLiteral("%1- %2").arg(i + 1).arg(AddReminderWizardModel::pageTags()[size_t(i)]),
            0xC00000, 20, 56 + 18 * i);
    }
    new Shape(this, QRect(8, 321, 485, 1), 0xE0E0E0, 0xE0E0E0);
    wbButton3[0] = button(this, QStringLiteral("< Previous"), QRect(348, 328, 70, 25));
    wbButton3[0]->hide();
    wbButton3[1] = button(this, QStringLiteral("Next >"), QRect(424, 328, 62, 25));
    for (int i = 0; i < AddReminderWizardModel::PageCount; ++i) {
        // The size leaves the outer frame's border visible. The frame spans x 4 to 492 and y 4 to
        // 320; a page 379 wide and 291 high from (113, 29) ends at x 491 and y 319, one pixel
        // short on both sides. Every page has the same place, which openCalendar relies on when it
        // measures from PagesPicBox[0] for buttons on other pages.
        PagesPicBox[size_t(i)] = whitePanel(this, QRect(113, 29, 4 + 489 - 113 - 1, 4 + 317 - 29 - 1));
        PagesPicBox[size_t(i)]->hide();
    }
}

// Option2's index is the type number. It is also the button's id in the group and the index of the
// matching panel in DateParsPictureBox, so the order of this table and that of createDatePage must
// change together.
void frmAddReminderWizard::createTypePage(QWidget* page)
{
    heading(page, QStringLiteral("Select the reminder type:"), 16, 12);
    m_typeGroup = new QButtonGroup(this);
    const struct
    {
        const char* text;
        QRect r;
    } options[] = {{"Exact date:", {26, 35, 89, 17}},     {"Every day:", {26, 71, 89, 17}},
                   {"Weekday:", {26, 100, 81, 17}},       {"Every month:", {26, 151, 104, 17}},
                   {"Every X days:", {26, 203, 106, 17}}, {"Birthday:", {26, 243, 89, 17}}};
    for (int i = 0; i < 6; ++i) {
        Option2[size_t(i)] = option(page, QString::fromLatin1(options[i].text), options[i].r);
        m_typeGroup->addButton(Option2[size_t(i)], i);
    }
    // setChecked does not emit clicked, the signal connectHandlers listens to, so this line does
    // not run Option2_Click. Code that sets a type and wants its date panel shown has to call
    // Option2_Click itself, as Label5_Click does.
    Option2[0]->setChecked(true);
    // Each row names its place in Label5 and, as tag, the type it describes. The row {9, 2, ...}
    // becomes Label5[9], and a click on it flips Option2[2], "Weekday:". The rows fill indexes 0
    // to 13, which connectHandlers uses without a null check, so none may be left out. A width of
    // 0 means the label takes its size from its text.
    const struct
    {
        int index;
        int tag;
        const char* text;
        int x, y, w, h;
        int look; // 0 description, 1 "Example:", 2 example
    } texts[] = {
        // The texts stand right of the widest option ("Every X days:").
        {4, 0, "The reminder will be displayed on a single day.", 134, 36, 0, 0, 0},
        {6, 0, "Example:", 134, 52, 0, 0, 1},
        {7, 0, "On 10/05/08", 186, 51, 0, 0, 2},
        {0, 1, "The reminder will be displayed every day.", 134, 72, 0, 0, 0},
        {1, 2, "The reminder will be displayed on the selected days every week.", 134, 100, 217, 29, 0},
        {8, 2, "Example:", 134, 129, 0, 0, 1},
        {9, 2, "Every Monday and Friday", 186, 128, 0, 0, 2},
        {2, 3, "The reminder will be displayed on the selected day each month.", 134, 152, 229, 29, 0},
        {10, 3, "Example:", 134, 181, 0, 0, 1},
        {11, 3, "Every 5th of the month", 186, 180, 0, 0, 2},
        {3, 4, "The reminder will be displayed every X days.", 134, 204, 240, 17, 0},
        {12, 4, "Example:", 134, 221, 0, 0, 1},
        {13, 4, "Every 2 days", 186, 220, 0, 0, 2},
        {5, 5, "The reminder will be displayed a single day every year.", 134, 244, 221, 29, 0},
    };
    for (const auto& t : texts) {
        const QSize size = t.w > 0 ? QSize(t.w, t.h) : QSize();
        ClickLabel* l =
            label(page, QString::fromLatin1(t.text), t.look == 1 ? kLive : kDescription, t.x, t.y, size);
        if (t.look == 1)
            l->setFont(editinggui::headingFont());
        else if (t.look == 2)
            l->setFont(editinggui::optionFont());
        // This has to follow the font choice above, since the examples and their captions use
        // fonts other than the one the label was built with.
        if (!size.isValid())
            l->adjustSize();
        // Label5_Click reads this property to find the option. A label without it would read as 0
        // and flip "Exact date:".
        l->setProperty("typeTag", t.tag);
        Label5[size_t(t.index)] = l;
    }
}

// The six panels lie on top of each other, one for each type, and Option2_Click shows the one
// whose index was chosen and hides the rest.
void frmAddReminderWizard::createDatePage(QWidget* page)
{
    const QSize sizes[] = {{337, 177}, {265, 93}, {297, 173}, {325, 261}, {301, 141}, {301, 141}};
    for (int i = 0; i < 6; ++i) {
        QWidget* panel = i == 3 ? new MonthPanel(page, this) : whitePanel(page, QRect());
        // The panels must stay at (0, 0). openCalendar adds a button's own x and y to the page's
        // position and leaves out the panel's offset, so a moved panel would open its calendar in
        // the wrong place.
        panel->setGeometry(QRect(QPoint(0, 0), sizes[i]));
        DateParsPictureBox[size_t(i)] = panel;
    }
    createExactDatePanel(DateParsPictureBox[0]);
    label(DateParsPictureBox[1], QStringLiteral("No date setup required  for this type of reminder"),
          kDescription, 24, 16);
    label(DateParsPictureBox[1], QStringLiteral("Click \"Next\" to continue"), kDescription, 24, 36);
    createWeekdayPanel(DateParsPictureBox[2]);
    createMonthPanel(DateParsPictureBox[3]);
    createEveryXDaysPanel(DateParsPictureBox[4]);
    createBirthdayPanel(DateParsPictureBox[5]);
}

// Typing, the two day buttons and the calendar all end in Text1. Its textChanged signal then runs
// placeDateTexts, so each way of entering a date updates the page through the same path.
void frmAddReminderWizard::createExactDatePanel(QWidget* panel)
{
    heading(panel, QStringLiteral("Enter the date when the reminder will be displayed:"), 24, 16);
    Text1 = entry(panel, QRect(68, 44, 89, 23));
    wbButton1 = button(panel, QStringLiteral("Open calendar..."), QRect(160, 44, 98, 22));
    Label21 = label(panel, QString(), kHint, 68, 68, QSize(89, 13));
    Label21->setAlignment(Qt::AlignCenter);
    // The index is the number of days wbButton4_Click adds to today's day number: 0 for Today, 1
    // for Tomorrow.
    wbButton4[0] = button(panel, QStringLiteral("Today"), QRect(160, 72, 46, 18));
    wbButton4[1] = button(panel, QStringLiteral("Tomorrow"), QRect(208, 72, 82, 18));
    for (wbButton* b : wbButton4) {
        b->setBackColor(0xFFFDFD);
        b->setForeColor(0x008000);
    }
    Label20 = label(panel, QString(), kLive, 20, 100);
}

void frmAddReminderWizard::createWeekdayPanel(QWidget* panel)
{
    heading(panel, QStringLiteral("Select the day(s) the reminder will be displayed:"), 24, 16);
    label(panel, QStringLiteral("(Click to select a day)"), kHint, 24, 40);
    const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // Monday is index 0. The first four days fill the left column and the other three the right
    // one: Saturday, i = 5, lands at x 136 and y 64 + 20 * 1 = 84.
    for (int i = 0; i < 7; ++i) {
        const int x = i < 4 ? 44 : 136;
        const int y = 64 + 20 * (i < 4 ? i : i - 4);
        Check1[size_t(i)] = check(panel, QString::fromLatin1(names[i]), QRect(x, y, 89, 13), false);
    }
}

void frmAddReminderWizard::createMonthPanel(QWidget* panel)
{
    heading(panel, QStringLiteral("Select the day the reminder will be displayed:"), 24, 16, QSize(228, 29));
    label(panel, QStringLiteral("(Click to select a day)"), kHint, 24, 36);
    // The highlight is made before the day labels so that the numbers stay readable on top of it.
    // It stays hidden at (0, 0) until Grid_Click moves it to a chosen cell and shows it.
    Shape4 = new Shape(panel, QRect(0, 0, 25, 21), 0xFFC0C0, 0x800000, true);
    Shape4->hide();
    // Every cell gets a label, but those from GridDays on are hidden because they stand for no
    // day. Cell 0 holds "1", so the day is always the cell index plus one.
    for (int i = 0; i < AddReminderWizardModel::GridCells; ++i) {
        ClickLabel* d = label(panel, QString::number(i + 1), kBlack, AddReminderWizardModel::dayLabelLeft(i),
                              AddReminderWizardModel::dayLabelTop(i), QSize(13, 13));
        d->setAlignment(Qt::AlignCenter);
        d->setVisible(i < AddReminderWizardModel::GridDays);
        // The label takes the click before the panel can, so it has to pass it on. DaysLabel_Click
        // sends the label's top left corner to Grid_Click, which means dayLabelLeft and
        // dayLabelTop must give a point inside the label's own cell.
        d->onClick = [this, i] { DaysLabel_Click(i); };
        DaysLabel[size_t(i)] = d;
    }
    Label13 = label(panel, QString(), kLive, 24, 212, QSize(225, 29));
}

void frmAddReminderWizard::createEveryXDaysPanel(QWidget* panel)
{
    heading(panel, QStringLiteral("Enter the days to wait between each display:"), 24, 16);
    // connectLaterHandlers limits this box to digits and backspace, with a length of 5.
    Text2 = entry(panel, QRect(68, 44, 57, 23));
    label(panel, QStringLiteral("(days)"), kBlack, 132, 48);
    Label16 = label(panel, QString(), kLive, 28, 76);
}

void frmAddReminderWizard::createBirthdayPanel(QWidget* panel)
{
    heading(panel, QStringLiteral("Enter the day when the reminder will be displayed:"), 24, 16);
    // Holds a birthday rather than a full date. A date picked in the calendar passes through
    // birthdayFromDate first, and openCalendar adds the current year to a readable birthday to
    // preset the picker.
    Text3 = entry(panel, QRect(68, 44, 89, 23));
    wbButton2 = button(panel, QStringLiteral("Open calendar..."), QRect(160, 44, 98, 22));
    Label22 = label(panel, QString(), kHint, 64, 68, QSize(89, 13));
    Label22->setAlignment(Qt::AlignCenter);
    Label19 = label(panel, QString(), kLive, 24, 88);
}

void frmAddReminderWizard::createTimePage(QWidget* page)
{
    heading(page, QStringLiteral("Set the time when the reminder will be displayed:"), 16, 12);
    label(page, QStringLiteral("(Click to select a condition, you can select multiple conditions)"), kHint,
          40, 32);
    Check2 = check(page, QStringLiteral("At start up:"), QRect(40, 56, 92, 13), true);
    // Label5[14] belongs to this page and not to the type table, so it carries no typeTag.
    // Label5_Click handles index 14 first and toggles Check2.
    Label5[14] = label(page, QStringLiteral("The reminder will be displayed when Tolvane is loaded"),
                       kDescription, 136, 56, QSize(228, 25));
    const char* times[] = {"06:00", "08:00", "10:00", "12:00", "14:00", "16:00", "18:00", "20:00"};
    // Two columns of four rows, 128 pixels apart and 24 pixels per row. For i = 5 the column is
    // 128 and the row 24, which puts the time box at (212, 124).
    for (int i = 0; i < 8; ++i) {
        const int column = i < 4 ? 0 : 128;
        const int row = 24 * (i % 4);
        // Built 85 wide, the check box would reach from x 40 to 125 and cover part of the time box
        // at 84. Resized to 44 it ends exactly where that box begins.
        Check3[size_t(i)] = check(page, QStringLiteral("At:"), QRect(40 + column, 104 + row, 85, 13), true);
        // Narrow enough that the time box beside it takes its own clicks.
        Check3[size_t(i)]->resize(44, Check3[size_t(i)]->height());
        QLineEdit* box = entry(page, QRect(84 + column, 100 + row, 57, 21));
        // setText does not emit textEdited, so filling in a preset neither clears the "untouched"
        // mark nor ticks the "At:" box.
        box->setText(QString::fromLatin1(times[i]));
        // While this is true, eventFilter selects the whole time on a mouse release, so typing
        // replaces the preset. The first edit by the user sets it to false, and later clicks place
        // the cursor normally.
        box->setProperty("untouched", true);
        Text4[size_t(i)] = box;
    }
    ClickLabel* runAt = label(page, QStringLiteral("The reminder will be run at:"), kLive, 36, 208);
    runAt->setFont(editinggui::optionFont());
    runAt->adjustSize();
    // Clear of the caption before it; every time of the page fits in its three lines.
    Label26 = label(page, QString(), 0x800000, 200, 209, QSize(171, 41));
}

void frmAddReminderWizard::createDisplayModePage(QWidget* page)
{
    heading(page, QStringLiteral("Select the display mode:"), 16, 12);
    m_displayGroup = new QButtonGroup(this);
    Option3[0] = option(page, QStringLiteral("Normal:"), QRect(28, 36, 89, 17));
    Option3[1] = option(page, QStringLiteral("Important:"), QRect(28, 80, 89, 17));
    Option3[2] = option(page, QStringLiteral("Very important:"), QRect(28, 176, 118, 29));
    for (int i = 0; i < 3; ++i)
        m_displayGroup->addButton(Option3[size_t(i)], i);
    // The toggled handlers are connected later, in connectLaterHandlers, so this default does not
    // run Option3_Click. That is why Check4 is disabled by hand below, matching what Option3_Click
    // does for any mode but index 2.
    Option3[1]->setChecked(true);
    Label28[0] = label(page, QStringLiteral("The reminder will be displayed inside the toolbar."),
                       kDescription, 120, 37);
    Label28[1] =
        label(page, QStringLiteral("The reminder will be displayed on a window next to the toolbar."),
              kDescription, 120, 81, QSize(232, 29));
    Label28[2] =
        label(page, QStringLiteral("The reminder will be displayed on a window at the center of the screen."),
              kDescription, 148, 178, QSize(228, 29));
    picture(page, QRect(68, 52, 281, 29), editinggui::SampleKind::ToolbarLine, 0xFFFAFA, 0x808080);
    picture(page, QRect(60, 112, 277, 49), editinggui::SampleKind::Window, 0xF0F5F5, 0xDFD2D0);
    picture(page, QRect(132, 212, 125, 51), editinggui::SampleKind::Window, 0xF0F5F5, 0xDFD2D0);
    Check4 = check(page, QStringLiteral("Minimize running applications"), QRect(124, 268, 172, 13), false);
    Check4->setEnabled(false);
}

// Text5 is the box the user types in; Text5_Change copies its text to Text6 in the window sample
// and, as one line, to Label32 in the toolbar sample. The starting text is set before that handler
// is connected, so it does not fill the previews by itself.
void frmAddReminderWizard::createMessagePage(QWidget* page)
{
    heading(page, QStringLiteral("Enter the reminder message:"), 16, 20);
    label(page, QStringLiteral("This message will be visible when the reminder is displayed."), kBlack, 52,
          40);
    Text5 = new QPlainTextEdit(page);
    Text5->setGeometry(52, 64, 261, 85);
    Text5->setPlainText(QStringLiteral("Message\n"));
    ClickLabel* preview = label(page, QStringLiteral("Preview:"), kLive, 24, 156);
    preview->setFont(editinggui::optionFont());
    preview->adjustSize();

    auto* window = new QLabel(page);
    window->setGeometry(48, 176, 261, 85);
    window->setPixmap(editinggui::samplePicture(window->size(), editinggui::SampleKind::Window, 0xF0F5F5,
                                                0xDFD2D0, {}, false));
    // The window and toolbar samples occupy overlapping parts of the page. Text6 and Label32 are
    // children of their samples, so hiding a sample hides its text too.
    samplePicture1 = window;
    // Whole lines, as the message window shows them.
    Text6 = new widgets::WholeLinesBox(window, QMargins(4, 4, 4, 0));
    Text6->setGeometry(4, 10, 245, 49); // under the title band
    // The preview takes no input: it is read-only, disabled and without a vertical scroll bar. Its
    // base colour below repeats the window sample's face colour, so the two must be changed
    // together.
    Text6->setReadOnly(true);
    Text6->setEnabled(false);
    Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = Text6->palette();
    pal.setColor(QPalette::Base, platform::colorFromRef(0xF0F5F5));
    Text6->setPalette(pal);

    auto* line = new QLabel(page);
    line->setGeometry(48, 192, 273, 29);
    line->setPixmap(editinggui::samplePicture(line->size(), editinggui::SampleKind::ToolbarLine, 0xFFFAFA,
                                              0x808080, {}, false));
    samplePicture2 = line;
    Label32 = label(line, QString(), kBlack, editinggui::kToolbarLineText.x(),
                    editinggui::kToolbarLineText.y(), editinggui::kToolbarLineText.size());
    // The toolbar sample has room for a single line. Text5_Change turns line breaks into ". ", so
    // "Message\n" becomes "Message. ", and shortens a text that is too long.
    Label32->setWordWrap(false);
}

void frmAddReminderWizard::createMiscPage(QWidget* page)
{
    ClickLabel* optional = label(page, QStringLiteral("*These settings are optional"), kLive, 16, 12);
    optional->setFont(editinggui::optionFont());
    optional->adjustSize();
    label(
        page,
        QStringLiteral("They are used to organize the reminders, for easier browsing. You can skip this page "
                       "clicking the \"Next\" button."),
        kBlack, 16, 32, QSize(337, 33));
    heading(page, QStringLiteral("Title:"), 16, 72);
    Text7 = entry(page, QRect(40, 92, 113, 23));
    // entry() centres its text, which suits dates and times; the title is set back to the left.
    Text7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Text7->setText(QStringLiteral("Title"));
    heading(page, QStringLiteral("Select the category:"), 16, 124);
    Combo1 = new QComboBox(page);
    Combo1->setGeometry(40, 148, 201, 21);
    Combo1->setEditable(true);
    // By default, pressing Enter in an editable combo box adds the typed text to the list.
    // NoInsert prevents that, so a typed name stays in the edit field until other code adds it.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    label(page, QStringLiteral("To add a new category type the name in the box, and click \"Next\""),
          0x808080, 40, 176, QSize(285, 29));
}

// Unlike the date panels, the controls here are direct children of the page, so wbButton5's
// position is already the page position openCalendar needs.
void frmAddReminderWizard::createStartDatePage(QWidget* page)
{
    heading(page, QStringLiteral("Start date:"), 16, 16);
    m_startGroup = new QButtonGroup(this);
    Option1[0] = option(page, QStringLiteral("Always active: "), QRect(36, 40, 110, 13), kBlack);
    Option1[1] = option(page, QStringLiteral("Start on:"), QRect(36, 84, 81, 13), kBlack);
    m_startGroup->addButton(Option1[0], 0);
    m_startGroup->addButton(Option1[1], 1);
    Option1[0]->setChecked(true);
    label(page, QStringLiteral("The reminder will be activated when you finish the wizard."), kDescription,
          150, 40, QSize(221, 25));
    label(page, QStringLiteral("The reminder will be activated on the selected date."), kDescription, 128, 84,
          QSize(233, 29));
    Text8 = entry(page, QRect(56, 116, 89, 23));
    // This is real text and not a QLineEdit placeholder, so Text8->text() returns it until a date
    // replaces it, and openCalendar passes it to the picker as the preset.
    Text8->setText(QStringLiteral("dd/mm/yyyy"));
    wbButton5 = button(page, QStringLiteral("Open calendar..."), QRect(148, 116, 98, 22));
    Label41 = label(page, QString(), kHint, 56, 140, QSize(89, 13));
    Label41->setAlignment(Qt::AlignCenter);
    Label42 = label(page, QString(), kLive, 56, 168);
}

// Builds fixed content and keeps no pointers, so nothing on this page can be updated later. The
// "Finish" at the bottom is a picture in a QLabel and does not react to clicks.
void frmAddReminderWizard::createFinishedPage(QWidget* page)
{
    label(page,
          QStringLiteral("You have finished the reminder set up. Click \"Finish\" to complete the process."),
          kBlack, 20, 28, QSize(313, 41));
    label(page,
          QStringLiteral(
              "You can later edit this reminder by clicking on the \"View reminders\" button of the main "
              "toolbar."),
          kBlack, 20, 68, QSize(317, 29));
    picture(page, QRect(44, 104, 284, 40), editinggui::SampleKind::Window, 0xFFFAFA, 0x808080,
            QStringLiteral("Finish"));
}
