#pragma once

#include "editing/QuickAddModel.h"
#include "editing/WizardHost.h"
#include "platform/Timer.h"

#include <QWidget>

#include <array>
#include <memory>

class DrawnCheckGroup;
class HelpTooltip;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class frmCalendar;
class wbButton;

// "Add new reminder": a one-page form that makes a reminder for today, tomorrow or a date, at up
// to four times of that day. Its reminder waits in a pending slot of the table from the load on;
// Ok and More Options make it an ordinary reminder, Cancel and the close box drop it. No window,
// menu or command opens this form yet; Show is its way in.
class frmQuickAddReminder : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Add new reminder";
    static constexpr int ClientWidth = 310;
    static constexpr int ClientHeight = 396;
    static constexpr const char* HelpPage = "reminders_Add_New_Reminder.html";

    // Shows the form, loading it (and its pending reminder) first when it is not loaded.
    static frmQuickAddReminder* Show(std::shared_ptr<WizardHost> host);
    static frmQuickAddReminder* instance();
    // Destroys the form at once, as its close box would (tests; the program going away).
    static void Unload();
    ~frmQuickAddReminder() override;

    QuickAddModel model;

    // Boxes 0 "At Start up", 1 to 3 "At ", 4 "Today", 5 "Tomorrow", 6 "On:".
    DrawnCheckGroup* p2Chk = nullptr;
    QLineEdit* Text5 = nullptr;    // the "On:" date
    wbButton* wbButton2 = nullptr; // "Set"
    std::array<QLineEdit*, 3> hText{};
    QLineEdit* Text1 = nullptr;      // title
    QPlainTextEdit* Text3 = nullptr; // text
    QComboBox* Combo1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    wbButton* wbButton3 = nullptr;            // "Ok"
    wbButton* wbButton4 = nullptr;            // "Cancel"
    wbButton* wbButton1 = nullptr;            // "More Options"
    wbButton* wbButton10 = nullptr;           // Run
    std::array<QWidget*, 6> TooltipPicture{}; // help pictures 50 to 55
    frmCalendar* frmCalendarCopy = nullptr;
    HelpTooltip* tooltips = nullptr;
    platform::Timer frmClockFocusTimer{200, false};

    // The form's own press and release (left button) at its pixels: the drawn check boxes.
    void Form_MouseDown(Qt::MouseButton Button, const QPoint& p);
    void Form_MouseUp(Qt::MouseButton Button, const QPoint& p);
    void wbButton3_Click();
    void wbButton4_Click();
    void wbButton1_Click();
    void wbButton10_Click();
    void wbButton2_Click();
    // Opens the clock picker for time box i (0 to 2) unless it is open for that box already.
    void ShowClockPicker(int i);
    void frmClockFocusTimer_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmQuickAddReminder(std::shared_ptr<WizardHost> host);
    void Form_Load();
    void createControls();
    void FillCategoryCombo();
    void readForm();
    void showTicks();
    void closeByCode();

    std::shared_ptr<WizardHost> m_host;
    bool m_closingByCode = false;
};
