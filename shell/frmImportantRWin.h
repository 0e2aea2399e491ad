#pragma once

#include "widgets/WholeLines.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <vector>

class QFont;
class wbButton;

// The alert window of display modes 1 and 2: a small borderless, always-on-top window with the
// reminder's text, up to four action buttons that open a page or a file, "Options" (the reminder
// options menu) and "X", which closes the window or, while reminders wait in it (" >"), shows the
// next one. The message windows beside the toolbar are one instance each; the centred window is
// the one with IsVIReminder set. MessageWinRoutines creates, places and shows them.
//
// Closing the window frees its entries in MessageWinRoutines' tables and destroys the window
// (deferred, so a handler of its own buttons may close it).
class frmImportantRWin : public QWidget
{
    Q_OBJECT
public:
    // The design size of the window (Shape1) in pixels, and the action buttons' geometry.
    static constexpr int DesignWidth = 253;
    static constexpr int DesignHeight = 77;
    static constexpr int ButtonHeight = 17;
    static constexpr int FirstButtonTop = 56;
    static constexpr int RowGap = 4;
    static constexpr int MaxActionButtonWidth = 158;

    explicit frmImportantRWin(QWidget* parent = nullptr);
    ~frmImportantRWin() override;

    // The id pair of the reminder on show.
    qint32 r_ID = 0;
    qint32 r_ID2 = 0;
    // This window's entry in MessageWinRoutines::MessageWindowTable or, for the centred window,
    // in CenteredWindowQueue.
    qint32 CurListIndex = -1;
    // True for the centred window.
    bool IsVIReminder = false;

    // Entry indexes (in the same table or queue) of the reminders waiting here, oldest first.
    const std::vector<qint32>& QueuedList() const { return m_queuedList; }
    qint32 QueuedCount() const { return qint32(m_queuedList.size()); }

    // The action buttons' functions, copied from the reminder's FunctionSlots.
    std::array<quint8, 4> ButtonFunctionType{};
    std::array<QString, 4> ButtonFunctionPath;
    std::array<quint8, 4> ButtonWindowMode{};

    // Appends the entry to the waiting reminders; "X" becomes " >".
    void AddReminder(qint32 ReminderIndex);
    // Shows the reminder of ReminderTable slot SlotIndex and sizes the window to it: 253 pixels
    // wide and 78, 99, 120 or 141 high for up to one, two, three or four action buttons.
    void UpdateWindow(qint32 SlotIndex);
    // "X": closes the window when nothing waits; otherwise shows the next waiting reminder that
    // still exists, skipping deleted ones, and closes the window when none is left. The options
    // menu runs it after acting on the window's reminder.
    void wbButton3_Click();
    // "Options": the reminder options menu for the reminder on show (found again by its id pair),
    // or a message when it was deleted.
    void wbButton2_Click();
    // An action button: opens its page or file; a button without a path does nothing.
    void wbButton1_Click(int Index);

    // Frees this window's entry and those of the reminders waiting in it, hides the window and
    // destroys it (deferred). Also what closing it from the desktop does.
    void Unload();
    // True once Unload has run: the window is on its way out.
    bool isUnloading() const { return m_unloading; }

    // ---- Controls ------------------------------------------------------------------------------
    widgets::WholeLinesBox* Text1 = nullptr;
    // The action buttons; element 0 is made with the window, 1 to 3 when first needed.
    std::vector<wbButton*> wbButton1;
    wbButton* wbButton2 = nullptr; // "Options"
    wbButton* wbButton3 = nullptr; // "X" / " >" / " X"
    // The frame around the window; its size is the window's size.
    QRect Shape1{0, 0, DesignWidth, DesignHeight};

    // The font of the text and the buttons ("MS Sans Serif" 8.25 point).
    static QFont designFont();
    // How many lines `text` takes in Text1 at its design width, wrapped lines included; an empty
    // text is one line.
    static int wrappedLineCount(const QString& text, const QFont& font, int width);
    // Whether Text1 shows its vertical scroll bar (set by UpdateWindow).
    bool textScrollBarShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    wbButton* actionButton(int k);
    // Frees the entry at `place` in this window's own table or queue.
    void freeEntry(qint32 place);

    std::vector<qint32> m_queuedList;
    bool m_unloading = false;
};
