#pragma once

#include "engine/ReminderFile.h"
#include "platform/Geometry.h"
#include "platform/Menus.h"
#include "platform/PointerWatch.h"
#include "platform/Timer.h"
#include "platform/Tray.h"
#include "shell/KeptPlace.h"

#include <QColor>
#include <QLine>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <memory>

class QLabel;
class wbButton;

namespace platform {
class ExitWrites;
}
class MCIClass;
class LinksHost;

// The toolbar window: a borderless, always-on-top strip 20 pixels high with the link, reminder,
// notes and text box buttons, the message area in which due reminders scroll by, and the close
// button. It owns the program's timers and its start-up and shutdown.
//
// Its files: MainForm.cpp (controls, layout, drag and resize, buttons), MainForm_Timers.cpp (the
// timers and the reminder check), MainForm_Startup.cpp (load, configuration, unload),
// MainForm_AutoHide.cpp (shrinking, auto-hide, the notification area), MainForm_Menus.cpp (the
// close button's and the notification-area icon's menus).
class MainForm : public QWidget
{
    Q_OBJECT
public:
    // The design size in pixels; the height is also the height of Shape1.
    static constexpr int DesignWidth = 333;
    static constexpr int DesignHeight = 20;
    // The narrowest toolbar a width drag or the stored width may give, in pixels.
    static constexpr int MinimumWidth = 280;
    // The caption by which a second start finds the running toolbar.
    static constexpr const char* Caption = "Tolvane Toolbar";

    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // ---- Public members used by other windows -------------------------------------------------

    // The sound player of the last alert; set by the alert delivery, released at unload.
    std::shared_ptr<MCIClass> PlayerClass;

    // Unloads the toolbar, which ends the program: Ctrl + left click on the close button and the
    // menus' exit items come here.
    void Unload();
    // Records user activity on the toolbar for auto-hide's idle time.
    void MouseOver();
    // Brings the toolbar forward, as a second start asks: one hidden in the notification area,
    // or that the window manager minimised all the same (or put away to show the desktop), comes
    // back, inside a screen, above the others and active.
    void bringForward();
    // What the link menus opened from this toolbar reach it through (LinksHost_Shell).
    LinksHost& linksHost();

    // ---- Start-up and shutdown (MainForm_Startup.cpp) ------------------------------------------

    // The load event: the whole start-up, run once by Module1::Main before the first show.
    void Form_Load();
    // The same, leaving the links and notes files, the "reminders.bak" copy, an empty
    // missed-reminders window, the link tree and the clock face for after the first show
    // (completeStartup) when `backup` says so.
    void Form_Load(Module1::StartupBackup backup);
    // What the start-up leaves until the toolbar is on the screen (platform::AfterFirstPicture:
    // the links and notes files, the last good copies, the empty and hidden missed-reminders
    // window, the link tree) and the clock face picture (the picker makes it when it opens
    // first). Runs once; later calls do nothing.
    static void completeStartup();
    // Builds the link tree (the menus and the list with the built-in links after the user's) when
    // the start-up left it for after the first show; otherwise does nothing. Whatever opens the
    // link menus or the links editor comes here first. The links file is written the same with or
    // without it.
    static void buildWaitingLinksTree();
    // The unload event: releases PlayerClass, saves everything (CloseProgram) and ends the run;
    // a message box open then, or asked for afterwards, ends without an answer.
    void Form_Unload();
    // A stop signal (SIGTERM, SIGHUP, SIGINT): from now on no message box waits for an answer (an
    // open one closes without one), then the unload. A further one finds the unload begun.
    void endOnStopSignal();
    // Saves every data file and the settings, side by side, once every window has left the screen
    // (the toolbar's place taken first); safe to call twice.
    void CloseProgram();
    // The display has gone (its connection broke) and the process is ending: the editors commit
    // and every file is written as the unload does, without a call to the display and without
    // running the event loop. Nothing before the load ended; once the unload has begun, only what
    // its exit has said and nobody answered is kept for the next start.
    void endWithoutDisplay();

    // Places the toolbar from stored geometry in twips. A width under MinimumWidth is raised to
    // it; the height becomes the height of Shape1.
    void applyStartupGeometry(qint32 topTwips, qint32 leftTwips, qint32 widthTwips);
    // The default left edge in twips: the design width centred on a screen of the given width.
    static qint32 defaultLeftTwips(int screenWidthPixels);
    // Moves a toolbar that no screen shows enough of (its whole height and 40 pixels of its
    // width) into the nearest screen; a hidden toolbar comes back there. Run at start-up and
    // whenever the screens change.
    void keepInsideScreens();
    // After the screens changed: the toolbar, then every other window of ours on show, comes
    // back where a screen shows it.
    void screensChanged();

    // ---- Controls ------------------------------------------------------------------------------

    // A rectangle outline or a line that the form paints on its own surface rather than as a
    // child widget. A line covers its start point and stops one pixel short of its end point.
    struct ShapeControl
    {
        QRect rect;
        quint32 borderColor = 0;
        bool visible = true;
    };
    struct LineControl
    {
        QLine line;
        quint32 color = 0;
    };

    ShapeControl Shape1; // the toolbar's frame
    ShapeControl Shape2; // frame of the message area
    ShapeControl Shape3; // frame of the strip, inside Picture2
    LineControl Line1;   // light top edge
    LineControl Line2;   // dark edge under the message area
    LineControl Line3;   // dark edge right of the message area
    LineControl Line4;   // grip marks at the left end
    LineControl Line5;

    wbButton* wbButton1 = nullptr; // the close button
    wbButton* wbButton2 = nullptr; // "My Links"
    wbButton* wbButton3 = nullptr; // add a reminder
    wbButton* wbButton4 = nullptr; // the text box
    wbButton* wbButton5 = nullptr; // the reminder editor
    wbButton* wbButton6 = nullptr; // the notes editor

    QWidget* Picture1 = nullptr; // the message area
    QLabel* Label1 = nullptr;    // the scrolling message line inside Picture1
    QWidget* Picture2 = nullptr; // the strip of a shrunk toolbar (hidden)
    // Text measuring for the alerts: hidden; after setText() call adjustSize(), then read width().
    QLabel* SizeCheckLabel = nullptr;

    // ---- Timers (MainForm_Timers.cpp) ----------------------------------------------------------

    platform::Timer R_CheckDate_Timer{1000, true};
    platform::Timer Check_Ra_Reminders_Timer{5000, true};
    platform::Timer S_Reminder_Timer{100, false};
    platform::Timer AutoHideTimer{1000, true};
    platform::Timer TransHandlerTimer{5, false};
    platform::Timer UnloadFormsTimer{100, false};
    platform::Timer Win98HideForms{600, false};
    platform::Timer ResizeForm_Timer{10, false};
    platform::PointerWatch ResizeForm_Watch{ResizeForm_Timer};
    platform::Timer RunWizard_Timer{1000, false};
    // Once, shortly after a reminder check that found the reminders being read for a write: the
    // check again (MainForm_Timers.cpp).
    platform::Timer CheckRetryTimer{150, false};

    // The reminder check: asks every reminder in use and not pending, in slot order, whether it
    // is due at one reading of the clock, and delivers each due one at once. While a write reads
    // the reminders it checks nothing and CheckRetryTimer brings it back once.
    void R_CheckDate_Timer_Timer();

    // ---- Event handlers (public so that tests can drive them with exact arguments) --------------

    // Mouse events of the toolbar's own surface. Button and Shift are masks (ToolkitEvents.h)
    // (buttons: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt); X and Y in pixels.
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseUp(int Button, int Shift, double X, double Y);
    // One step of a drag by the toolbar's surface: the toolbar where the pointer takes it, kept on
    // the screen.
    void dragTo(const QPoint& pointer);
    // Resize event: lays the controls out for the current width.
    void Form_Resize();

    // The toolbar's screen rectangle in whole pixels; refreshed on resize, on moves and on every
    // drag step.
    using Rect32 = platform::Rect32;
    Rect32 ToolbarRect;
    void Update_ToolbarRect();

    // The toolbar's place and size, shown or hidden: as the program last set them, or where the
    // window stands once the window manager has answered a move at the toolbar's own size (the
    // user's, or a place of the window manager's own). Never read back from the window system at
    // other times, which can report a place the window only passes through (0, 0 just after a
    // show, under a window manager that reparents) or a size imposed on it, which is undone.
    // Everything that reads the toolbar's place reads this, the exit's save too; placeToolbar
    // sets it with the geometry.
    QRect placedGeometry() const;
    void placeToolbar(const QRect& place);
    // The place the settings keep: where the toolbar stands, or, while a hide has put it away (in
    // a strip, in the notification area, or on its way there), the place it comes back to.
    QRect keptPlace() const;

    // A hide or show of the toolbar is running: layout and painting wait for it.
    bool HidingNow = false;
    // Clock tick of the user's last activity on the toolbar (MouseOver).
    quint32 LastActivityTick = 0;

    // The screen x of the toolbar's right edge, recorded when the pointer entered the grip.
    qint32 GripRightX = 0;

    // ---- Shrinking, auto-hide and the notification area (MainForm_AutoHide.cpp) ----------------

    // HideMode values: how the toolbar gets out of the way.
    static constexpr qint32 HideMode_Auto = -1; // the nearest edge (a setting of auto-hide only)
    static constexpr qint32 HideMode_Up = 0;    // up to a strip 8 pixels high, the top stays
    static constexpr qint32 HideMode_Left = 1;  // to a strip 10 pixels wide, the left edge stays
    static constexpr qint32 HideMode_Right = 2; // to a strip 10 pixels wide, the right edge stays
    static constexpr qint32 HideMode_Down = 3;  // down to a strip 8 pixels high, the bottom stays
    static constexpr qint32 HideMode_Tray = 4;  // hidden, with an icon in the notification area
    // The text the wizards lock hiding with.
    static constexpr const char* HideLockedText = "The Hide/Minimize are disabled during the setup Wizard";

    // One lock on hiding and shrinking, held by a window for as long as it is open (the setup
    // wizard, the add-reminder wizard). Hiding stays locked while any lock is held; releasing
    // gives back only this lock, and a second release does nothing. Destroying it releases it.
    // Releasing the last lock counts as activity: auto-hide waits its whole time from then.
    class HideLock
    {
    public:
        HideLock() = default;
        HideLock(HideLock&& other) noexcept;
        HideLock& operator=(HideLock&& other) noexcept;
        HideLock(const HideLock&) = delete;
        HideLock& operator=(const HideLock&) = delete;
        ~HideLock();
        void release();
        bool isHeld() const { return !m_form.isNull(); }

    private:
        friend class MainForm;
        explicit HideLock(MainForm* form) : m_form(form) {}
        QPointer<MainForm> m_form;
    };
    // Takes a lock; the close button then shows ErrStr (when not empty) instead of hiding.
    [[nodiscard]] HideLock lockAutoHide(const QString& ErrStr);
    // Whether any lock is held.
    bool DisableAutoHide_Method() const { return m_hideLocks > 0; }
    QString DisableAutoHide_Method_ErrStr;

    // Shrinks the toolbar to a strip (modes 0 to 3) or hides it in the notification area (mode 4;
    // a strip upwards when the desktop has no notification area). Refused while hiding is locked
    // (unless ForceHide) and while the toolbar is not shown in full. The shrink runs as an
    // animation of 30 ms steps driven by ShrinkStepTimer; IsHiding() is true until it ends.
    // PosX and PosY are not used (callers pass -1).
    void AutoHide_HideProc(qint32 Mode, qint32 PosX, qint32 PosY, bool ForceHide);
    // Brings a shrunk or hidden toolbar back at its size and place before the hide, fading in
    // unless SkipTransparency; nothing when it is shown in full. A shrink or fade-out still
    // running is given up.
    void AutoHide_ShowProc(bool SkipTransparency);
    // The edge to shrink to: the setting, unless it is -1 or Force_BestMode; else 0 near the
    // screen's top, 3 near its bottom, otherwise 1 or 2 by the half of the screen the toolbar's
    // centre is in.
    qint32 Get_Best_Auto_HideMode(bool Force_BestMode);
    // The toolbar is visible and not shrunk.
    bool Toolbar_Visible() const;
    // A shrink is running or a fade is running.
    bool IsHiding() const;

    // The toolbar's width, top and left just before its last hide, and its height from
    // start-up, in twips (placeBeforeHide).
    qint32 SavedWidth() const { return platform::pixelsToTwips(m_beforeHide.rect().width()); }
    qint32 SavedTop() const { return platform::pixelsToTwips(m_beforeHide.rect().y()); }
    qint32 SavedLeft() const { return platform::pixelsToTwips(m_beforeHide.rect().x()); }
    qint32 SavedHeight() const { return platform::pixelsToTwips(m_beforeHide.rect().height()); }
    // The HideMode of the last hide that was not refused.
    qint32 CurrentHideMode = 0;

    // Steps the shrink animation while a shrink is running: it looks every 10 ms whether the
    // current 30 ms step is over.
    platform::Timer ShrinkStepTimer{10, false};
    // The auto-hide check (AutoHideTimer's event).
    void autoHideCheck();
    // A click on the strip of a shrunk toolbar.
    void Picture2_Click();
    // What the user did with the notification-area icon.
    void TrayIcon_Event(platform::Tray::Event Event);

    // ---- Menus (MainForm_Menus.cpp) -------------------------------------------------------------

    // Item ids of the close button's menu (mnuHideOptions) and the icon's menu (mnuTrayIcon): the
    // index of the item.
    QList<platform::MenuItem> mnuHideOptionsTop() const;
    QList<platform::MenuItem> PopmnuTrayIcon() const;
    // The index picked in the close button's menu; -1 before it opens and when it is dismissed.
    qint32 HideMenu_Choice = -1;
    void mnuHideOptions_Click(int Index);
    void mnuTrayIcon_Click(int Index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createButtons();
    void connectTimers();
    // The reminder check itself; false when a write was reading the reminders.
    bool checkReminders();

    // Button clicks. A button whose window is not built yet does nothing.
    void wbButton1_Click();
    void wbButton1_MouseUp(int Button, int Shift);
    void wbButton2_Click();
    void wbButton3_Click();
    void wbButton4_Click();
    void wbButton5_Click();
    void wbButton6_Click();
    // The message area's click (either button); LastButton is the button of its release.
    void MessageArea_Click(int LastButton);

    // The timers' events besides the reminder check.
    void Check_Ra_Reminders_Timer_Timer();
    void S_Reminder_Timer_Timer();
    void AutoHideTimer_Timer();
    void TransHandlerTimer_Timer();
    void UnloadFormsTimer_Timer();
    void Win98HideForms_Timer();
    void ResizeForm_Timer_Timer();
    void RunWizard_Timer_Timer();

    // Start-up steps (MainForm_Startup.cpp).
    void Init_Program();
    void Load_Configuration(Module1::StartupBackup backup);
    void Save_Configuration(platform::ExitWrites& exit);
    // The editors' commits and the exit's writes of every file, added to `exit`.
    void takeExitWrites(platform::ExitWrites& exit);

    // Where the toolbar stands (its strip, while shrunk), as the program holds it.
    KeptPlace m_place;
    // Its place before the last hide, in pixels; its height is the one start-up gave it.
    KeptPlace m_beforeHide{QRect(0, 0, 0, DesignHeight)};

    bool Dragging = false;
    qint32 DragOffsetX = 0;
    qint32 DragOffsetY = 0;
    bool Resizing = false;
    qint32 ResizeStartX = 0;
    qint32 ResizeStartWidth = 0; // twips
    qint32 Label1LastButton = 0;
    qint32 Picture1LastButton = 0;
    qint32 CloseButtonMouseButton = 0;
    qint32 CloseButtonShift = 0;

    // Shrinking (MainForm_AutoHide.cpp).
    void connectAutoHide();
    void Show_AutoHide_Disabled_Message();
    void closeButtonShrink();
    void closeButtonTrayHide();
    void closeButtonMenu();
    void shrinkStep();
    bool applyShrinkStep();
    void finishShrink();
    bool fadingOutToTray() const;
    // A hide has put the toolbar away or is under way: it comes back at the place before the hide.
    bool putAway() const;
    // The place before the last hide (SavedLeft, SavedTop, SavedWidth, SavedHeight), in pixels.
    QRect placeBeforeHide() const { return m_beforeHide.rect(); }
    // Gives the toolbar back its size and place from before the hide and drops the strip.
    void restoreSavedGeometry();
    // Every road that shows the toolbar again ends here: it gets back its size and place from
    // before the hide and is shown there, fading in with fadeIn, and a topmost toolbar is kept
    // above the others. A toolbar still on the screen (shrunk, or fading out) is not hidden on
    // the way: shown again at once, it could be mapped before the window manager had finished
    // withdrawing it and be taken up again as an ordinary window, below the others.
    void showInFull(bool fadeIn);
    bool Picture2_Event(QEvent* event);

    struct ShrinkAnimation
    {
        qint32 Mode = 0;
        int n = 0;             // the loop counter: pixels of the inner size still to go
        int last = 0;          // the counter's last value (the strip's size)
        int stepPixels = 1;    // how far the counter moves per step
        quint32 startTick = 0; // the animation's start, for its time cap
        quint32 stepTick = 0;  // the start of the current step
        quint32 capMs = 0;     // the animation's time cap
        int left0 = 0;         // the toolbar's place and inner size at the start, pixels
        int top0 = 0;
        int width0 = 0;
        int height0 = 0;
    };
    ShrinkAnimation m_shrink;
    qint32 m_hideLocks = 0;
    std::unique_ptr<LinksHost> m_linksHost;
    // A hide has put the toolbar away (shrunk, in the notification area or on its way there).
    bool m_hideDone = false;
};
