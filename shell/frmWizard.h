#pragma once

#include "shell/MainForm.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class clsRegistryAccess;
class wbButton;
template <typename Window>
class SharedWindow;

// "Setup Wizard": six pages that ask a new user for the date format, place the toolbar, let
// them try auto-hide with its hide mode and ask whether the program starts at login. While it
// is open the toolbar does not hide or shrink by itself (it holds one hide lock). "Finish"
// stores the answers in the settings, writes them to the settings file with the toolbar's place
// and "First Time" done, and writes or removes the autostart entry; closing it
// otherwise brings the toolbar back where it stood and stores nothing. Either way the help
// viewer then opens on the toolbar's page. One shared window, destroyed when it closes.
class frmWizard : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Setup Wizard";
    // The client size in pixels (7425 by 5340 twips).
    static constexpr int ClientWidth = 495;
    static constexpr int ClientHeight = 356;
    static constexpr int PageCount = 6;
    // The page that asks for the date format; its "Next >" refuses one that cannot be used.
    static constexpr int DateFormatPage = 1;
    static constexpr const char* HelpPage = "toolbar.html";

    // Opens the wizard: one second after a first start, and for the link command
    // "config:setup_wizard". A closed wizard is loaded anew on page 1 (on the toolbar that the
    // alerts use) and centred on the screen; an open one is only shown and raised. Either way it
    // is the active window.
    static frmWizard* showWizard();
    // The loaded wizard, or nullptr.
    static frmWizard* instance();
    // Destroys the wizard at once without its closing steps (tests).
    static void Unload();
    ~frmWizard() override;

    static QString invalidDateFormatMessage(const QString& typed);

    // ---- Controls -------------------------------------------------------------------------------
    std::array<QWidget*, PageCount> PagesPicBox{};
    std::array<QLabel*, PageCount> Label3{}; // the steps list
    wbButton* PreviousButton = nullptr;      // wbButton3(0) "< Previous"
    wbButton* NextButton = nullptr;          // wbButton3(1) "Next >" / "Finish"
    QLineEdit* Text1 = nullptr;              // the date format
    std::array<QRadioButton*, 4> Option1{};  // "Top-left", "Top-center", "Top-right", "Manual:"
    QCheckBox* Check1 = nullptr;             // "Enable AutoHide"
    std::array<QRadioButton*, 2> Option2{};  // "System tray:", "Shrink:"
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label20 = nullptr;
    wbButton* TestHideButton = nullptr;
    QCheckBox* Check2 = nullptr; // "Load Tolvane on startup"

    qint32 CurrentPage() const { return m_page; }
    bool Finished() const { return m_finished; }
    bool testBusy() const { return m_testBusy; }
    // The toolbar's top and left when the wizard opened, in twips.
    qint32 SavedTop() const { return m_savedTop; }
    qint32 SavedLeft() const { return m_savedLeft; }

    // ---- Events ---------------------------------------------------------------------------------
    // Index 0 "< Previous", 1 "Next >" / "Finish".
    void wbButton3_Click(int Index);
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Label11_Click();
    void Label12_Click();
    void Label20_Click();
    void TestHideButton_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmWizard(MainForm* toolbar);
    static SharedWindow<frmWizard>& shared();

    void createControls();
    void createPages();
    void Form_Load();
    void SelectStep(int page);
    void LoadDateFormat();
    // Waits `ms` on the millisecond clock, letting window events run; stops early when the
    // wizard closes meanwhile.
    void WaitMs(int ms);
    void SaveWizardSettings();
    void Form_QueryUnload();
    clsRegistryAccess& registry();

    QPointer<MainForm> m_toolbar;
    MainForm::HideLock m_lock;
    qint32 m_page = 0;
    bool m_finished = false;
    bool m_closed = false;
    bool m_testBusy = false;
    qint32 m_savedTop = 0;
    qint32 m_savedLeft = 0;
    std::unique_ptr<clsRegistryAccess> m_registry;
};
