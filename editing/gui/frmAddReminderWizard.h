#pragma once

#include "editing/AddReminderWizardModel.h"
#include "editing/WizardHost.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class frmCalendar;
class wbButton;
namespace editinggui {
class ClickLabel;
}

// "Add new reminder": the eight-page wizard that leads a new user through one new reminder
// (Type, Date, Time, Display mode, Message, Misc*, Start date, Finished) and stores it in the
// reminder table on "Finish". One shared modeless window: shown again while loaded it keeps its
// pages; closed, it is unloaded. While it is loaded the toolbar may not hide or shrink.
//
// Its files: frmAddReminderWizard.cpp (loading, navigation, closing, page state),
// frmAddReminderWizard_Pages.cpp (the pages and their controls), frmAddReminderWizard_Handlers.cpp
// (what the controls do while the user fills the pages in). The rules are AddReminderWizardModel.
class frmAddReminderWizard : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Add new reminder";
    static constexpr int ClientWidth = 497;
    static constexpr int ClientHeight = 358;
    static constexpr const char* QuitQuestion =
        "The new reminder hasn't been created yet.\r\nDo you want to quit the wizard ?";

    // Shows the wizard without waiting for it, loading it first when it is not loaded (the host
    // then serves it until it closes); giveFocus also gives it the focus.
    static frmAddReminderWizard* Show(std::shared_ptr<WizardHost> host, bool giveFocus = false);
    // The loaded wizard; nullptr while it is closed.
    static frmAddReminderWizard* instance();
    // Destroys the wizard at once without storing anything (tests; the program going away).
    static void Unload();
    ~frmAddReminderWizard() override;

    AddReminderWizardModel model;

    // ---- Controls --------------------------------------------------------------------------
    std::array<QWidget*, 8> PagesPicBox{};
    std::array<QLabel*, 8> Label3{};      // the step list
    std::array<wbButton*, 2> wbButton3{}; // "< Previous", "Next >"/"Finish"
    // Type page
    std::array<QRadioButton*, 6> Option2{};
    std::array<editinggui::ClickLabel*, 15> Label5{}; // 0..13 Type page, 14 Time page
    // Date page
    std::array<QWidget*, 6> DateParsPictureBox{};
    QLineEdit* Text1 = nullptr;
    wbButton* wbButton1 = nullptr;
    std::array<wbButton*, 2> wbButton4{};
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    std::array<QCheckBox*, 7> Check1{};
    QLabel* Label13 = nullptr;
    QWidget* Shape4 = nullptr;
    std::array<editinggui::ClickLabel*, 35> DaysLabel{};
    QLineEdit* Text2 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Text3 = nullptr;
    wbButton* wbButton2 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label22 = nullptr;
    // Time page
    QCheckBox* Check2 = nullptr;
    std::array<QCheckBox*, 8> Check3{};
    std::array<QLineEdit*, 8> Text4{};
    QLabel* Label26 = nullptr;
    // Display mode page
    std::array<QRadioButton*, 3> Option3{};
    std::array<editinggui::ClickLabel*, 3> Label28{};
    QCheckBox* Check4 = nullptr;
    // Message page
    QPlainTextEdit* Text5 = nullptr;
    QWidget* samplePicture1 = nullptr;
    QPlainTextEdit* Text6 = nullptr;
    QWidget* samplePicture2 = nullptr;
    QLabel* Label32 = nullptr;
    // Misc* page
    QLineEdit* Text7 = nullptr;
    QComboBox* Combo1 = nullptr;
    // Start date page
    std::array<QRadioButton*, 2> Option1{};
    QLineEdit* Text8 = nullptr;
    wbButton* wbButton5 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label42 = nullptr;
    // The three date pickers: exact date, birthday, start date.
    frmCalendar* frmCalendarCopy = nullptr;
    frmCalendar* FrmCalendarCopy2 = nullptr;
    frmCalendar* FrmCalendarCopy3 = nullptr;

    // The point of the last click on the month-day grid, in the month panel's pixels.
    qint32 GridClickX = 0;
    qint32 GridClickY = 0;

    // ---- Handlers (public so that tests can drive them) ---------------------------------------
    // "< Previous" (0) and "Next >"/"Finish" (1).
    void wbButton3_Click(int Index);
    void Option2_Click(int Index);
    void Label5_Click(int Index);
    void Option3_Click(int Index);
    void DaysLabel_Click(int Index);
    // A click on the month panel at (x, y).
    void Grid_Click(int x, int y);
    void wbButton4_Click(int Index);
    // The calendar buttons of the exact date (wbButton1), the birthday (wbButton2) and the start
    // date (wbButton5).
    void openCalendar(int Which);
    void timeChanged();
    void Text5_Change();
    // The step list: the label of Page bold and blue, the others plain.
    void HighlightStepLabel(int Page);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmAddReminderWizard(std::shared_ptr<WizardHost> host);

    void Form_Load();
    void InitWizard();
    void createFrame();
    void createTypePage(QWidget* page);
    void createDatePage(QWidget* page);
    void createExactDatePanel(QWidget* panel);
    void createWeekdayPanel(QWidget* panel);
    void createMonthPanel(QWidget* panel);
    void createEveryXDaysPanel(QWidget* panel);
    void createBirthdayPanel(QWidget* panel);
    void createTimePage(QWidget* page);
    void createDisplayModePage(QWidget* page);
    void createMessagePage(QWidget* page);
    void createMiscPage(QWidget* page);
    void createStartDatePage(QWidget* page);
    void createFinishedPage(QWidget* page);
    void connectHandlers();

    // The page state from the controls, and back where a check changed it.
    void readPages();
    void showPages();
    void showPage(int p);
    void showHourState();
    void UpdateMessagePreview();
    void placeDateTexts();

    std::shared_ptr<WizardHost> m_host;
    std::unique_ptr<WizardHost::HideLock> m_hideLock;
    QButtonGroup* m_typeGroup = nullptr;
    QButtonGroup* m_displayGroup = nullptr;
    QButtonGroup* m_startGroup = nullptr;
    // The next close is the wizard's own ("Finish"), which asks nothing.
    bool m_closingByCode = false;
    // While the controls are being filled from the page state, their change handlers wait.
    bool m_filling = false;
};
