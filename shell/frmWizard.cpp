// The setup wizard's window: its fixed parts, the six pages and their pictures.
#include "shell/frmWizard.h"

#include "editing/gui/EditingControls.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "shell/MessageWinRoutines.h"
#include "shell/clsRegistryAccess.h"
#include "widgets/DesignFont.h"
#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <functional>
#include <optional>

namespace {

using platform::colorFromRef;

// Builds the wizard's window and shows it, with one instance at a time kept in the holder behind
// shared(). For a new window the constructor sets font and size, createControls adds the steps
// list and buttons, and createPages stacks six hidden pages on one rectangle. showWizard then
// centres it and runs Form_Load, which relies on those controls and pages being there already.
// Clicks on buttons, options and three of the labels lead to the handlers of the class, while
// paintEvent draws the boxes behind the child widgets.
constexpr quint32 kBackColor = 0xF0F0F0;
constexpr quint32 kHeadingColor = 0x800000;
constexpr quint32 kNoteColor = 0x404040;
// These three rectangles share the left edge 4. The header ends at row 28, where the steps panel
// begins, so their borders share that row. The panel and the frame both end at row 320 (28 + 293
// and 4 + 317 are each 321, the first row outside).
constexpr QRect kFrame(4, 4, 489, 317);       // Shape3
constexpr QRect kHeader(4, 4, 489, 25);       // Shape1
constexpr QRect kStepsPanel(4, 28, 109, 293); // Shape2
// The pages start at the first column right of the steps panel (4 + 109) and, with kPageTop, at
// the first row below the header (4 + 25). Moving either box means changing these too.
constexpr int kPageLeft = 113;
constexpr int kPageTop = 29;

// Indexed by page number, so the order must match the order in which createPages fills the pages.
// Each title travels to Form_Load as a property of its page.
const char* const kStepTitles[frmWizard::PageCount] = {"Welcome",  "Date format", "Position",
                                                       "AutoHide", "Start up",    "Save new settings"};

// With width 0 the label is one unwrapped line as wide as its text. A positive width is fixed and
// the text wraps inside it, so only the height follows the text. The parent owns the label.
QLabel* makeLabel(QWidget* parent, const QString& text, const QPoint& at, int width = 0,
                  quint32 color = 0x000000)
{
    auto* l = new QLabel(parent);
    // Set before the text, so that characters that look like markup are shown as they are.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colorFromRef(color));
    l->setPalette(pal);
    if (width > 0) {
        l->setWordWrap(true);
        l->setFixedWidth(width);
    }
    // Sizing comes after the wrap and width settings, since the height of a wrapped text depends
    // on them.
    l->adjustSize();
    l->move(at);
    return l;
}

// Works on a label that already has its size from makeLabel, so the size is taken again once the
// font has changed.
void underline(QLabel* l)
{
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->adjustSize();
}

// A small toolbar: the strip the user drags around.
QPixmap toolbarPicture()
{
    return widgets::drawnPicture(111, 9, [](QPainter& p) {
        p.fillRect(0, 0, 111, 9, colorFromRef(0xE0E0E0));
        p.setPen(colorFromRef(0x808080));
        // A one-pixel outline covers one pixel more than the size given to drawRect, so 110 by 8
        // reaches the last column and row of the 111 by 9 picture.
        p.drawRect(0, 0, 110, 8);
        p.fillRect(66, 2, 38, 5, colorFromRef(0xC0FFFF));
        // Draws six buttons, at x = 8, 17, 26, 35, 44 and 53. The last one ends at column 58,
        // clear of the field that starts at 66.
        for (int x = 8; x < 60; x += 9)
            p.fillRect(x, 2, 6, 5, colorFromRef(0xB0B0B0));
    });
}

// A notification area with the program's icon.
QPixmap trayPicture()
{
    return widgets::drawnPicture(154, 31, [](QPainter& p) {
        p.fillRect(0, 0, 154, 31, colorFromRef(0xD8E9EC));
        p.setPen(colorFromRef(0x808080));
        p.drawRect(0, 0, 153, 30);
        p.fillRect(100, 6, 48, 19, colorFromRef(0xF0F0F0));
        p.fillRect(106, 10, 11, 11, colorFromRef(0x00C0FF));
        p.setPen(colorFromRef(0x404040));
        p.setFont(widgets::designFont(QStringLiteral("Arial"), 6));
        // The clock text has the 29 columns between the icon and the right edge of the light area
        // (119 + 29 = 100 + 48).
        p.drawText(QRect(119, 6, 29, 19), Qt::AlignCenter, QStringLiteral("9:00"));
    });
}

// The steps panel's picture: a sheet with a tick.
QPixmap stepsPicture()
{
    return widgets::drawnPicture(86, 77, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colorFromRef(0xFFFFFF));
        p.setPen(colorFromRef(0xAF927C));
        p.drawRect(18, 6, 50, 64);
        // Five text lines, at y = 18, 27, 36, 45 and 54, all inside the sheet.
        for (int y = 18; y < 60; y += 9)
            p.drawLine(26, y, 60, y);
        p.setPen(QPen(colorFromRef(0x00A000), 4));
        // The two strokes meet at (50, 60) and so form one tick, whose long arm runs past the
        // sheet's right edge.
        p.drawLine(40, 48, 50, 60);
        p.drawLine(50, 60, 74, 30);
    });
}

} // namespace

// The holder is made on the first call. showWizard, instance, Unload and closeEvent all go through
// it, so they agree on which window is the current one.
SharedWindow<frmWizard>& frmWizard::shared()
{
    static SharedWindow<frmWizard> window;
    return window;
}

frmWizard* frmWizard::showWizard()
{
    bool made = false;
    frmWizard* w = shared().get([] { return new frmWizard(MessageWinRoutines::toolbar()); }, &made);
    // Only a new window is centred and loaded. Running Form_Load on an open one would send the
    // user back to the first page and record the toolbar's present place as the one to restore.
    if (made) {
        widgets::centreOnScreen(w, QSize(ClientWidth, ClientHeight));
        w->Form_Load();
    }
    widgets::showOnTop(w);
    return w;
}

frmWizard* frmWizard::instance()
{
    return shared().loaded();
}

void frmWizard::Unload()
{
    shared().destroyNow();
}

// The font is set before any child exists, because the labels inherit it and makeLabel measures
// their text with it. The toolbar is held by a guarded pointer that turns null if the toolbar is
// destroyed first, so each handler has to test it.
frmWizard::frmWizard(MainForm* toolbar)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_toolbar(toolbar)
{
    setWindowTitle(QLatin1String(Caption));
    setFont(widgets::designFont());
    platform::fillBackground(this, colorFromRef(kBackColor));
    setFixedSize(ClientWidth, ClientHeight);
    createControls();
    createPages();
}

// Defined here and not in the header, because destroying m_registry needs the full
// clsRegistryAccess type, which the header only declares.
frmWizard::~frmWizard() = default;

// Made on the first call and kept as long as the window. Only SaveWizardSettings asks for it, so a
// wizard closed without finishing never makes one.
clsRegistryAccess& frmWizard::registry()
{
    if (!m_registry)
        m_registry = std::make_unique<clsRegistryAccess>();
    return *m_registry;
}

void frmWizard::createControls()
{
    makeLabel(this, QStringLiteral("The wizard will help you setup Tolvane"), QPoint(12, 10));
    QLabel* steps = makeLabel(this, QStringLiteral("Steps:"), QPoint(12, 36), 0, kHeadingColor);
    underline(steps);
    auto* image3 = new QLabel(this);
    image3->setGeometry(16, 240, 86, 77);
    image3->setPixmap(stepsPicture());

    for (int i = 0; i < PageCount; ++i) {
        QLabel* l = makeLabel(this, QString(), QPoint(20, 56 + 18 * i));
        // The rows are 18 pixels apart but each label is 29 high, which leaves room for a wrapped
        // second line. Neighbours therefore overlap by 11 pixels. The text stays empty until
        // Form_Load writes it.
        l->setGeometry(20, 56 + 18 * i, 89, 29);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true);
        Label3[size_t(i)] = l;
    }

    PreviousButton = new wbButton(this);
    PreviousButton->setGeometry(348, 328, 70, 25);
    PreviousButton->setCaption(QStringLiteral("< Previous"));
    PreviousButton->applyDialogLook();
    // The wizard opens on the first page, which has nothing before it. wbButton3_Click shows the
    // button from the second page on.
    PreviousButton->hide();
    connect(PreviousButton, &wbButton::Click, this, [this] { wbButton3_Click(0); });
    NextButton = new wbButton(this);
    NextButton->setGeometry(424, 328, 62, 25);
    NextButton->setCaption(QStringLiteral("Next >"));
    NextButton->applyDialogLook();
    connect(NextButton, &wbButton::Click, this, [this] { wbButton3_Click(1); });
}

void frmWizard::createPages()
{
    // 4 + 489 - 113 - 1 gives a width of 379, and the height comes to 291 in the same way. The 1
    // taken off keeps the frame's right and bottom border visible beside the page.
    const int pageWidth = kFrame.left() + kFrame.width() - kPageLeft - 1;
    const int pageHeight = kFrame.top() + kFrame.height() - kPageTop - 1;
    // Leaves 16 pixels on the left, where the texts start, and 8 on the right: 379 - 24 = 355.
    const int textWidth = pageWidth - 16 - 8;
    for (int i = 0; i < PageCount; ++i) {
        auto* page = new QWidget(this);
        page->setGeometry(kPageLeft, kPageTop, pageWidth, pageHeight);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, colorFromRef(0xFFFFFF));
        page->setPalette(pal);
        // Pages must be opaque: moving on raises the new page without hiding the earlier one,
        // which would otherwise show through.
        page->setAutoFillBackground(true);
        page->setProperty("stepTitle", QString::fromLatin1(kStepTitles[i]));
        page->hide();
        PagesPicBox[size_t(i)] = page;
    }

    QWidget* p = PagesPicBox[0];
    makeLabel(p, QStringLiteral("Welcome to the setup wizard !"), QPoint(16, 20));
    makeLabel(p, QStringLiteral("The wizard will help you setup Tolvane. Click \"Next\" to continue."),
              QPoint(16, 44), textWidth);

    p = PagesPicBox[1];
    makeLabel(p, QStringLiteral("Please insert the date format used to display dates:"), QPoint(16, 8),
              textWidth);
    Text1 = new QLineEdit(p);
    Text1->setGeometry(20, 32, 149, 21);
    Text1->setAlignment(Qt::AlignCenter);
    // A typing limit only: a longer format already set is shown and stored whole.
    new editinggui::TypingRule(Text1, 30);
    const char* legend[] = {"dd = Day", "mm = Month", "yy = Year (short)", "yyyy = Year (Large)"};
    for (int i = 0; i < 4; ++i)
        makeLabel(p, QLatin1String(legend[i]), QPoint(28, 64 + 16 * i));

    p = PagesPicBox[2];
    underline(makeLabel(p, QStringLiteral("Select the toolbar location:"), QPoint(16, 20)));
    auto* group1 = new QButtonGroup(p);
    const char* places[] = {"Top-left", "Top-center", "Top-right", "Manual:"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QLatin1String(places[i]), p);
        r->setGeometry(28, 40 + 20 * i, 90, 17);
        // The button's id, its place in Option1 and the number passed to Option1_Click are the
        // same index, so the order of the captions decides which place each one stands for.
        group1->addButton(r, i);
        Option1[size_t(i)] = r;
        // clicked is sent for the user's clicks but not for setChecked, so choosing "Manual:" as
        // the default below does not move the toolbar.
        connect(r, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[3]->setChecked(true);
    makeLabel(p,
              QStringLiteral("You can move the toolbar by holding down the left mouse button over it, and "
                             "moving the cursor."),
              QPoint(96, 101), pageWidth - 96 - 8, kNoteColor);
    auto* picture1 = new QLabel(p);
    picture1->setGeometry(176, 40, 185, 53);
    picture1->setAutoFillBackground(true);
    QPalette pal = picture1->palette();
    pal.setColor(QPalette::Window, colorFromRef(0x726963));
    picture1->setPalette(pal);
    // A child of picture1, so its position counts from that picture's corner and the small toolbar
    // appears near the top left of the pretended screen.
    auto* image1 = new QLabel(picture1);
    image1->setGeometry(8, 8, 111, 9);
    image1->setPixmap(toolbarPicture());

    p = PagesPicBox[3];
    underline(makeLabel(p, QStringLiteral("Autohide:"), QPoint(16, 20)));
    makeLabel(p, QStringLiteral("\"Autohide\" will automatically hide the toolbar when is not used."),
              QPoint(32, 40), pageWidth - 32 - 8);
    Check1 = new QCheckBox(QStringLiteral("Enable AutoHide"), p);
    Check1->setGeometry(32, 64, 150, 17);
    Check1->setChecked(true);
    underline(makeLabel(p, QStringLiteral("Hide mode:"), QPoint(16, 96)));
    auto* group2 = new QButtonGroup(p);
    Option2[0] = new QRadioButton(QStringLiteral("System tray:"), p);
    Option2[0]->setGeometry(32, 120, 87, 17);
    Option2[1] = new QRadioButton(QStringLiteral("Shrink:"), p);
    Option2[1]->setGeometry(32, 192, 62, 17);
    for (int i = 0; i < 2; ++i) {
        group2->addButton(Option2[size_t(i)], i);
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    // As with Option1, this sends no clicked signal, so Option2_Click does not run while the page
    // is being built.
    Option2[0]->setChecked(true);
    Label11 = makeLabel(p, QStringLiteral("When the toolbar hides, a tray icon will appear."),
                        QPoint(120, 120), pageWidth - 120 - 8, kHeadingColor);
    Label20 = makeLabel(p, QStringLiteral("Click the tray icon to show the toolbar."), QPoint(120, 136),
                        pageWidth - 120 - 8, kHeadingColor);
    auto* image2 = new QLabel(p);
    image2->setGeometry(52, 152, 154, 31);
    image2->setPixmap(trayPicture());
    Label12 =
        makeLabel(p,
                  QStringLiteral("The toolbar will shrink on the same location, clicking on it will set it "
                                 "back to its normal size."),
                  QPoint(96, 192), pageWidth - 96 - 8, kHeadingColor);
    // A QLabel has no click signal of its own. The filter lets the explanations act like the
    // option they belong to.
    for (QLabel* l : {Label11, Label12, Label20})
        l->installEventFilter(this);
    TestHideButton = new wbButton(p);
    TestHideButton->setGeometry(280, 236, 62, 21);
    TestHideButton->setCaption(QStringLiteral("Test"));
    TestHideButton->applyDialogLook();
    connect(TestHideButton, &wbButton::Click, this, &frmWizard::TestHideButton_Click);

    p = PagesPicBox[4];
    makeLabel(p,
              QStringLiteral(
                  "It is recommended to load Tolvane when your desktop session starts to make sure you get "
                  "the reminders on time."),
              QPoint(16, 20), textWidth);
    Check2 = new QCheckBox(QStringLiteral("Load Tolvane on startup"), p);
    Check2->setGeometry(40, 64, 180, 17);
    Check2->setChecked(true);

    p = PagesPicBox[5];
    makeLabel(
        p,
        QStringLiteral("You have completed the wizard, click the finish button to close this window and "
                       "save the new settings."),
        QPoint(16, 20), textWidth);
}

// Reacts to the release of the left button only. The event is then passed to the base class and
// not swallowed, so the label still gets it.
bool frmWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label11)
            Label11_Click();
        else if (watched == Label12)
            Label12_Click();
        else if (watched == Label20)
            Label20_Click();
    }
    return QWidget::eventFilter(watched, event);
}

void frmWizard::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    auto box = [&p](const QRect& r, std::optional<quint32> fill, quint32 border) {
        if (fill)
            p.setBrush(colorFromRef(*fill));
        else
            p.setBrush(Qt::NoBrush);
        p.setPen(colorFromRef(border));
        // drawRect paints one pixel beyond the given size, so the rectangle is shrunk by one to
        // keep the border inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    box(kHeader, 0xDFD2D0, 0x404040);
    box(kStepsPanel, 0xFFFAFA, 0x808080);
    // Drawn after the two filled boxes and without a fill: its border stays whole along the shared
    // edges, and the boxes are not painted over.
    box(kFrame, std::nullopt, 0x808080);
    p.setPen(colorFromRef(0xE0E0E0));
    // Row 321 is the first one below the frame, whose last row is 320.
    p.drawLine(8, 321, 492, 321); // Line1
}
