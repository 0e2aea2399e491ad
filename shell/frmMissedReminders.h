#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <vector>

class QLabel;
namespace widgets {
class PlaceWhenFramed;
}
class QListWidget;
class QListWidgetItem;
struct EngineMoment;

// One row of the missed list.
struct MissedEntry
{
    QString Text; // the row as shown
    qint32 rs_ID = 0;
    qint32 rs_ID2 = 0;
    qint32 Day = 0; // DayNumber of the missed run day (today for a "Today" row)
};

// "Missed Reminders": the list, shown once at start-up beside the toolbar, of the reminders
// whose time passed without a delivery, today or on their last run day before today. A double
// click on a row delivers that reminder now. The window exists from the list's load until its
// close box (or the toolbar) ends it.
class frmMissedReminders : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Missed Reminders";
    // Pixels: the height of one row, the narrowest row width, the list's place.
    static constexpr int RowHeight = 16;
    static constexpr int MinimumTextWidth = 180;
    static constexpr int ListLeft = 4;
    static constexpr int ListTop = 4;
    // Distance between the toolbar and the window, in pixels.
    static constexpr int ToolbarGap = 15;

    // Called once at the end of start-up, after the data files are read: collects the missed
    // reminders, marks them in the table, fills, sizes and places the list next to the toolbar
    // and shows it when it holds a row. With no row the window stays loaded and hidden.
    static void LoadAndShow_MissedReminders();
    // The same, split for a start-up that wants its first picture soon: collects the missed
    // reminders and, when there is a row, loads and shows the window as LoadAndShow_MissedReminders
    // does and returns true. With no row it loads nothing and returns false; LoadHidden then
    // loads the empty, hidden window later, without collecting again.
    static bool ShowIfAnyMissed();
    static void LoadHidden();
    // The loaded window; nullptr before the load and after its close box.
    static frmMissedReminders* instance();
    // Ends the window (tests; the toolbar going away takes it along).
    static void Unload();

    // The rows for ReminderTable at `now`, latest day first (same day: table order). Marks every
    // listed reminder with today in rs_LastExecutedDate and lets the date rule write its anchors,
    // as the list does at start-up.
    static std::vector<MissedEntry> collectMissedReminders(const EngineMoment& now);

    // The rows on List1, in its order.
    std::vector<MissedEntry> MissedList;

    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;        // "Double click to view"
    QLabel* GetWidthLabel = nullptr; // hidden; measures row widths

    // Double click on List1: delivers the reminder of the selected row, found again by its id
    // pair; nothing without a selection or when that reminder is gone. The row stays.
    void List1_DblClick();
    // Lays the list and the label out for the client size; nothing while minimised or when
    // narrower or lower than 50 pixels.
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    frmMissedReminders();
    // Loads the window with `rows`, fills, sizes and places it, and shows it when not empty.
    static void loadWith(std::vector<MissedEntry> rows);
    // Fills List1 from MissedList and sizes and places the window.
    void showRows();
    // The width of a row's text in pixels, measured through GetWidthLabel.
    int measureText(const QString& text);
    // Sizes and places the window next to the toolbar for a text width and a client height.
    void placeNextToToolbar();

    int m_textWidth = MinimumTextWidth;
    int m_clientHeight = 0;
    // The placement counts with the frame (title and borders), which the window manager tells
    // only after the first show; it is then made once more.
    widgets::PlaceWhenFramed* m_placer = nullptr;
};
