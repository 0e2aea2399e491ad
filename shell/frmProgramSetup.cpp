/*
 * Builds the setup dialog at fixed pixel places and carries its choices between the controls, the
 * Settings globals, TimeRoutines::DateFormat and the start-up entry. Show gets the one shared
 * window and, only when it was just made, runs Form_Load to fill the controls. From then on the
 * edits live in the controls alone. "Ok" goes through SaveSettings, which validates both text
 * entries before it changes a global, while "Cancel" closes without calling it. The frames, bands
 * and panels are not widgets: paintEvent draws them from the same rectangle table that places the
 * two entries, so both have to move together.
 */
#include "shell/frmProgramSetup.h"
#include "shell/Module1_Help.h"

#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "widgets/ContainerMouse.h"
#include "widgets/DesignFont.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/LeadingNumber.h"
#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVariantList>

#include <cmath>

namespace {

SharedWindow<frmProgramSetup> g_window;

constexpr quint32 kBackColor = 0xF0F0F0;
constexpr quint32 kPanelColor = 0xFFFFFF;
constexpr quint32 kBorderColor = 0x808080;
constexpr quint32 kShadowColor = 0xE0E0E0;
constexpr quint32 kBandColor = 0xFFFAFA;
constexpr quint32 kBandBorderColor = 0xC0C0C0;
constexpr quint32 kTextColor = 0x404040;
constexpr quint32 kHeadingColor = 0x800000;
constexpr quint32 kEntryBack = 0xFFFAFA;

// Places in pixels: left, top, width, height.
constexpr QRect kPanel(4, 4, 309, 305);                         // Shape2
// Each entry lies one pixel inside its painted frame. Here the frame covers x 124 to 202 and the
// entry x 125 to 200; the spare column 201 shows the frame's fill, which has the entry's own
// colour.
constexpr QRect kDateFrame(124, 40, 79, 17);                    // Shape26(1)
constexpr QRect kDateEntry(125, 41, 76, 15);                    // Text1
constexpr QRect kWaitFrame(220, 164, 51, 17);                   // Shape26(0)
constexpr QRect kWaitEntry(221, 165, 48, 15);                   // Text2
constexpr std::array<QRect, 3> kBands{QRect(8, 64, 195, 21),    // Shape24(0) "Effects:"
                                      QRect(8, 136, 195, 21),   // Shape24(1) "Autohide:"
                                      QRect(32, 200, 109, 17)}; // Shape24(2) "Hide Mode:"
constexpr QRect kHideModePanel(32, 216, 261, 81);               // Shape1
// Columns a little wider than the design's 52 and 156, so the longest captions fit in the fonts we ship.
constexpr std::array<int, 2> kOptionColumns{40, 152};
// The first column ends at 40 + 110 = 150, short of the second at 152, and the second ends at 290,
// inside the right border of kHideModePanel at x 292. Wider captions have to keep within both
// limits.
constexpr std::array<int, 2> kOptionWidths{110, 138};
constexpr std::array<int, 3> kOptionRows{228, 252, 276};
constexpr int kOptionHeight = 17;

struct BoxPlace
{
    const char* caption;
    int left, top;
};
// The order must follow enum Box, because the boxes are added in this order and later fetched by
// the enum's values.
constexpr std::array<BoxPlace, 4> kBoxes{
    BoxPlace{"Use shadows", 34, 92}, BoxPlace{"Use Transparency", 34, 112},
    BoxPlace{"Enable AutoHide", 34, 164}, BoxPlace{"Run at start up", 30, 16}};

struct OptionPlace
{
    const char* caption;
    int column, row;
};
// The position in this table fixes the stored hide mode, which is the index minus 1: "Minimize:
// Left" at index 2 is saved as 1. Reordering the rows would change the meaning of settings already
// saved; column and row only affect the place on screen.
constexpr std::array<OptionPlace, 6> kOptions{OptionPlace{"Auto", 0, 0},
                                              OptionPlace{"Minimize: Top", 1, 0},
                                              OptionPlace{"Minimize: Left", 0, 1},
                                              OptionPlace{"Minimize: Right", 1, 1},
                                              OptionPlace{"Minimize: Bottom", 0, 2},
                                              OptionPlace{"Hide: System tray Icon", 1, 2}};

// The label is sized once, for the font it inherits from the parent at that moment. A caller that
// changes the font or the wrapping afterwards has to size it again.
QLabel* makeLabel(QWidget* parent, const QString& text, quint32 color, const QPoint& at)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(color));
    l->setPalette(pal);
    l->adjustSize();
    l->move(at);
    return l;
}

QLineEdit* makeEntry(QWidget* parent, const QRect& place)
{
    auto* e = new QLineEdit(parent);
    e->setGeometry(place);
    // The border comes from paintEvent, so the entry's own frame is turned off.
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    e->setTextMargins(0, 0, 0, 0);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, platform::colorFromRef(kEntryBack));
    e->setPalette(pal);
    return e;
}

// A text up to its first NUL (the default date format may be padded with them).
QString beforeNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

QString frmProgramSetup::waitTimeMessage()
{
    return QStringLiteral("Wait time must be greater than 1 second");
}

QString frmProgramSetup::dateFormatMessage()
{
    return QStringLiteral(
        "Invalid Date Format.\r\n\r\nThe date Format must contain the following fields:\r\n\r\n"
        "dd\r\nmm\r\nyy or yyyy\r\n\r\nExample: mm/dd/yyyy");
}

// Examples: "1.2" passes the first test but rounds to 1 and is refused, "1.5" gives 2, and "2.5"
// also gives 2. NaN needs its own test because each comparison with it is false, so it would slip
// past both limits.
std::optional<qint32> frmProgramSetup::parseWaitSeconds(const QString& text)
{
    const double value = widgets::leadingNumber(QStringView(text).trimmed());
    // Rounding can only reach 2 from 1.5 up; anything lower (or not a number) is refused here.
    if (std::isnan(value) || value < double(MinimumWaitSeconds) - 1.0)
        return std::nullopt;
    // Capped before rounding, so that a huge number such as 3000000000 never reaches the
    // conversion to 32 bits.
    if (value >= double(MaximumWaitSeconds))
        return MaximumWaitSeconds;
    const qint32 n = platform::roundHalfEven(value);
    if (n < MinimumWaitSeconds)
        return std::nullopt;
    return n;
}

frmProgramSetup* frmProgramSetup::Show()
{
    bool made = false;
    frmProgramSetup* window = g_window.get([] { return new frmProgramSetup(); }, &made);
    // Only a new window is loaded and centred. One that is already open keeps its position and
    // what the user has typed but not yet confirmed.
    if (made) {
        window->Form_Load();
        widgets::centreOnScreen(window, QSize(ClientWidth, ClientHeight));
    }
    widgets::showOnTop(window);
    return window;
}

frmProgramSetup* frmProgramSetup::instance()
{
    return g_window.loaded();
}

void frmProgramSetup::Unload()
{
    g_window.destroyNow();
}

frmProgramSetup::frmProgramSetup()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // Closing destroys the dialog and its child controls, so unsaved entries are gone and the next
    // Show starts again from the settings.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QLatin1String(Caption));
    // Set before the labels are made, since makeLabel measures their text in the inherited font.
    setFont(widgets::designFont());
    platform::fillBackground(this, platform::colorFromRef(kBackColor));
    setFixedSize(ClientWidth, ClientHeight);

    p2Chk = new DrawnCheckGroup(this);
    for (const BoxPlace& b : kBoxes)
        p2Chk->add(new DrawnCheckBox(this, b.left, b.top, QLatin1String(b.caption)));
    new ContainerMouse(this, p2Chk);

    Label3 = makeLabel(this, QStringLiteral("Date Format:"), kTextColor, QPoint(48, 41));
    Text1 = makeEntry(this, kDateEntry);

    QFont heading = widgets::designFont();
    heading.setUnderline(true);
    Label29[0] = makeLabel(this, QStringLiteral("Effects:"), kHeadingColor, QPoint(12, 67));
    Label29[0]->setFont(heading);
    Label29[0]->adjustSize();
    Label29[1] = makeLabel(this, QStringLiteral("Autohide:"), kHeadingColor, QPoint(12, 139));
    Label29[1]->setFont(heading);
    Label29[1]->adjustSize();

    // The wrapped text gets a fixed box that ends at x 217, just before the wait frame at 220. The
    // geometry is set last because makeLabel has already sized the label for a single line.
    Label1 = makeLabel(this, QStringLiteral("Wait time: (Seconds)"), kTextColor, QPoint(164, 164));
    Label1->setWordWrap(true);
    Label1->setGeometry(164, 164, 53, 29);
    Text2 = makeEntry(this, kWaitEntry);

    Label2 = makeLabel(this, QStringLiteral("Hide Mode:"), kHeadingColor, QPoint(36, 201));

    Option1Group = new QButtonGroup(this);
    Option1Group->setExclusive(true);
    for (int i = 0; i < int(kOptions.size()); ++i) {
        const OptionPlace& o = kOptions[size_t(i)];
        auto* r = new QRadioButton(QLatin1String(o.caption), this);
        r->setGeometry(kOptionColumns[size_t(o.column)], kOptionRows[size_t(o.row)],
                       kOptionWidths[size_t(o.column)], kOptionHeight);
        Option1Group->addButton(r, i);
        Option1[size_t(i)] = r;
    }
    // The choice that remains when LoadSettings finds a hide mode outside its range.
    Option1[0]->setChecked(true);

    wbButton3 = new wbButton(this);
    wbButton3->setGeometry(180, 316, 62, 21);
    wbButton3->setCaption(QStringLiteral("Ok"));
    wbButton3->applyDialogLook();
    connect(wbButton3, &wbButton::Click, this, &frmProgramSetup::wbButton3_Click);

    wbButton4 = new wbButton(this);
    wbButton4->setGeometry(248, 316, 62, 21);
    wbButton4->setCaption(QStringLiteral("Cancel"));
    wbButton4->applyDialogLook();
    connect(wbButton4, &wbButton::Click, this, &frmProgramSetup::wbButton4_Click);
}

// Defined here, where clsRegistryAccess is a complete type; the unique_ptr member could not be
// destroyed from the header, which only declares it.
frmProgramSetup::~frmProgramSetup() = default;

// Made on first use and then kept for the life of the dialog, so reading and writing the start-up
// entry share one object.
clsRegistryAccess& frmProgramSetup::registry()
{
    if (!m_registry)
        m_registry = std::make_unique<clsRegistryAccess>();
    return *m_registry;
}

void frmProgramSetup::Form_Load()
{
    p2Chk->reset();
    // LoadSettings and SaveSettings test the same flag. While it is false, the two effect settings
    // are neither shown nor overwritten, and "Ok" leaves their globals as they were.
    if (!Settings::IsWindowsXP) {
        p2Chk->box(UseShadows)->disable();
        p2Chk->box(UseTransparency)->disable();
    }
    LoadSettings();
    Module1::Update_HelpTopic(QStringLiteral("tl_program_setup.html"));
}

void frmProgramSetup::LoadSettings()
{
    if (Settings::IsWindowsXP) {
        p2Chk->box(UseShadows)->setTicked(Settings::Global_UseShadows);
        p2Chk->box(UseTransparency)->setTicked(Settings::Global_UseTransparency);
    }
    p2Chk->box(EnableAutoHide)->setTicked(Settings::Global_Autohide_Enabled);
    // Shortest decimal text with "." (the decimal point the entry is read with).
    Text2->setText(QString::number(double(Settings::Global_Autohide_WaitTime) / 1000.0, 'g', 15));
    // Modes -1 to 4 map to buttons 0 to 5. The range test keeps a bad stored value from indexing
    // outside Option1.
    const qint32 mode = Settings::Global_Autohide_SelectedHideMode;
    if (mode >= -1 && mode <= 4)
        Option1[size_t(mode + 1)]->setChecked(true);
    Text1->setText(beforeNul(TimeRoutines::DateFormat));
    CheckRunAtStartup();
}

// Only the value's name counts; the command stored under it is not compared. A count of zero or
// less leaves the box as it is.
void frmProgramSetup::CheckRunAtStartup()
{
    QStringList names;
    QVariantList values;
    if (registry().EnumValues(QLatin1String(Settings::kStartupKey), names, values, 1) <= 0)
        return;
    for (const QString& name : names)
        if (name == QLatin1String(Settings::kStartupValueName))
            p2Chk->box(RunAtStartUp)->setTicked(true);
}

// The wait time is checked first, so when both entries are bad only its message appears. Both
// checks must stay ahead of the first assignment, or a refused date format would leave the
// settings half changed.
bool frmProgramSetup::SaveSettings()
{
    platform::Dialogs& dialogs = *platform::services().dialogs;
    const std::optional<qint32> seconds = parseWaitSeconds(Text2->text());
    if (!seconds) {
        dialogs.msgBox(waitTimeMessage(), platform::vbExclamation);
        return false;
    }
    const QString format = Text1->text();
    if (!TimeRoutines::IsReadableDateFormat(format)) {
        dialogs.msgBox(dateFormatMessage(), platform::vbExclamation);
        return false;
    }

    // Stored in milliseconds. The cap in parseWaitSeconds keeps the product at 2147483000 or less,
    // below the 32-bit limit of 2147483647.
    Settings::Global_Autohide_WaitTime = *seconds * 1000;
    TimeRoutines::DateFormat = format;
    if (Settings::IsWindowsXP) {
        Settings::Global_UseShadows = p2Chk->box(UseShadows)->ticked();
        Settings::Global_UseTransparency = p2Chk->box(UseTransparency)->ticked();
    }
    Settings::Global_Autohide_Enabled = p2Chk->box(EnableAutoHide)->ticked();
    // Falls back to -1, the mode of "Auto", should no button be checked.
    Settings::Global_Autohide_SelectedHideMode = -1;
    for (int i = 0; i < int(Option1.size()); ++i)
        if (Option1[size_t(i)]->isChecked()) {
            Settings::Global_Autohide_SelectedHideMode = i - 1;
            break;
        }

    const QString key = QLatin1String(Settings::kStartupKey);
    const QString name = QLatin1String(Settings::kStartupValueName);
    if (p2Chk->box(RunAtStartUp)->ticked())
        registry().WriteString(key, name, Settings::startupCommand());
    else
        registry().KillValue(key, name);
    // Comes after the assignments above, so that the new values are the ones saved.
    Settings::saveChosenSettings();
    return true;
}

void frmProgramSetup::wbButton3_Click()
{
    if (SaveSettings())
        close();
}

void frmProgramSetup::wbButton4_Click()
{
    close();
}

// Runs before the child controls paint, so they appear on top of these shapes. Among the shapes
// the order counts too: the large white panel must come first, or it would cover the bands and
// frames.
void frmProgramSetup::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    auto box = [&p](const QRect& r, quint32 fill, quint32 border) {
        p.setBrush(platform::colorFromRef(fill));
        p.setPen(platform::colorFromRef(border));
        // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and height;
        // the adjustment keeps the outline inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    box(kPanel, kPanelColor, kBorderColor);
    // Line1 and Line2: a shadow along the panel's bottom and right edges.
    p.setPen(platform::colorFromRef(kShadowColor));
    p.drawLine(kPanel.left() + 1, kPanel.bottom() + 1, kPanel.right() + 1, kPanel.bottom() + 1);
    p.drawLine(kPanel.right() + 1, kPanel.top() + 1, kPanel.right() + 1, kPanel.bottom() + 1);
    for (const QRect& band : kBands)
        box(band, kBandColor, kBandBorderColor);
    // Its top edge shares pixel row 216 with the bottom edge of the "Hide Mode:" band. Drawn after
    // the band, the panel's darker border wins there.
    box(kHideModePanel, kBackColor, kBorderColor);
    box(kDateFrame, kEntryBack, kBorderColor);
    box(kWaitFrame, kEntryBack, kBorderColor);
}
