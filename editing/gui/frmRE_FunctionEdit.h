#pragma once

#include "editing/FunctionEdit.h"

#include <QPoint>
#include <QWidget>
#include <QtGlobal>

#include <array>

class DrawnCheckGroup;
class QLabel;
class QLineEdit;
class wbButton;

// The action dialog: what one action button of a reminder opens (a page or a file) and in which
// window size. Borderless, modeless, owned by the reminder editor and centred on it. It keeps
// the reminder by its id pair and finds it again on Ok, so it never writes into a reminder that
// has been deleted or has moved to another slot; Ok writes the slot and reports it, Cancel and
// Esc close without a change. One shared instance, loaded on the first "Edit".
class frmRE_FunctionEdit : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 341;
    static constexpr int ClientHeight = 169;

    // "Edit" on the editor's Message page: shows the dialog (loaded on first use, reused while
    // open) on action slot `index` of the reminder in ReminderTable slot `tableSlot`, owned by
    // `owner`. Nothing when that slot holds no reminder.
    static frmRE_FunctionEdit* Open(QWidget* owner, qint32 tableSlot, qint32 index);
    // The loaded dialog; nullptr while it is closed.
    static frmRE_FunctionEdit* instance();
    // Closes the dialog without writing anything (another card selected, another page shown,
    // the reminder deleted, the filter changed, the editor closing). Nothing when it is closed.
    static void Unload();

    // The reminder whose slot is edited, by its id pair, and the slot 0..3.
    qint32 WorkID = 0;
    qint32 WorkID2 = 0;
    qint32 WIndex = 0;

    // Shows slot WIndex of the reminder.
    void UpdateView();
    // "Ok", "Cancel", "...".
    void wbButton1_Click();
    void wbButton2_Click();
    void wbButton3_Click();

    // Box 0 "Open page:", 1 "Open file:", 2 "Normal", 3 "Minimized", 4 "Maximized".
    DrawnCheckGroup* p0Chk = nullptr;
    std::array<QLineEdit*, 2> Text10{}; // the address, the path
    QLabel* Label3 = nullptr;           // " Function Setup"
    wbButton* wbButton1 = nullptr;      // "Ok"
    wbButton* wbButton2 = nullptr;      // "Cancel"
    wbButton* wbButton3 = nullptr;      // "..." browse for the file

signals:
    // Ok wrote action slot `index` of the reminder now in ReminderTable slot `tableSlot`.
    void slotWritten(qint32 tableSlot, qint32 index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    ~frmRE_FunctionEdit() override;

private:
    explicit frmRE_FunctionEdit(QWidget* owner);

    // The ticks and texts of the controls, and back.
    FunctionEdit::State readState() const;
    void showState(const FunctionEdit::State& state);
    void boxChanged(int box);
    void centreOnOwner();
};
