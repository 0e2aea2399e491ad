// The frame of the reminder editor: layout, load, close, tabs, the filter, the small-screen
// adjustment, the timers, the red error frames and the help tooltips.

#include "editing/gui/frmReminderEdit.h"

#include "editing/CategoryFilter.h"
#include "editing/EditorHost.h"
#include "editing/EditorLayout.h"
#include "editing/ReminderCardList.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/ReminderIconArt.h"
#include "engine/RemindersModule.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/CoolTab.h"
#include "widgets/DesignFont.h"
#include "widgets/HelpTooltip.h"
#include "widgets/SharedWindow.h"
#include "widgets/WheelArrows.h"
#include "widgets/WindowHelpers.h"
#include "widgets/frmCalendar.h"
#include "widgets/frmClock.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The single editor is kept here. Show fills the holder, and closeEvent and Unload empty it.
SharedWindow<frmReminderEdit>& shared()
{
    static SharedWindow<frmReminderEdit> window;
    return window;
}

// Returns a changed copy and does not touch the widget: the caller has to apply it with
// setPalette, and a Window colour shows on a plain child only with autoFillBackground on.
QPalette paletteWith(QWidget* w, QPalette::ColorRole role, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(role, platform::colorFromRef(ref));
    return pal;
}

// The look of the frame's buttons.
wbButton* frameButton(QWidget* parent, const QString& caption, const QRect& rect,
                      ReminderIconArt::Button picture, int imageLeft, int imageTop)
{
    wbButton* b = EditorControls::flatButton(parent, caption, rect, 0x404040);
    b->setPicture(ReminderIconArt::buttonPicture(picture));
    // A negative left position asks for a centred picture, as the Help button without a caption
    // uses; imageTop is then ignored.
    if (imageLeft < 0) {
        b->setCenterImage(true);
    } else {
        b->setImageLEFT(imageLeft);
        b->setImageTOP(imageTop);
    }
    return b;
}

// The frame's place in window pixels. Its top, 25, is where the tab strip ends (4 + 21), and its
// right edge, 320 + 373 = 693, is also that of the Run button.
constexpr int kTabFrameLeft = 320;
constexpr int kTabFrameTop = 25;
constexpr int kTabFrameWidth = 373;
constexpr int kTabFrameHeight = 605;

} // namespace

// ---- The shared window --------------------------------------------------------------------------

frmReminderEdit* frmReminderEdit::Show(EditorHost* host)
{
    bool made = false;
    // The host is used only when a window is made; an editor already open keeps its first host.
    frmReminderEdit* w = shared().get([host] { return new frmReminderEdit(host); }, &made);
    // Centred on the screen when it opens.
    if (made)
        widgets::centreOnScreen(w, w->size());
    widgets::showOnTop(w);
    return w;
}

frmReminderEdit* frmReminderEdit::instance()
{
    return shared().loaded();
}

void frmReminderEdit::Unload()
{
    shared().destroyNow();
}

// The timers are all created stopped. The host may be null: Form_Load and closeEvent test it
// before use.
frmReminderEdit::frmReminderEdit(EditorHost* host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      HideErrorShapeTimer(10000, false, this), HideErrLabelTimer(8000, false, this),
      TableWatchTimer(250, false, this), hrDelTimer(100, false, this), frmClockFocusTimer(200, false, this),
      m_host(host)
{
    setWindowTitle(QLatin1String(kCaption));
    setFont(widgets::designFont());
    setAutoFillBackground(true);
    setPalette(paletteWith(this, QPalette::Window, 0xF3F3F3));
    // The handlers are set before Form_Load, which starts two of these timers.
    HideErrorShapeTimer.setHandler([this] { HideErrorShapes(); });
    TableWatchTimer.setHandler([this] { ShowTableChanges(); });
    // This timer stops itself after one tick. HideErrorShapeTimer instead keeps running and hides
    // the frames again at each tick.
    HideErrLabelTimer.setHandler([this] {
        if (ErrLabel)
            ErrLabel->hide();
        HideErrLabelTimer.setEnabled(false);
    });
    Form_Load();
}

frmReminderEdit::~frmReminderEdit()
{
    // The calendar is created on first use, so there may be none.
    if (m_calendar)
        m_calendar->Unload();
}

// ---- Layout -------------------------------------------------------------------------------------

void frmReminderEdit::buildFrame()
{
    using EditorControls::label;

    // Created before the label and the combo box that lie on it: a later sibling is stacked above
    // an earlier one.
    Shape31 = new ShapeWidget(this, QRect(0, 1, 313, 26));
    Shape31->setBorder(0xDCB7B1);
    Shape31->setFill(0xFFFFFF);
    Shape31->setFillSolid(true);
    Label11 = label(this, QStringLiteral("Show Category:"), 8, 7);

    Combo2 = new QComboBox(this);
    Combo2->setGeometry(88, 4, 221, 21);
    // activated comes only from a choice by the user, not from setCurrentIndex. Code that wants
    // the same effect calls Combo2_Click itself, as chooseFilterItem does.
    connect(Combo2, &QComboBox::activated, this, [this](int) { Combo2_Click(); });

    Picture9 = new QFrame(this);
    Picture9->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture9->setLineWidth(2);
    Picture9->setGeometry(0, 28, 315, 564);
    Picture9->setAutoFillBackground(true);
    Picture9->setPalette(paletteWith(Picture9, QPalette::Window, 0xFFFFFF));
    // The list surface and the scroll bar lie in the viewport's inner area.
    auto* inner = new QWidget(Picture9);
    // AdjustForSmallScreen finds the widget by this name to change its height, so the two strings
    // must stay equal.
    inner->setObjectName(QStringLiteral("Picture9Inner"));
    // The two-pixel frame on each side leaves 315 - 4 = 311 by 564 - 4 = 560.
    inner->setGeometry(2, 2, 311, 560);
    Picture1 = new MouseSurface(inner);
    Picture1->setGeometry(0, 0, 293, 560);
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(paletteWith(Picture1, QPalette::Window, 0xFFFFFF));
    VScroll2 = new QScrollBar(Qt::Vertical, inner);
    widgets::keepPlainColours(VScroll2);
    VScroll2->setGeometry(294, 0, 17, 560);
    VScroll2->setSingleStep(20);
    VScroll2->setPageStep(74);
    // There is nothing to scroll until the list holds more than fits, so the bar starts with an
    // empty range and disabled.
    VScroll2->setRange(0, 0);
    VScroll2->setEnabled(false);
    // Scrolling moves the whole card surface up inside the fixed inner widget, which clips it: a
    // value of 74 puts Picture1 at y -74. showRowsInView follows the move because the rows in view
    // depend on the new position.
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int v) {
        Picture1->move(0, -v);
        showRowsInView();
    });
    // The wheel over the cards is the scroll bar's (the cards' text boxes let it through).
    new WheelArrows(Picture9, VScroll2);
    connect(Picture1, &MouseSurface::mouseDown, this, &frmReminderEdit::Picture1_MouseDown);
    connect(Picture1, &MouseSurface::mouseUp, this, &frmReminderEdit::Picture1_MouseUp);
    connect(Picture1, &MouseSurface::clicked, this, &frmReminderEdit::Picture1_Click);

    // This hint and the link below are children of the list surface. They start hidden.
    Label12 = label(Picture1, QStringLiteral("No reminders in this category"), 8, 20);
    Label15 = new ClickLabel(Picture1, QStringLiteral("Click here to view all the reminders"));
    {
        QFont f = font();
        f.setUnderline(true);
        Label15->setFont(f);
        // With red in the lowest byte, 0xFF0000 is blue: together with the underline it gives the
        // label the look of a link.
        Label15->setPalette(paletteWith(Label15, QPalette::WindowText, 0xFF0000));
        // Measured after the underlined font is set, so that the label fits it.
        Label15->adjustSize();
        Label15->move(8, 36);
    }
    connect(Label15, &ClickLabel::clicked, this, &frmReminderEdit::Label15_Click);
    Label12->hide();
    Label15->hide();

    using ReminderIconArt::Button;
    // The blanks at the start of the captions leave room for the picture at the left of the
    // button.
    wbButton5 = frameButton(this, QStringLiteral("      New"), QRect(4, 598, 58, 29), Button::New, 3, 4);
    wbButton6 =
        frameButton(this, QStringLiteral("        Delete"), QRect(68, 598, 63, 29), Button::Delete, 3, 4);
    wbButton8 = frameButton(this, QStringLiteral("       Copy"), QRect(136, 598, 62, 29), Button::Copy, 4, 4);
    wbButton9 =
        frameButton(this, QStringLiteral("       Paste"), QRect(204, 598, 66, 29), Button::Paste, 4, 4);
    wbButton14 = frameButton(this, QString(), QRect(278, 598, 30, 29), Button::Help, -1, -1);
    wbButton14->setToolTipTextLabel(QStringLiteral("Help"));
    connect(wbButton5, &wbButton::Click, this, &frmReminderEdit::wbButton5_Click);
    connect(wbButton6, &wbButton::Click, this, &frmReminderEdit::wbButton6_Click);
    connect(wbButton8, &wbButton::Click, this, &frmReminderEdit::wbButton8_Click);
    connect(wbButton9, &wbButton::Click, this, &frmReminderEdit::wbButton9_Click);
    connect(wbButton14, &wbButton::Click, this, &frmReminderEdit::wbButton14_Click);

    CoolTab1 = new CoolTab(this);
    CoolTab1->setGeometry(320, 4, 324, 21);
    // The order of the tabs must match the pages array in CoolTab1_TabSelected, since the tab's
    // index picks the page.
    CoolTab1->setTabs(QStringLiteral("-1;Date Setup;-1;Hours Setup;-1;Message;-1;Sound;-1;Misc"));
    CoolTab1->setSelectedColor1(0xB0EAEA);
    CoolTab1->setSelectedColor2(0xF0FFFF);
    CoolTab1->setMouseOverHighlight(true);
    CoolTab1->setHighlightColor(0xFF0000);
    connect(CoolTab1, &CoolTab::TabSelected, this, &frmReminderEdit::CoolTab1_TabSelected);

    wbButton10 = frameButton(this, QStringLiteral("     Run"), QRect(644, 4, 49, 21), Button::Run, 3, 3);
    wbButton10->setbordercolor(0xFF8080);
    wbButton10->setToolTipTextLabel(QStringLiteral("Test the reminder"));
    connect(wbButton10, &wbButton::Click, this, &frmReminderEdit::wbButton10_Click);

    // The tab frame holds the pages. It lies in a clipping area that scrolls only when the
    // window is too short to show it whole.
    TabArea = new QWidget(this);
    TabArea->setGeometry(kTabFrameLeft, kTabFrameTop, kTabFrameWidth, kTabFrameHeight);
    TabScrollBar = new QScrollBar(Qt::Vertical, this);
    TabScrollBar->setRange(0, 0);
    TabScrollBar->setSingleStep(20);
    TabScrollBar->hide();
    // tabHolder carries the frame and the pages and is what really moves: TabArea stays in place
    // and clips it. It is also the context of the connection below, which therefore ends when it
    // is deleted.
    auto* tabHolder = new QWidget(TabArea);
    tabHolder->setGeometry(0, 0, kTabFrameWidth, kTabFrameHeight);
    connect(TabScrollBar, &QScrollBar::valueChanged, tabHolder,
            [tabHolder](int v) { tabHolder->move(0, -v); });
    // On a small screen the wheel over the pages, where no control takes it, is the bar's.
    new WheelArrows(TabArea, TabScrollBar);
    Shape4 = new ShapeWidget(tabHolder, QRect(0, 0, kTabFrameWidth, kTabFrameHeight));
    Shape4->setBorder(0x400000);
    Shape4->setFill(0xFFFFFF);
    Shape4->setFillSolid(true);
    // The pages and the hint take the mouse, the frame below them does not need to.
    Shape4->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Positions are written in window pixels and turned into frame pixels by subtraction: 336 -
    // 320 = 16 across and 68 - 25 = 43 down.
    Label5 = label(tabHolder,
                   QStringLiteral("Click on a reminder to select it. Use the \"New\" button to add "
                                  "a new reminder"),
                   336 - kTabFrameLeft, 68 - kTabFrameTop, 0x404040, 341, 37, true);
    const auto pageAt = [&](int w, int h) {
        QWidget* p = EditorControls::page(tabHolder, w, h);
        p->move(kPageLeft - kTabFrameLeft, kPageTop - kTabFrameTop);
        return p;
    };
    Picture2 = pageAt(361, 593);
    Picture3 = pageAt(365, 421);
    Picture6 = pageAt(357, 593);
    Picture7 = pageAt(361, 153);
    Picture10 = pageAt(361, 393);

    // Made before the pages, since tooltipMoved, which their help pictures report to, uses
    // Tooltips without a test.
    Tooltips = new HelpTooltip(this, 300);

    createDateSetupPage();
    createHoursSetupPage();
    createMessagePage();
    createSoundPage();
    createMiscPage();
}

// Fits the window to the height of the primary screen. The list height and the button row are set
// from the layout in any case; the page area is changed only when the layout says the screen is
// small.
void frmReminderEdit::AdjustForSmallScreen()
{
    const int screenHeight = platform::services().screens->primaryGeometry().height();
    const EditorLayout::Frame f = EditorLayout::forScreenHeight(screenHeight);
    m_small = f.small;
    Picture9->resize(Picture9->width(), f.viewportHeight);
    // The inner widget and the scroll bar get the same height, so the visible part of the list and
    // the bar beside it stay equal.
    if (QWidget* inner = Picture9->findChild<QWidget*>(QStringLiteral("Picture9Inner")))
        inner->resize(inner->width(), f.innerHeight);
    VScroll2->resize(VScroll2->width(), f.innerHeight);
    for (wbButton* b : {wbButton5, wbButton6, wbButton8, wbButton9, wbButton14})
        b->move(b->x(), f.buttonTop);
    int width = EditorLayout::kClientWidth;
    if (f.small) {
        // The tab frame keeps its size; the shorter window shows it in a scrolled area with its
        // scroll bar beside the frame, so every control of every page can still be reached.
        const int bar = TabScrollBar->sizeHint().width();
        TabArea->setGeometry(kTabFrameLeft, kTabFrameTop, kTabFrameWidth, f.tabAreaVisible);
        TabScrollBar->setGeometry(kTabFrameLeft + kTabFrameWidth, kTabFrameTop, bar, f.tabAreaVisible);
        // The range is the part that does not fit: with 505 of the 605 pixels visible it runs from
        // 0 to 100, and at 100 the last row of the frame is just in view.
        TabScrollBar->setRange(0, kTabFrameHeight - f.tabAreaVisible);
        TabScrollBar->setPageStep(f.tabAreaVisible);
        TabScrollBar->show();
        // The window only ever grows for the extra bar: with a bar 17 wide it needs at least 320 +
        // 373 + 17 + 4 = 714 pixels.
        width = std::max(width, kTabFrameLeft + kTabFrameWidth + bar + 4);
    }
    setFixedSize(width, f.clientHeight);
}

// ---- Load and close -----------------------------------------------------------------------------

void frmReminderEdit::Form_Load()
{
    // The controls must exist before AdjustForSmallScreen resizes them, and both must be done
    // before the category lists are filled and the cards are built.
    buildFrame();
    AdjustForSmallScreen();
    Label12->move(8, 20);
    Label15->move(8, 36);
    // Cleared before UpdateCategoryLists, so that the first build of the list starts without a
    // selected row.
    State.resetForLoad();
    PressedListBox = -1;
    if (m_host)
        m_host->Update_HelpTopic(QLatin1String(kHelpPage));
    // Fills both category boxes and chooses "-- (All)", which builds the card list.
    UpdateCategoryLists(false);
    Label15->setCursor(Qt::PointingHandCursor);
    HideErrorShapeTimer.setEnabled(true);
    // The counter is read after the list has been built and before the watch starts, so changes up
    // to this point count as already shown.
    m_seenTableChanges = RemindersModule::reminderTableChanges().value();
    TableWatchTimer.setEnabled(true);
}

void frmReminderEdit::closeEvent(QCloseEvent* event)
{
    const bool sessionEnding = m_host && m_host->SessionEnding();
    bool refused = false;
    // The selected reminder is saved first, and a result of -1 keeps the window open. While the
    // session is ending the save is skipped, so the editor cannot hold up the shutdown; with no
    // row selected there is nothing to save.
    if (!sessionEnding && State.SelectedRow != -1)
        refused = SaveReminder_FromForm(false) == -1;
    // Also when the close is refused: the clock picker goes and the test sound stops.
    UnloadClock();
    if (m_host)
        m_host->StopTestSound();
    if (refused) {
        // The calendar, the action dialog and the timers are left running, since the user goes on
        // editing.
        event->ignore();
        return;
    }
    // From here on the close is certain, so the helper windows go and the timers stop before the
    // editor is unloaded.
    UnloadCalendar();
    UnloadActionDialog();
    if (Tooltips)
        Tooltips->close();
    HideErrorShapeTimer.setEnabled(false);
    TableWatchTimer.setEnabled(false);
    QWidget::closeEvent(event);
    // Comes last because it gives up this window. The test leaves the holder alone when it no
    // longer refers to this editor.
    if (shared().loaded() == this)
        shared().unload();
}

// ---- Tabs and pages -----------------------------------------------------------------------------

void frmReminderEdit::CoolTab1_TabSelected(qint32 TabI)
{
    // The index is kept even when no reminder is selected; in that case the pages stay as they
    // are.
    State.CurrentTabIndex = TabI;
    if (State.SelectedRow == -1)
        return;
    // The calendar belongs to the Date Setup page and the action dialog to the Message page, so
    // each closes when another page is chosen. This comes before the range test and so happens for
    // an unknown index as well.
    if (TabI != TabDateSetup)
        UnloadCalendar();
    if (TabI != TabMessage)
        UnloadActionDialog();
    // In tab order: index 0 is Date Setup and 4 is Misc.
    const std::array<QWidget*, 5> pages{Picture2, Picture3, Picture6, Picture7, Picture10};
    if (TabI < 0 || TabI >= static_cast<qint32>(pages.size()))
        return;
    // Shows the chosen page and hides the other four in one pass.
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->setVisible(static_cast<qint32>(i) == TabI);
    // The page shares its parent with the hint label and the other pages, so it is raised above
    // them.
    pages[static_cast<size_t>(TabI)]->raise();
    if (Tooltips)
        Tooltips->close();
}

// CurrentTabIndex is not changed here, so the chosen tab is still known while no page is visible.
void frmReminderEdit::HideTabPages()
{
    for (QWidget* p : {Picture2, Picture3, Picture6, Picture7, Picture10})
        p->hide();
    if (Tooltips)
        Tooltips->close();
}

// ---- The filter ---------------------------------------------------------------------------------

QString frmReminderEdit::filterText() const
{
    return Combo2->currentText();
}

void frmReminderEdit::Combo2_Click()
{
    // Set while the filter is handled in code, so that a change then does not save or rebuild
    // anything.
    if (State.FilterComboLock)
        return;
    if (State.SelectedRow != -1) {
        // The edits must be stored before the list is rebuilt, because the selection is dropped
        // below. If the save is refused, the filter change is undone and the reminder stays open.
        if (SaveReminder_FromForm(false) == -1) {
            // The list keeps the old cards, so the filter goes back to the item they show.
            const QSignalBlocker block(Combo2);
            // MatchFixedString ignores case. If the old filter is no longer in the box, the choice
            // is left as it is.
            const int i = Combo2->findText(m_appliedFilter, Qt::MatchFixedString);
            if (i >= 0)
                Combo2->setCurrentIndex(i);
            return;
        }
        // The pages are hidden: the windows that served the reminder close with them.
        UnloadCalendar();
        UnloadClock();
        UnloadActionDialog();
    }
    // Row numbers of the old list mean nothing in the new one, so the selection is reset before
    // UpdateReminderView builds the cards.
    State.SelectedRow = -1;
    State.HighlightedRow = 0;
    HideTabPages();
    UpdateReminderView();
}

void frmReminderEdit::applyFilterItems(const QStringList& items)
{
    // Clearing and filling change the current index, and no signal should come from that.
    // Afterwards the first item is current, so a caller that wants another has to choose it.
    const QSignalBlocker block(Combo2);
    Combo2->clear();
    Combo2->addItems(items);
}

void frmReminderEdit::chooseFilterItem(int index, bool raiseClick)
{
    {
        // The block ends before Combo2_Click is called, so the handler runs with the box's signals
        // working again.
        const QSignalBlocker block(Combo2);
        Combo2->setCurrentIndex(index);
    }
    // A choice made here acts as the user's choice would, unless the filter is locked.
    if (raiseClick)
        Combo2_Click();
}

// ---- Error frames, timers, tooltips -------------------------------------------------------------

void frmReminderEdit::HideErrorShapes()
{
    // Entries stay null until makeErrorShape registers a frame for that number.
    for (ShapeWidget* s : ErrorShape)
        if (s)
            s->hide();
}

void frmReminderEdit::ShowErrorShape(qint32 n)
{
    // At most one frame is shown at a time: the earlier one goes before the new one appears.
    HideErrorShapes();
    // Frames up to 6 lie on Date Setup and the rest on Hours Setup, so 6 opens the first page and
    // 7 the second. The page has to be visible first, because a frame is a child of its page and
    // cannot be seen without it.
    CoolTab1_TabSelected(n <= 6 ? TabDateSetup : TabHoursSetup);
    if (n >= 0 && n < static_cast<qint32>(ErrorShape.size())) {
        if (ShapeWidget* s = ErrorShape[static_cast<size_t>(n)]) {
            s->show();
            s->raise();
            ensureTabAreaShows(s);
        }
    }
    // Switching off and on starts the period again, so the new frame is not hidden early by a tick
    // that was already due.
    HideErrorShapeTimer.setEnabled(false);
    HideErrorShapeTimer.setEnabled(true);
}

void frmReminderEdit::ensureTabAreaShows(QWidget* w)
{
    // On a normal screen the whole frame is visible and there is nothing to scroll.
    if (!m_small || !w)
        return;
    QWidget* holder = Shape4->parentWidget();
    // Measured within the moving holder, so the result does not depend on how far it is scrolled
    // now.
    const int top = w->mapTo(holder, QPoint(0, 0)).y();
    const int bottom = top + w->height();
    const int visible = TabArea->height();
    int v = TabScrollBar->value();
    // Scrolls no further than needed. With 400 pixels visible, a value of 0 and a control from 450
    // to 470, the value becomes 470 - 400 = 70. The top is tested afterwards, so for a control
    // taller than the area its top wins.
    if (bottom > v + visible)
        v = bottom - visible;
    if (top < v)
        v = top;
    TabScrollBar->setValue(v);
}

ShapeWidget* frmReminderEdit::makeErrorShape(qint32 n, QWidget* page, const QRect& rect, bool ellipse)
{
    auto* s = new ShapeWidget(page, rect, ellipse ? ShapeWidget::Ellipse : ShapeWidget::RoundedRectangle);
    s->setBorder(0x0000FF, 2);
    s->setFillSolid(false);
    s->hide();
    // A frame with a number outside the array is still made and returned, but ShowErrorShape
    // cannot find it.
    if (n >= 0 && n < static_cast<qint32>(ErrorShape.size()))
        ErrorShape[static_cast<size_t>(n)] = s;
    return s;
}

HelpPicture* frmReminderEdit::makeTooltipPicture(int index, QWidget* page, int left, int top)
{
    auto* p = new HelpPicture(page, index, left, top);
    // A picture outside the array is connected all the same, but tooltipMoved ignores its index.
    if (index >= 0 && index < static_cast<int>(TooltipPicture.size()))
        TooltipPicture[static_cast<size_t>(index)] = p;
    connect(p, &HelpPicture::pointerMoved, this, &frmReminderEdit::tooltipMoved);
    return p;
}

void frmReminderEdit::tooltipMoved(int index, const QPoint& local)
{
    if (index < 0 || index >= static_cast<int>(TooltipPicture.size()))
        return;
    // The stored widget is passed with the position because local is in the picture's own pixels.
    if (QWidget* picture = TooltipPicture[static_cast<size_t>(index)])
        Tooltips->pictureMouseMove(index, picture, local);
}

// ---- The windows that serve the selected reminder -----------------------------------------------

frmCalendar& frmReminderEdit::calendar()
{
    // Made on first use and then kept: UnloadCalendar unloads the window but leaves the object
    // here for the next call.
    if (!m_calendar)
        m_calendar = std::make_unique<frmCalendar>(this);
    return *m_calendar;
}

void frmReminderEdit::UnloadCalendar()
{
    if (m_calendar && m_calendar->isLoaded())
        m_calendar->Unload();
}

void frmReminderEdit::UnloadClock()
{
    frmClock& clock = frmClock::instance();
    // Cleared even when no clock is open, because the name is part of how a form tells that the
    // picker already serves its box, and an old one could mislead it.
    clock.LoadedTextBox.clear();
    if (clock.isLoaded())
        clock.Unload();
}
