#pragma once

#include "editing/AddReminderWizardModel.h"
#include "editing/WizardHost.h"
#include "editing/gui/BuiltLater.h"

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
    // then serves it until it closes); it is then the active window.
    static frmAddReminderWizard* Show(std::shared_ptr<WizardHost> host);
    // The loaded wizard; nullptr while it is closed.
    static frmAddReminderWizard* instance();
    // Destroys the wizard at once without storing anything (tests; the program going away).
    static void Unload();
    ~frmAddReminderWizard() override;

    AddReminderWizardModel model;

    // The frame and the Type page are made before the first picture, the other pages and the
    // date pickers just after it or when one of their controls is first asked for.
    template <typename T>
    using Later = editinggui::BuiltLater<T, frmAddReminderWizard>;
    // Makes the controls that wait, once; a loaded wizard then fills them in as its load does.
    void buildLaterControls();

    // ---- Controls --------------------------------------------------------------------------
    std::array<QWidget*, 8> PagesPicBox{};
    std::array<QLabel*, 8> Label3{};      // the step list
    std::array<wbButton*, 2> wbButton3{}; // "< Previous", "Next >"/"Finish"
    // Type page
    std::array<QRadioButton*, 6> Option2{};
    std::array<Later<editinggui::ClickLabel>, 15> Label5 =
        editinggui::builtLaterArray<editinggui::ClickLabel, 15>(this); // 0..13 Type page, 14 Time page
    // Date page
    std::array<Later<QWidget>, 6> DateParsPictureBox = editinggui::builtLaterArray<QWidget, 6>(this);
    Later<QLineEdit> Text1{this};
    Later<wbButton> wbButton1{this};
    std::array<Later<wbButton>, 2> wbButton4 = editinggui::builtLaterArray<wbButton, 2>(this);
    Later<QLabel> Label20{this};
    Later<QLabel> Label21{this};
    std::array<Later<QCheckBox>, 7> Check1 = editinggui::builtLaterArray<QCheckBox, 7>(this);
    Later<QLabel> Label13{this};
    Later<QWidget> Shape4{this};
    std::array<Later<editinggui::ClickLabel>, 35> DaysLabel =
        editinggui::builtLaterArray<editinggui::ClickLabel, 35>(this);
    Later<QLineEdit> Text2{this};
    Later<QLabel> Label16{this};
    Later<QLineEdit> Text3{this};
    Later<wbButton> wbButton2{this};
    Later<QLabel> Label19{this};
    Later<QLabel> Label22{this};
    // Time page
    Later<QCheckBox> Check2{this};
    std::array<Later<QCheckBox>, 8> Check3 = editinggui::builtLaterArray<QCheckBox, 8>(this);
    std::array<Later<QLineEdit>, 8> Text4 = editinggui::builtLaterArray<QLineEdit, 8>(this);
    Later<QLabel> Label26{this};
    // Display mode page
    std::array<Later<QRadioButton>, 3> Option3 = editinggui::builtLaterArray<QRadioButton, 3>(this);
    std::array<Later<editinggui::ClickLabel>, 3> Label28 =
        editinggui::builtLaterArray<editinggui::ClickLabel, 3>(this);
    Later<QCheckBox> Check4{this};
    // Message page
    Later<QPlainTextEdit> Text5{this};
    Later<QWidget> samplePicture1{this};
    Later<QPlainTextEdit> Text6{this};
    Later<QWidget> samplePicture2{this};
    Later<QLabel> Label32{this};
    // Misc* page
    Later<QLineEdit> Text7{this};
    Later<QComboBox> Combo1{this};
    // Start date page
    std::array<Later<QRadioButton>, 2> Option1 = editinggui::builtLaterArray<QRadioButton, 2>(this);
    Later<QLineEdit> Text8{this};
    Later<wbButton> wbButton5{this};
    Later<QLabel> Label41{this};
    Later<QLabel> Label42{this};
    // The three date pickers: exact date, birthday, start date.
    Later<frmCalendar> frmCalendarCopy{this};
    Later<frmCalendar> FrmCalendarCopy2{this};
    Later<frmCalendar> FrmCalendarCopy3{this};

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
    void connectLaterHandlers();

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
    // The later controls are made (or being made); the load has run.
    bool m_laterBuilt = false;
    bool m_loaded = false;
};
