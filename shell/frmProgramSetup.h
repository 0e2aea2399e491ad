#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

template <typename Window>
class SharedWindow;
class DrawnCheckGroup;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class clsRegistryAccess;
class wbButton;

// "Setup": the dialog in which the user changes the visual effects, auto-hide with its wait
// time and hide mode, the date format and whether the program starts at login. "Ok" puts the
// choices into the setting globals at once (the registry gets them at exit) and writes or
// deletes the start-at-login entry at once; "Cancel" and the close box leave everything as it
// was. One shared window, loaded when shown and destroyed when closed.
class frmProgramSetup : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Setup";
    // The client size in pixels.
    static constexpr int ClientWidth = 317;
    static constexpr int ClientHeight = 342;
    // The drawn check boxes.
    enum Box { UseShadows = 0, UseTransparency = 1, EnableAutoHide = 2, RunAtStartUp = 3 };
    // The wait time the dialog accepts, in seconds (the milliseconds must fit 32 bits).
    static constexpr qint32 MinimumWaitSeconds = 2;
    static constexpr qint32 MaximumWaitSeconds = 2147483;

    // Opens the dialog without waiting for it, from the notification-area menu ("Setup...")
    // and the link command "config:program_setup". A closed dialog is loaded anew (it reads the
    // settings and the start-up entry) and shown centred on the screen; an open one is only
    // shown and raised. Either way it is the active window.
    static frmProgramSetup* Show();
    // The loaded dialog; nullptr while it is closed.
    static frmProgramSetup* instance();
    // Destroys the dialog at once without saving (tests; the program going away).
    static void Unload();

    // The messages of refused entries.
    static QString waitTimeMessage();
    static QString dateFormatMessage();
    // The wait time typed, in whole seconds: the number at the start of the trimmed text ("."
    // as the decimal point), halves to even; nothing when it is below 2 seconds. A longer time
    // than MaximumWaitSeconds is taken as that.
    static std::optional<qint32> parseWaitSeconds(const QString& text);

    // Boxes 0 to 3: "Use shadows", "Use Transparency", "Enable AutoHide", "Run at start up".
    DrawnCheckGroup* p2Chk = nullptr;
    QLineEdit* Text1 = nullptr;       // date format
    QLineEdit* Text2 = nullptr;       // wait time in seconds
    QLabel* Label3 = nullptr;         // "Date Format:"
    std::array<QLabel*, 2> Label29{}; // "Effects:", "Autohide:"
    QLabel* Label1 = nullptr;         // "Wait time: (Seconds)"
    QLabel* Label2 = nullptr;         // "Hide Mode:"
    // Option1[i] stands for HideMode i - 1.
    std::array<QRadioButton*, 6> Option1{};
    QButtonGroup* Option1Group = nullptr;
    wbButton* wbButton3 = nullptr; // "Ok"
    wbButton* wbButton4 = nullptr; // "Cancel"

    // "Ok": stores the choices and closes when they are accepted; else the dialog stays open.
    void wbButton3_Click();
    // "Cancel": closes without storing anything.
    void wbButton4_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Made and destroyed only through its shared instance.
    friend class SharedWindow<frmProgramSetup>;
    frmProgramSetup();
    ~frmProgramSetup() override;

    void Form_Load();
    // The controls from the setting globals and the start-up entry.
    void LoadSettings();
    // Ticks "Run at start up" when the start-up key holds the value "Tolvane".
    void CheckRunAtStartup();
    // Checks the entries and, when both are accepted, stores every choice and writes it to the
    // settings file. False (after its message) when the wait time or the date format is
    // refused; nothing is stored then.
    bool SaveSettings();
    clsRegistryAccess& registry();

    std::unique_ptr<clsRegistryAccess> m_registry;
};
