#pragma once

// The reminder editor window, "Reminders". One window whose code is split by page:
//   frmReminderEdit.cpp           the frame: layout, load, close, tabs, filter, small screen,
//                                 timers, error frames, help tooltips
//   frmReminderEdit_Cards.cpp     the card list: rebuild, scroll, Enabled box, clicks, text
//   frmReminderEdit_List.cpp      selection, New, Delete, Copy, Paste, category refresh, Help
//   frmReminderEdit_Misc.cpp      the Misc page: category lists, category delete, icons
//   frmReminderEdit_Commit.cpp    reset, load and commit of the pages, "Run"
//   frmReminderEdit_DateSetup.cpp the Date Setup page and its rules
//   frmReminderEdit_HoursSetup.cpp the Hours Setup page, hour rows, clock picker binding
//   frmReminderEdit_Message.cpp   the Message page and its action rows
//   frmReminderEdit_Sound.cpp     the Sound page
//
// Names. The shared variables live in `State` (editing/ReminderEditState.h) under these names:
// CurrentTabIndex (also called CurrentTab), FilterComboLock (FilterRefilling),
// CategoryComboLock (CategoryBoxLocked), LoadingReminder (the "loading flag"). Routines:
// SelectIconInPicker (MarkPickerIcon), GetSelectedIconIndex (GetPickedIcon), StoreChosenIcon
// (StoreIconOfSelected), DateCheck_Unticked (DateCheck_Cleared), TestSoundPlayer (SoundPlayer,
// played through EditorHost). SaveReminder_FromForm takes KeepCategory (true leaves the
// category alone; SkipCategory -1 is KeepCategory true). There is no picture made from a cursor
// handle: the "view all" link uses the pointing-hand cursor.
// Where the descriptions differ: SaveDateSetup and SaveHourSetup return true for success and
// write into the reminder they are given (the commit passes its scratch copy); a bad day of
// month is error frame 1; a second click on the same hour-row box does not bind the clock
// picker again, and the picker is placed with the hour list's scroll offset; CurrentTabIndex
// and HighlightedRow are 0 after every load, and the tab strip marks tab 0; icon names are
// trimmed when they are marked in the picker; the load builds the card list once, through the
// filter's choice of "-- (All)".

#include "editing/DateSetupPage.h"
#include "editing/HoursSetupPage.h"
#include "editing/ReminderCardList.h"
#include "editing/ReminderCommit.h"
#include "editing/ReminderEditState.h"
#include "platform/Timer.h"
#include "widgets/CalendarHost.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

class CoolTab;
class DrawnCheckGroup;
class EditorHost;
class HelpPicture;
class HelpTooltip;
class MouseSurface;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class ReminderClass;
class ShapeWidget;
class ClickLabel;
class frmCalendar;
class wbButton;

class frmReminderEdit : public QWidget, private CalendarHost
{
    Q_OBJECT
public:
    static constexpr auto kCaption = "Reminders";
    static constexpr auto kHelpPage = "reminders_Reminders_Setup.html";
    static constexpr int kPageLeft = 324; // every page, in window pixels
    static constexpr int kPageTop = 32;
    // Tabs.
    enum Tab { TabDateSetup = 0, TabHoursSetup = 1, TabMessage = 2, TabSound = 3, TabMisc = 4 };

    // ---- The shared window ---------------------------------------------------------------------
    // Opens the editor without waiting for it (the toolbar's button, the notification-area menu,
    // the link command). A closed editor is loaded anew; an open one is shown and raised. Either
    // way it is the active window. `host` must outlive the window.
    static frmReminderEdit* Show(EditorHost* host);
    // The loaded editor, nullptr while it is closed.
    static frmReminderEdit* instance();
    // Destroys the editor at once without a commit (tests; the program going away).
    static void Unload();

    // A loaded editor that is not the shared one (tests make their own).
    explicit frmReminderEdit(EditorHost* host, QWidget* parent = nullptr);
    ~frmReminderEdit() override;

    EditorHost* host() const { return m_host; }

    // ---- State ---------------------------------------------------------------------------------
    ReminderEditState State;
    // Set only while an hour-row time box copies its text into the relay box.
    qint16 p4TextWrapper_Locked = 0;

    // ---- Frame (frmReminderEdit.cpp) -----------------------------------------------------------
    ShapeWidget* Shape31 = nullptr;   // backdrop of the filter row
    QLabel* Label11 = nullptr;        // "Show Category:"
    QComboBox* Combo2 = nullptr;      // the filter
    QFrame* Picture9 = nullptr;       // the card list's viewport
    MouseSurface* Picture1 = nullptr; // the list surface
    QScrollBar* VScroll2 = nullptr;   // its scroll bar
    wbButton* wbButton5 = nullptr;    // New
    wbButton* wbButton6 = nullptr;    // Delete
    wbButton* wbButton8 = nullptr;    // Copy
    wbButton* wbButton9 = nullptr;    // Paste
    wbButton* wbButton14 = nullptr;   // Help
    CoolTab* CoolTab1 = nullptr;
    wbButton* wbButton10 = nullptr;     // Run
    QWidget* TabArea = nullptr;         // shows Shape4; scrolled only on a small screen
    QScrollBar* TabScrollBar = nullptr; // beside it, on a small screen only
    ShapeWidget* Shape4 = nullptr;      // the tab frame; the pages are its children
    QLabel* Label5 = nullptr;           // the hint seen while no page is shown
    QWidget* Picture2 = nullptr;        // Date Setup page
    QWidget* Picture3 = nullptr;        // Hours Setup page
    QWidget* Picture6 = nullptr;        // Message page
    QWidget* Picture7 = nullptr;        // Sound page
    QWidget* Picture10 = nullptr;       // Misc page
    // Red error frames: 0..6 on the Date Setup page, 7 on the hour list (made by their pages
    // with makeErrorShape; null until then).
    std::array<ShapeWidget*, 8> ErrorShape{};
    // The "?" pictures by tooltip number (made by their pages with makeTooltipPicture).
    std::array<HelpPicture*, 18> TooltipPicture{};
    platform::Timer HideErrorShapeTimer; // 10000 ms, running from the load
    platform::Timer HideErrLabelTimer;   // 8000 ms, stopped at the load
    platform::Timer TableWatchTimer;     // 250 ms, running from the load: ShowTableChanges
    HelpTooltip* Tooltips = nullptr;     // holds HideToolTipTimer and TooltipHoverRect

    // ---- Card list (frmReminderEdit_Cards.cpp) -------------------------------------------------
    // Every listed row has a CardRow; only the rows in the list's viewport have controls: a few
    // pooled cards of eleven controls each, bound to the rows in view and bound again to other
    // rows as the list scrolls. What a card shows (its view) is made from the reminder when the
    // row is bound, and kept until the next rebuild once the editor changed it (the tick, the
    // icon, the live title, text and next run day of the selected card).
    struct CardRow
    {
        std::unique_ptr<ReminderCardList::CardView> view; // null until the row needs one
        bool changed = false;                             // the view holds what a view made afresh would not
        bool selectedLook = false;
        bool pressed = false; // Enabled frame drawn pressed
        qint32 bound = -1;    // the pooled card that shows the row, -1 when none
    };
    std::vector<CardRow> CardRows;
    // One pooled card: the eleven controls of one index.
    struct CardControls
    {
        ShapeWidget* Shape1 = nullptr;     // frame
        ShapeWidget* Shape2 = nullptr;     // icon backdrop
        QLabel* ReminderIconIMG = nullptr; // icon; its name in its "Tag" property
        QWidget* Image1 = nullptr;         // click target behind the icon
        ClickLabel* Label1 = nullptr;      // title
        QLabel* nextrunLabel = nullptr;
        QPlainTextEdit* Text12 = nullptr;  // text, editable
        ShapeWidget* P1ChkShape = nullptr; // Enabled frame
        ClickLabel* p1ChkImage = nullptr;  // its tick
        ClickLabel* Label3 = nullptr;      // "Enabled"
        QLabel* Label38 = nullptr;         // "Disabled for the rest of the day"
        bool shown = false;
        qint32 row = -1; // the row it shows, -1 while free
        int look = -1;   // the look it has: 1 selected, 0 normal, -1 not set yet
    };
    // The controls of row `row`, bound now when they were not (also for a row out of view,
    // until the list next scrolls); the row must be one that the list has made room for.
    CardControls& card(qint32 row);
    // Whether row `row` has controls now.
    bool cardMade(qint32 row) const;
    QLabel* Label12 = nullptr;     // "No reminders in this category"
    ClickLabel* Label15 = nullptr; // "Click here to view all the reminders"
    qint32 PressedListBox = -1;
    qint32 ListMouseUpX = 0;
    qint32 ListMouseUpY = 0;

    // Rebuilds the whole list for the filter's choice.
    void UpdateReminderView();
    // Shows what the reminder table got since the editor last looked (a message window's answer,
    // a delivery): every card takes its Enabled box, note, icon shade and next run day from its
    // reminder, keeping the title, text and icon typed into it; the selected card's pages that
    // the change touched and that hold no typing are loaded again, so its next commit writes
    // nothing the table no longer holds. Called by TableWatchTimer and before a commit; nothing
    // while a load or a commit is under way. A click on an Enabled box acts on what it shows.
    void ShowTableChanges();
    // Writes card `row`'s Enabled box into its reminder at once.
    void ApplyEnabledBox(qint32 row);
    // The selected look of card `row` (HighlightRow) and the normal look.
    void HighlightRow(qint32 Row);
    void NormalLook(qint32 Row);
    // Live changes from the pages: the selected card's title and text.
    void setSelectedCardTitle(const QString& title);
    void setSelectedCardText(const QString& textCrLf);
    // The selected card's next-run label for a next-run day, -1 for none (the preview of the
    // Date Setup page).
    void setSelectedCardNextRun(qint32 next);
    // The list's press, release and click at list-surface pixels.
    void Picture1_MouseDown(Qt::MouseButton button, const QPoint& p);
    void Picture1_MouseUp(Qt::MouseButton button, const QPoint& p);
    void Picture1_Click(const QPoint& p);
    void p1ChkImage_Click(qint32 row);
    void Label3_Click(qint32 row);
    void Text12_Click(qint32 row);
    void Label15_Click();

    // ---- Selection and list operations (frmReminderEdit_List.cpp) ------------------------------
    void SelectReminderRow(qint32 Row);
    // Selects the visible card that shows ReminderTable slot `Index`.
    void SelectReminder_Using_RListIndex(qint32 Index);
    qint32 CreateNewReminder();
    void wbButton5_Click();  // New
    void wbButton6_Click();  // Delete
    void wbButton8_Click();  // Copy
    void wbButton9_Click();  // Paste
    void wbButton14_Click(); // Help
    // Hides the cards that left the filtered category after a commit and closes the gaps.
    void UpdateRList_ByCategory(const QString& wCategory);
    // Stores the icon chosen in the picker into the selected reminder.
    void StoreChosenIcon();

    // ---- Frame routines (frmReminderEdit.cpp) --------------------------------------------------
    // The tab step: records the tab and, with a card selected, shows its page.
    void CoolTab1_TabSelected(qint32 TabI);
    // The filter's choice (the user's, or one made by code that must act like it).
    void Combo2_Click();
    void HideTabPages();
    void ShowErrorShape(qint32 n);
    void HideErrorShapes();
    // Closes the windows that serve the selected reminder, when open.
    void UnloadCalendar();
    void UnloadClock();
    // The editor's calendar picker, made on first use.
    frmCalendar& calendar();
    // For page files: a red error frame, and a "?" picture whose tooltip is number `index`.
    ShapeWidget* makeErrorShape(qint32 n, QWidget* page, const QRect& rect, bool ellipse);
    HelpPicture* makeTooltipPicture(int index, QWidget* page, int left, int top);
    // The filter's text as chosen.
    QString filterText() const;
    // Scrolls the tab area (on a small screen) so that `w`, a control of a page, is in view.
    void ensureTabAreaShows(QWidget* w);
    // Whether the window was made shorter for a small screen.
    bool smallScreen() const { return m_small; }

    // ---- Misc page (frmReminderEdit_Misc.cpp) --------------------------------------------------
    QComboBox* Combo1 = nullptr;                  // category, editable
    wbButton* wbButton11 = nullptr;               // "Delete" (category)
    wbButton* wbButton12 = nullptr;               // "Use this icon for the selected category"
    wbButton* wbButton13 = nullptr;               // "No icon"
    std::array<QWidget*, 18> IconSelectPicture{}; // the picker panels
    std::array<QLabel*, 18> IconSelIMG{};         // their pictures
    void createMiscPage();
    void UpdateCategoryLists(bool KeepFilter);
    // Draws icon `imgName` (trimmed, case ignored) into `wImg` in colour (wMode 0) or grey.
    void Set_PIC_By_ImageName(const QString& imgName, QLabel* wImg, qint32 wMode);
    void SelectIconInPicker(const QString& ImageName, bool UpdateCardIcon);
    qint32 GetSelectedIconIndex() const;
    void RefreshCardIcons();
    void Combo1_Click();
    void IconSelIMG_Click(qint32 Index);
    void wbButton11_Click();
    void wbButton12_Click();
    void wbButton13_Click();
    // The Misc page from and into a reminder (the load and the commit). Save returns false
    // when the typed category is refused (after its message); it sets State.CategoryChanged.
    void LoadMiscPage(const ReminderClass& reminder);
    bool SaveMiscPage(ReminderClass& reminder, bool KeepCategory, bool ShowMessages);

    // ---- Load and commit (frmReminderEdit_Commit.cpp) ------------------------------------------
    void ResetEditorFields();
    // The selected card's pages that the table changed since they were loaded and that hold no
    // typing, loaded again from the table (ShowTableChanges).
    void LoadPagesChangedInTable();
    // One page written into `reminder` without a message (false when a value is refused), and
    // one page loaded from `reminder`.
    bool savePage(ReminderCommit::Page page, ReminderClass& reminder);
    void loadPage(ReminderCommit::Page page, const ReminderClass& reminder);
    void LoadReminder_IntoForm(qint32 Row);
    // 0 when every check passed and the reminder was written; -1 when no card is selected or
    // a check failed (after its message and red frame when ShowMessages), and then nothing of
    // the reminder changed.
    virtual qint32 SaveReminder_FromForm(bool KeepCategory, bool ShowMessages = true);
    void wbButton10_Click(); // Run
    // The program's shutdown, by any road, before the data files are written: an open editor
    // commits the reminder it shows without a message when every check passes; one that would
    // be refused stays as it was committed last. Nothing when no editor is open.
    static void CommitOnExit();

    // ---- Date Setup page (frmReminderEdit_DateSetup.cpp) ---------------------------------------
    DrawnCheckGroup* p2Chk = nullptr;       // boxes 0..31: p2ChkShape, p2ChkImage, p2ChkLabel
    QLineEdit* Text1 = nullptr;             // every N weeks
    QLineEdit* Text2 = nullptr;             // day of month ("2nd")
    QLineEdit* Text3 = nullptr;             // every N days
    std::array<QLineEdit*, 2> Text4{};      // 0 exact date, 1 start date
    std::array<QRadioButton*, 4> Option1{}; // 0/1 exact "This:"/"Next:", 2/3 start
    QButtonGroup* Option1Group = nullptr;   // 0 and 1
    QWidget* Picture8 = nullptr;            // holds Option1(2) and (3)
    QButtonGroup* Option1StartGroup = nullptr;
    std::array<wbButton*, 2> wbButton2{}; // "Set"
    QLabel* Label27 = nullptr;            // next run, week-day rule
    QLabel* Label36 = nullptr;            // next run, every-N-days rule
    QLabel* ErrLabel = nullptr;           // "You can't use a start date with an Exact date reminder."
    ShapeWidget* dateTypeHLBox = nullptr;
    void createDateSetupPage();
    void ClearDateChecks();
    void DateCheck_Changed(qint32 Box);
    void DateCheck_Unticked(qint32 Box);
    void Option1_Click(qint32 Index);
    qint32 SetExactDate_EveryYear(bool Enable);
    void Text4_SetDate_FromCalendar(qint32 Index, const QString& NewDate);
    // The date picker's date for box WorkI (CalendarHost).
    void deliverCalendarDate(qint32 WorkI, const QString& text) override
    {
        Text4_SetDate_FromCalendar(WorkI, text);
    }
    void wbButton2_Click(qint32 Index);
    void LoadDateSetupPage(const ReminderClass& reminder);
    // Writes the page into `reminder`; false when a value is refused (with its message and
    // red frame when ShowMessages).
    bool SaveDateSetup(ReminderClass& reminder, bool ShowMessages);
    // The preview: the selected card's next-run label and the page's labels.
    void UpdateNextRunView();
    // Frames the group of date rule DateType (0..4) with the highlight box; hides it otherwise.
    void HighlightDateType(qint32 DateType);
    // The page's rules and what it shows; the controls mirror it (editing/DateSetupPage.h).
    DateSetupPage DatePage;
    // The typed texts into DatePage, and DatePage into the controls.
    void readDatePage();
    void showDatePage();
    int m_dateSync = 0;

    // ---- Hours Setup page (frmReminderEdit_HoursSetup.cpp) -------------------------------------
    DrawnCheckGroup* p3Chk = nullptr;     // 0 "At", 1 "When the program starts"
    QLineEdit* Text5 = nullptr;           // "At" time
    QLineEdit* Text6 = nullptr;           // interval
    QLineEdit* Text7 = nullptr;           // "starting at" time
    QLineEdit* Text13 = nullptr;          // "until" time
    std::array<wbButton*, 3> wbButton1{}; // "Add to list"
    QFrame* Picture5 = nullptr;           // the hour list's frame
    QWidget* Picture4 = nullptr;          // its rows
    QScrollBar* VScroll1 = nullptr;
    // Not made: the clock picker binds the row box itself, so no relay box stands between them.
    QLineEdit* p4TextWrapper = nullptr;
    DrawnCheckGroup* p4Chk = nullptr; // row boxes: P4ChkShape, p4ChkImage
    std::vector<QLabel*> hrDelLabel;  // the "x" of each row
    std::vector<QLabel*> p4label;     // row captions, counted over the whole list
    std::vector<QLineEdit*> p4Text;   // row time boxes, counted over the whole list
    std::vector<ShapeWidget*> p4BackShape;
    platform::Timer hrDelTimer;         // 100 ms
    platform::Timer frmClockFocusTimer; // 200 ms
    QRect HourDeleteHoverRect;
    void createHoursSetupPage();
    void ClearHourChecks();
    void UpdateHourSetupView(const ReminderClass& reminder);
    // Writes the hour rows into `reminder`; false when a row is refused (with its message and
    // red frame 7 when ShowMessages).
    bool SaveHourSetup(ReminderClass& reminder, bool ShowMessages);
    void ShowClockPicker(const QString& BoxName, qint32 Index);
    void wbButton1_Click(qint32 Index);
    // The page's rules and its rows; the controls mirror it (editing/HoursSetupPage.h).
    HoursSetupPage HoursPage;
    qint32 hrDelTimerTag = -1; // the hovered "x", -1 when none
    void EveryStartCheck_Changed(qint32 i);
    void HourRowCheck_Changed(qint32 row, bool enabled);
    void hrDelLabel_Click(qint32 Index);
    void hrDelLabel_MouseDown(qint32 Index);
    void hrDelLabel_MouseUp(qint32 Index);
    void hrDelLabel_MouseMove(qint32 Index);
    void hrDelTimer_Timer();
    void frmClockFocusTimer_Timer();
    // The typed texts and ticks into HoursPage, and HoursPage's templates into the controls.
    void readHoursPage();
    void showHourTemplates();
    // Makes row controls up to the given counts (kept, hidden when not needed, until the close).
    void ensureHourRowControls(int rows, int labels, int boxes, int stripes);

    // ---- Message page (frmReminderEdit_Message.cpp) --------------------------------------------
    QLineEdit* Text9 = nullptr;             // title
    QPlainTextEdit* Text8 = nullptr;        // text
    std::array<QRadioButton*, 3> Option2{}; // display mode
    QButtonGroup* Option2Group = nullptr;
    DrawnCheckGroup* p6Chk = nullptr;     // 0..3 action rows, 4 "Minimize all running applications"
    std::array<QLineEdit*, 4> Text10{};   // action captions
    std::array<QLabel*, 4> Label32{};     // action functions
    std::array<wbButton*, 4> wbButton3{}; // "Edit"
    void createMessagePage();
    void ClearMessageChecks();
    // The page's part of ResetEditorFields.
    void ResetMessagePage();
    void UpdateFunctions(const ReminderClass& wOBJ, bool UpdateTitle);
    void FunctionCheck_Changed(qint32 i);
    void Option2_Click(qint32 Index);
    void wbButton3_Click(qint32 Index);
    void LoadMessagePage(const ReminderClass& reminder);
    void SaveMessagePage(ReminderClass& reminder);
    // Closes the action dialog, when open.
    void UnloadActionDialog();

    // ---- Sound page (frmReminderEdit_Sound.cpp) ------------------------------------------------
    DrawnCheckGroup* p7Chk = nullptr; // 0 "Play a sound file ...", 1 "System beep"
    QLineEdit* Text11 = nullptr;      // sound file
    wbButton* wbButton4 = nullptr;    // Play
    wbButton* wbButton7 = nullptr;    // browse
    void createSoundPage();
    void ClearSoundChecks();
    // The page's part of ResetEditorFields.
    void ResetSoundPage();
    void SoundCheck_Changed(qint32 Box);
    void wbButton4_Click();
    void wbButton7_Click();
    void LoadSoundPage(const ReminderClass& reminder);
    void SaveSoundPage(ReminderClass& reminder);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void buildFrame();
    void AdjustForSmallScreen();
    void tooltipMoved(int index, const QPoint& local);
    // Card rows.
    CardControls& makeCard();
    // What row `row` shows, made from its reminder when it has no view yet.
    ReminderCardList::CardView& rowView(int row);
    // Gives the row's card back to the pool (hidden only when no other row takes it).
    void releaseCard(int row);
    void hideFreeCards();
    // Hides or shows a listed row (its data and, when bound, its controls).
    void showCard(int row, bool on);
    void placeCard(int row, int top);
    // Pushes row data into the row's controls, when they are bound.
    void applyCard(int row);
    // Binds the listed rows that lie in the list's viewport and frees the cards of the others.
    void showRowsInView();
    void drawTick(int row, bool shown);
    // Every card row's view made afresh from its reminder, keeping what the editor put into it.
    void refreshCardViews();
    // The table's change count when ShowTableChanges last looked.
    quint64 m_seenTableChanges = 0;
    // Above 0 while a commit runs (its message boxes run the event loop).
    int m_commitDepth = 0;
    void drawCardIcon(int row, const QString& name, bool grey);
    void setCardLook(qint32 Row, bool selected);
    void pressListBox(int row, bool pressed);
    int hitEnabledFrame(const QPoint& p) const;
    int hitCard(const QPoint& p) const;
    void Text12_Change(CardControls& c);
    void applyFilterItems(const QStringList& items);
    void chooseFilterItem(int index, bool raiseClick);

    EditorHost* m_host;
    std::unique_ptr<frmCalendar> m_calendar;
    bool m_small = false;
    // The filter item that the card list shows (put back when a commit refuses a change).
    QString m_appliedFilter;
    int m_cardTextGuard = 0;
    // The pooled cards; each shows one row or none.
    std::vector<std::unique_ptr<CardControls>> m_cardPool;
};
