#include "shell/MainForm.h"

#include "widgets/ToolkitEvents.h"

#include "editing/gui/frmReminderEdit.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksMenuV2.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Geometry.h"
#include "platform/ScreenPlace.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "shell/DataFiles.h"
#include "shell/EditorHost_Shell.h"
#include "shell/LinksHost_Shell.h"
#include "shell/MessageWinRoutines.h"
#include "shell/NotesEditorHost_Shell.h"
#include "shell/Settings.h"
#include "shell/WizardHost_Shell.h"
#include "shell/frmTextbox.h"
#include "widgets/DesignFont.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <functional>

using ToolkitEvents::vbButton;
using ToolkitEvents::vbButtons;
using ToolkitEvents::vbShift;

namespace {

using platform::colorFromRef;
using platform::kTwipsPerPixel;

constexpr quint32 kToolbarBack = 0xE0E0E0;
constexpr quint32 kMessageBack = 0xC0FFFF;
constexpr int kGripWidth = 4;

const QString kMessageTip = QStringLiteral("Click and hold down the mouse button to move the toolbar");

void setBackground(QWidget* w, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colorFromRef(ref));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The screen position of the pointer; the last known one when the desktop cannot tell.
QPoint pointerPos()
{
    static QPoint last;
    if (std::optional<QPoint> p = platform::services().pointer->position())
        last = *p;
    return last;
}

QRect screenGeometry()
{
    return platform::services().screens->primaryGeometry();
}

// The button pictures: small glyphs drawn in the toolbar's dark grey and blue.
QPixmap makePicture(int w, int h, const std::function<void(QPainter&)>& draw)
{
    return widgets::drawnPicture(w, h, draw);
}

QPixmap addReminderPicture()
{
    return makePicture(9, 9, [](QPainter& p) {
        p.fillRect(3, 0, 3, 9, colorFromRef(0x800000));
        p.fillRect(0, 3, 9, 3, colorFromRef(0x800000));
    });
}

QPixmap remindersPicture()
{
    return makePicture(14, 12, [](QPainter& p) {
        p.fillRect(0, 0, 14, 12, colorFromRef(0xFFFFFF));
        p.setPen(colorFromRef(0x404040));
        p.drawRect(0, 0, 13, 11);
        for (int y = 3; y <= 8; y += 3)
            p.fillRect(3, y, 8, 1, colorFromRef(0x800000));
    });
}

QPixmap notesPicture()
{
    return makePicture(14, 12, [](QPainter& p) {
        p.fillRect(0, 0, 14, 12, colorFromRef(0xC0FFFF));
        p.setPen(colorFromRef(0x008080));
        p.drawRect(0, 0, 13, 11);
        for (int y = 3; y <= 8; y += 2)
            p.fillRect(2, y, 10, 1, colorFromRef(0x404040));
    });
}

QPixmap textboxPicture()
{
    return makePicture(11, 9, [](QPainter& p) {
        p.fillRect(0, 0, 11, 9, colorFromRef(0xFFFFFF));
        p.setPen(colorFromRef(0x404040));
        p.drawRect(0, 0, 10, 8);
        p.fillRect(2, 2, 1, 5, colorFromRef(0x000000));
    });
}

} // namespace

MainForm::MainForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QString::fromLatin1(Caption));
    setFont(widgets::designFont());
    setMouseTracking(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    // The toolbar is rarely the active window; its tooltips (the scrolling line's text among
    // them) show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    resize(DesignWidth, DesignHeight);
    // Its place on the screens is kept by keepInsideScreens, from the place the program gave it.
    widgets::setScreenKeeping(this, widgets::ScreenKeeping::OwnPlace);
    platform::keepOffTaskbar(this);
    platform::offerOnlyMoveAndClose(this);
    // The toolbar is shown by the program, at start-up too, and the window manager never gives it
    // the keyboard, neither for a click on it nor when another window of ours closes: the keyboard
    // stays where the user types until a second start asks for it.
    platform::takeKeyboardOnlyWhenAsked(this);
    // Every box of ours stands above it.
    platform::keepBoxesAbove(this);
    // Its size is the program's alone: what the window manager or another program imposes
    // (full screen, maximised, a pager's resize) is undone. A move is the user's (by the window
    // manager, a pager) or the window manager's (icewm keeps it off its taskbar): the toolbar's
    // place is where it stands.
    platform::refuseImposedGeometry(
        this, [this] { return m_place.rect(); },
        [this](const QPoint& at, bool askedFor) {
            // Shrunk to its strip, which the user moved: the toolbar comes back moved as far as
            // the strip was.
            const bool stripMoved = !askedFor && isVisible() && !Picture2->isHidden() && !HidingNow;
            if (stripMoved)
                m_beforeHide.moveBy(at - m_place.topLeft());
            m_place.moveTopLeft(at);
            if (!HidingNow)
                Update_ToolbarRect();
        });
    createControls();
    createButtons();
    connectTimers();
    Form_Resize();
    // The first toolbar made is the one the alerts use.
    if (!MessageWinRoutines::toolbar())
        MessageWinRoutines::setToolbar(this);
    connectAutoHide();
}

MainForm::~MainForm()
{
    // What its start-up left for after the first picture goes with it, unread, and so do the
    // writes after a change.
    platform::AfterFirstPicture::forgetAll();
    DataFiles::stopAutoSave();
}

void MainForm::createControls()
{
    Shape1 = {QRect(0, 0, DesignWidth, DesignHeight), 0x808080};
    Line1 = {QLine(1, 1, 312, 1), 0xFFFFFF};
    Line4 = {QLine(2, 3, 2, 18), 0x808080};
    Line5 = {QLine(3, 3, 3, 18), 0x808080};
    Shape2 = {QRect(195, 3, 114, 15), 0x008080};
    Line2 = {QLine(197, 18, 310, 18), 0x004040};
    Line3 = {QLine(309, 5, 309, 18), 0x004040};

    Picture1 = new QWidget(this);
    Picture1->setGeometry(196, 4, 112, 13);
    setBackground(Picture1, kMessageBack);
    Picture1->setToolTip(kMessageTip);
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);

    Label1 = new QLabel(Picture1);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(0, 0, 120, 13);
    Label1->setText(QStringLiteral("   "));
    Label1->setToolTip(kMessageTip);
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);

    Picture2 = new QWidget(this);
    Picture2->setGeometry(0, 0, 249, 9);
    setBackground(Picture2, kToolbarBack);
    QPalette pal = Picture2->palette();
    pal.setColor(QPalette::WindowText, colorFromRef(0x404040));
    Picture2->setPalette(pal);
    Picture2->setToolTip(QStringLiteral("Click here to show the toolbar"));
    Picture2->setAttribute(Qt::WA_NoMousePropagation);
    Picture2->installEventFilter(this);
    Picture2->hide();
    Shape3 = {QRect(0, 0, 249, 9), 0x808080};

    SizeCheckLabel = new QLabel(this);
    SizeCheckLabel->setTextFormat(Qt::PlainText);
    SizeCheckLabel->move(8, 64);
    SizeCheckLabel->hide();
}

void MainForm::createButtons()
{
    auto make = [this](QRect geometry) {
        auto* b = new wbButton(this);
        b->setGeometry(geometry);
        b->HMouseover = true;
        return b;
    };
    auto iconLook = [](wbButton* b, const QString& tip) {
        b->setBackColor(0xFAF0F0);
        b->setHLcolor(0xFFFFFF);
        b->setHBorderColor(0xFF0000);
        b->setHForeColor(0xFF0000);
        b->setbordercolor(0x808080);
        b->setCaption(QString());
        b->setToolTipTextLabel(tip);
    };

    wbButton2 = make(QRect(8, 3, 97, 15));
    wbButton2->setBackColor(0xE0E0E0);
    wbButton2->setHLcolor(0xFFFFFF);
    wbButton2->setHBorderColor(0xC0A0A0);
    wbButton2->setHForeColor(0xFF0000);
    wbButton2->setbordercolor(0xC0C0C0);
    wbButton2->setCaption(QStringLiteral("My Links"));

    wbButton3 = make(QRect(109, 3, 17, 15));
    iconLook(wbButton3, QStringLiteral("Add new reminder"));
    wbButton3->setPicture(addReminderPicture());
    wbButton3->setCenterImage(true);

    wbButton5 = make(QRect(129, 3, 19, 15));
    iconLook(wbButton5, QStringLiteral("View reminders"));
    wbButton5->setPicture(remindersPicture());
    wbButton5->setImageLEFT(2);
    wbButton5->setImageTOP(1);

    wbButton6 = make(QRect(151, 3, 19, 15));
    iconLook(wbButton6, QStringLiteral("View notes"));
    wbButton6->setPicture(notesPicture());
    wbButton6->setImageLEFT(2);
    wbButton6->setImageTOP(1);

    wbButton4 = make(QRect(173, 3, 19, 15));
    iconLook(wbButton4, QStringLiteral("Open Textbox"));
    wbButton4->setPicture(textboxPicture());
    wbButton4->setCenterImage(true);

    // The close button keeps the colours of a newly placed button, its design border included.
    wbButton1 = make(QRect(314, 3, 16, 15));
    wbButton1->setbordercolor(0x400000);
    wbButton1->setCaption(QString());
    wbButton1->setToolTipTextLabel(QStringLiteral("Minimize/Hide/Close (Right-click for more options)"));
    wbButton1->setAllowRightClick(true);
    wbButton1->setHBorderColor(0xFF8080);
    wbButton1->setHForeColor(0x000000);

    connect(wbButton1, &wbButton::Click, this, &MainForm::wbButton1_Click);
    connect(wbButton1, &wbButton::MouseUp, this,
            [this](qint16 Button, qint16 Shift, float, float) { wbButton1_MouseUp(Button, Shift); });
    connect(wbButton2, &wbButton::Click, this, &MainForm::wbButton2_Click);
    connect(wbButton3, &wbButton::Click, this, &MainForm::wbButton3_Click);
    connect(wbButton4, &wbButton::Click, this, &MainForm::wbButton4_Click);
    connect(wbButton5, &wbButton::Click, this, &MainForm::wbButton5_Click);
    connect(wbButton6, &wbButton::Click, this, &MainForm::wbButton6_Click);
    // Only these three count as activity for auto-hide.
    for (wbButton* b : {wbButton1, wbButton2, wbButton4})
        connect(b, &wbButton::MouseMove, this, [this](qint16, qint16, float, float) { MouseOver(); });
}

// ---- Geometry -----------------------------------------------------------------------------------

void MainForm::applyStartupGeometry(qint32 topTwips, qint32 leftTwips, qint32 widthTwips)
{
    widthTwips = std::max(widthTwips, MinimumWidth * kTwipsPerPixel);
    placeToolbar(QRect(platform::twipsToPixels(leftTwips), platform::twipsToPixels(topTwips),
                       platform::twipsToPixels(widthTwips), Shape1.rect.height()));
}

QRect MainForm::placedGeometry() const
{
    // Moved or sized through Qt while hidden, which tells the window of it at its next show: the
    // program's own place. The window system's reports never mark a move as waiting.
    if (!isVisible() && (testAttribute(Qt::WA_PendingMoveEvent) || testAttribute(Qt::WA_PendingResizeEvent)))
        return geometry();
    return m_place.isValid() ? m_place.rect() : geometry();
}

void MainForm::keepInsideScreens()
{
    if (putAway()) {
        // Hidden by a hide (or going): the place it comes back to.
        const QRect saved = placeBeforeHide();
        if (saved.isEmpty())
            return;
        const QRect inside = platform::reachableOnScreens(saved);
        if (inside == saved)
            return;
        m_beforeHide.moveTopLeft(inside.topLeft());
        // A strip left where no screen shows it could never be clicked: the toolbar comes back.
        if (!HidingNow && isVisible())
            AutoHide_ShowProc(true);
        return;
    }
    const QRect place = placedGeometry();
    const QRect inside = platform::reachableOnScreens(place);
    if (inside == place)
        return;
    placeToolbar(inside);
    Update_ToolbarRect();
}

void MainForm::screensChanged()
{
    keepInsideScreens();
    widgets::keepWindowsOnScreens();
}

QRect MainForm::keptPlace() const
{
    return putAway() ? placeBeforeHide() : placedGeometry();
}

void MainForm::placeToolbar(const QRect& place)
{
    m_place.set(place);
    // Held at its size for the window manager: a maximise is refused where a window manager lets
    // a program refuse it (one that maximises all the same is undone: refuseImposedGeometry).
    platform::setHeldGeometry(this, place);
}

qint32 MainForm::defaultLeftTwips(int screenWidthPixels)
{
    return platform::roundHalfEven(screenWidthPixels * kTwipsPerPixel / 2.0 -
                                   DesignWidth * kTwipsPerPixel / 2.0);
}

void MainForm::Update_ToolbarRect()
{
    const QRect g = placedGeometry();
    ToolbarRect.Left = g.x();
    ToolbarRect.Top = g.y();
    ToolbarRect.Right = g.x() + g.width();
    ToolbarRect.Bottom = g.y() + g.height();
}

void MainForm::Form_Resize()
{
    if (HidingNow)
        return;
    Update_ToolbarRect();
    const int w = width();
    Shape1.rect.setWidth(w);
    wbButton1->move(w - 19, wbButton1->y());
    Line1.line.setP2(QPoint(w - 2, Line1.line.y2()));
    Shape2.rect.setWidth(std::max(0, w - 219));
    Picture1->resize(std::max(0, Shape2.rect.width() - 2), Picture1->height());
    const int line2End = Shape2.rect.width() + Line2.line.x1() - 1;
    Line2.line.setP2(QPoint(line2End, Line2.line.y2()));
    Line3.line = QLine(line2End - 1, Line3.line.y1(), line2End - 1, Line3.line.y2());
    Picture2->resize(w, Picture2->height());
    Shape3.rect.setWidth(w);
    update();
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    // Only the program sizes the toolbar. A size the window system reports (a window manager's
    // full screen or maximise, a pager's resize, which can come before the state that caused it)
    // is not the toolbar's: it is undone (refuseImposedGeometry).
    if (m_place.isValid() && !event->spontaneous())
        m_place.setSize(size());
    Form_Resize();
}

void MainForm::showEvent(QShowEvent* event)
{
    // A toolbar's window type asks the window manager for no minimise and no maximise (window
    // managers read no such request of a frameless window from the window flags), as its Motif
    // functions do for those that do not go by the type. Qt writes it onto the native window,
    // which exists by the first show, before it is mapped.
    setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    // Shown before the program placed it: where it stands is its place.
    if (!m_place.isValid())
        m_place.set(geometry());
    QWidget::showEvent(event);
}

void MainForm::moveEvent(QMoveEvent* event)
{
    // The program's own moves (the setup wizard's, a test's) are the toolbar's place; the window
    // system's reports become it once the window manager has answered (refuseImposedGeometry, in
    // the constructor), never a place passed through on the way.
    if (m_place.isValid() && !event->spontaneous())
        m_place.moveTopLeft(pos());
    // Moves made by code (showing the toolbar again, the setup wizard) refresh it too, so that
    // auto-hide's edge choice and pointer test never use an old place.
    if (!HidingNow)
        Update_ToolbarRect();
}

// A topmost toolbar puts itself on top again when it gains or loses the focus, where the window
// manager does not keep it above the others by itself. Painting does not do it: two overlapping
// topmost windows would raise each other for ever. Where the window manager keeps it above, a
// raise could be answered by giving it the focus, whose next loss would raise it again, and the
// keyboard would never stay with another window.
void MainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isVisible() && !HidingNow &&
        windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !platform::windowManagerKeepsAbove())
        raise();
    QWidget::changeEvent(event);
}

void MainForm::bringForward()
{
    // Hidden in the notification area, it comes back as a click on the icon brings it; one not
    // shown yet (during the start-up) stays as it is.
    if (!isVisible() && m_hideDone && !HidingNow)
        AutoHide_ShowProc(true);
    if (!isVisible())
        return;
    widgets::showOnTop(this);
    platform::requestActivation(this);
    keepInsideScreens();
    platform::reassertStayOnTop(this);
}

// ---- Painting -----------------------------------------------------------------------------------

namespace {

void drawShape(QPainter& p, const MainForm::ShapeControl& s)
{
    if (!s.visible || s.rect.width() <= 0 || s.rect.height() <= 0)
        return;
    p.setPen(QPen(colorFromRef(s.borderColor), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(s.rect.x(), s.rect.y(), s.rect.width() - 1, s.rect.height() - 1);
}

// A line covers its start point and stops one pixel short of its end point.
void drawLine(QPainter& p, const MainForm::LineControl& l)
{
    QPen pen(colorFromRef(l.color), 1);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const QLine& ln = l.line;
    if (ln.y1() == ln.y2()) {
        const int left = ln.x1() <= ln.x2() ? ln.x1() : ln.x2() + 1;
        p.fillRect(left, ln.y1(), std::abs(ln.x2() - ln.x1()), 1, pen.color());
    } else if (ln.x1() == ln.x2()) {
        const int top = ln.y1() <= ln.y2() ? ln.y1() : ln.y2() + 1;
        p.fillRect(ln.x1(), top, 1, std::abs(ln.y2() - ln.y1()), pen.color());
    } else {
        p.drawLine(ln);
    }
}

} // namespace

void MainForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colorFromRef(kToolbarBack));
    drawShape(p, Shape1);
    drawShape(p, Shape2);
    for (const LineControl* l : {&Line1, &Line4, &Line5, &Line2, &Line3})
        drawLine(p, *l);
}

// ---- Mouse on the toolbar's surface -------------------------------------------------------------

void MainForm::Form_MouseDown(int Button, int, double X, double)
{
    if (Button != 1)
        return;
    Module1::Unload_All_LinksMenus();
    const QPoint pointer = pointerPos();
    if (X < width() - kGripWidth) {
        DragOffsetX = pointer.x() - placedGeometry().x();
        DragOffsetY = pointer.y() - placedGeometry().y();
        Dragging = true;
        return;
    }
    setCursor(Qt::SizeHorCursor);
    ResizeStartX = pointer.x();
    ResizeStartWidth = width() * kTwipsPerPixel;
    ResizeForm_Timer.setEnabled(false);
    Resizing = true;
}

void MainForm::Form_MouseMove(int Button, int, double X, double)
{
    MouseOver();
    const QPoint pointer = pointerPos();
    if (Button != 1) {
        if (X >= width() - kGripWidth) {
            setCursor(Qt::SizeHorCursor);
            GripRightX = pointer.x() - platform::roundHalfEven(X) + width();
            ResizeForm_Timer.setEnabled(true);
            ResizeForm_Watch.rest();
        }
        return;
    }
    if (Dragging) {
        dragTo(pointer);
    } else if (Resizing) {
        const qint32 newWidth = (pointer.x() - ResizeStartX) * kTwipsPerPixel + ResizeStartWidth;
        if (newWidth >= MinimumWidth * kTwipsPerPixel)
            placeToolbar(
                QRect(placedGeometry().topLeft(), QSize(platform::twipsToPixels(newWidth), height())));
    }
}

void MainForm::dragTo(const QPoint& pointer)
{
    const QRect screen = screenGeometry();
    int newLeft = std::max(0, pointer.x() - DragOffsetX);
    int newTop = std::max(0, pointer.y() - DragOffsetY);
    if (newTop + height() > screen.height())
        newTop = screen.height() - height();
    if (newLeft + width() > screen.width())
        newLeft = screen.width() - width();
    placeToolbar(QRect(QPoint(newLeft, newTop), placedGeometry().size()));
    Update_ToolbarRect();
}

void MainForm::Form_MouseUp(int Button, int, double, double)
{
    if (Button != 1)
        return;
    if (Dragging) {
        Dragging = false;
        // Asked once more with the button up: a window manager that keeps a window it is moving
        // off the screen's edges takes the place then (platform::refuseImposedGeometry).
        dragTo(pointerPos());
    } else if (Resizing) {
        Resizing = false;
        unsetCursor();
    }
}

void MainForm::mousePressEvent(QMouseEvent* e)
{
    Form_MouseDown(vbButton(e->button()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void MainForm::mouseMoveEvent(QMouseEvent* e)
{
    Form_MouseMove(vbButtons(e->buttons()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void MainForm::mouseReleaseEvent(QMouseEvent* e)
{
    Form_MouseUp(vbButton(e->button()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture2) {
        if (event->type() == QEvent::Paint) {
            QPainter p(Picture2);
            drawShape(p, Shape3);
            return false;
        }
        return Picture2_Event(event);
    }
    if (watched != Picture1 && watched != Label1)
        return false;
    // The message area moves the toolbar: its mouse events reach the toolbar's handlers at
    // (0, 0), so a press there always starts a move and never a width drag.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        Form_MouseDown(vbButton(e->button()), vbShift(e->modifiers()), 0, 0);
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        Form_MouseMove(vbButtons(e->buttons()), vbShift(e->modifiers()), 0, 0);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const int button = vbButton(e->button());
        Form_MouseUp(button, vbShift(e->modifiers()), 0, 0);
        (watched == Label1 ? Label1LastButton : Picture1LastButton) = button;
        auto* w = static_cast<QWidget*>(watched);
        if (w->rect().contains(e->position().toPoint()))
            MessageArea_Click(button);
        return true;
    }
    default:
        return false;
    }
}

void MainForm::MessageArea_Click(int LastButton)
{
    if (LastButton != 2)
        return;
    // With a toolbar line shown, the reminder options menu with "Ok, I got it", the line paused
    // while it is open.
    MessageWinRoutines::openTickerOptionsMenu();
}

// ---- Activity and unloading ---------------------------------------------------------------------

void MainForm::MouseOver()
{
    LastActivityTick = platform::services().clock->tickMs();
}

void MainForm::Unload()
{
    close();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // The toolbar never refuses to close: closing it is its unload, which saves everything.
    event->accept();
    Form_Unload();
}

// ---- Buttons ------------------------------------------------------------------------------------

void MainForm::wbButton1_MouseUp(int Button, int Shift)
{
    CloseButtonMouseButton = Button;
    CloseButtonShift = Shift;
}

// Shift is tested before Ctrl: both together hide in the notification area.
void MainForm::wbButton1_Click()
{
    if (CloseButtonMouseButton == 1) {
        if (CloseButtonShift & 1)
            closeButtonTrayHide();
        else if (CloseButtonShift & 2)
            Unload();
        else
            closeButtonShrink();
    } else if (CloseButtonMouseButton == 2) {
        closeButtonMenu();
    }
}

LinksHost& MainForm::linksHost()
{
    if (!m_linksHost)
        m_linksHost = std::make_unique<LinksHost_Shell>(*this);
    return *m_linksHost;
}

// "My Links": opens the top link menu below the toolbar, or above it when it would pass the
// screen's bottom or a panel there, with the keyboard in it. Menus already open stay until the
// unload timer or the next press.
void MainForm::wbButton2_Click()
{
    buildWaitingLinksTree();
    const std::shared_ptr<LinksData> root = Module1::Links_Root;
    if (!root || (root->Get_TotalLinks() == -1 && root->Get_TotalCategories() == -1))
        return;
    if (UnloadFormsTimer.isEnabled())
        UnloadFormsTimer_Timer();
    auto* window = new LinksMenuV2(linksHost(), this);
    LinksMenuProtocol& menu = window->protocol();
    Module1::Main_LinksMenu = &menu;
    Module1::Register_LinksMenu(&menu);
    const QRect place = placedGeometry();
    menu.setLeft(place.x());
    menu.UseTransparencyOnThisForm = Settings::Global_UseTransparency;
    menu.LoadLinksData(root, false);
    menu.IsMainForm = true;
    // The menu is kept out from under the panels as it shows (keepOnScreen): one that would go
    // under a taskbar below the toolbar would be pushed up over the toolbar instead.
    const QRect screen = platform::services().screens->availableGeometries().front();
    const int below = place.y() + place.height();
    menu.setTop(below + menu.Height() > screen.y() + screen.height() ? place.y() - menu.Height() : below);
    menu.ShowForm();
    window->takeKeyboard();
}

void MainForm::wbButton3_Click()
{
    WizardHost_Shell::showAddReminderWizard(this);
}

void MainForm::wbButton5_Click()
{
    frmReminderEdit::Show(&shellEditorHost());
}

void MainForm::wbButton6_Click()
{
    NotesEditorShell::showNotesEditor();
}

void MainForm::wbButton4_Click()
{
    frmTextbox::toggleVisible();
}
