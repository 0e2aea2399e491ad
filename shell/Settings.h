#pragma once

#include "platform/ChangeCount.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform {
class ExitWrites;
}

// The program's settings: read from the registry once at start-up into these globals (named
// after their registry values), changed by the setup dialog and the setup wizard (which write
// what they commit at once), written back at exit. Geometry is in twips (15 per pixel). The
// date format is TimeRoutines::DateFormat.
namespace Settings {

extern bool Global_TopForm;
extern bool Global_UseShadows;
extern bool Global_UseTransparency;
extern qint32 Global_Autohide_WaitTime; // idle milliseconds before auto-hide
extern bool Global_Autohide_Enabled;
extern qint32 Global_Autohide_SelectedHideMode; // HideMode; -1 picks the nearest edge
extern qint32 Global_Config_MainForm_Width;
extern qint32 Global_Config_MainForm_Top;
extern qint32 Global_Config_MainForm_Left;
extern qint32 Global_Config_Textbox_Top;
extern qint32 Global_Config_Textbox_Left;
extern qint32 Global_CurID;        // this user's folder number; -1 = none yet
extern qint32 FirstTimeValue;      // "First Time": not 0 opens the setup wizard after start-up
extern qint32 Global_MaxAccountID; // the next free folder number
// Fades and the drop shadow are used only when set; true on every system this program runs on.
extern bool IsWindowsXP;
// The user's data folder, "User-" and Global_CurID in the data folder, without a trailing "/".
extern QString UserDataPath;

// The toolbar's design width, and the least width it starts with or can be dragged to.
inline constexpr qint32 kDesignWidthTwips = 4995;
inline constexpr int kMinimumWidthPixels = 280;

// The registry keys of the settings.
inline constexpr auto kUserKey = "HKCU\\Software\\Tolvane";
inline constexpr auto kMachineKey = "HKLM\\Software\\Tolvane";
// The start-at-login value: a string named kStartupValueName under kStartupKey that holds
// startupCommand(). Written or deleted at once by the setup dialog and the setup wizard.
inline constexpr auto kStartupKey = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr auto kStartupValueName = "Tolvane";
// The program's own path (folder, "/" and file name, nothing appended).
QString startupCommand();

// The settings part of the toolbar's Load_Configuration, called once at start-up after
// IsWindowsXP is set: reads every setting with its default, raises a narrow toolbar width to
// 280 pixels, gives a new user the next folder number, creates UserDataPath (mode 0700) and the
// empty marker file named after the user. `screenWidthPixels` gives the centred and right-edge
// defaults; `textboxWindowWidthPixels` loads the text box window (hidden) and gives its width.
void Load_Configuration(int screenWidthPixels, const std::function<int()>& textboxWindowWidthPixels);

// Writes the settings that the setup dialog's OK and the setup wizard's Finish commit (the
// flags, the auto-hide wait and mode, the date format), in one write of the settings file.
// Called by them, so that a kill after the commit keeps it, and by Save_Configuration. The write
// is handed to the settings files' writer (platform::SettingsFiles) and the call returns without
// waiting for the disk; a write that fails is said there and tried again.
void saveChosenSettings();

// The setup wizard's Finish: saveChosenSettings with the toolbar's place (`toolbar`, in pixels,
// where its Position page put it) and "First Time" as 0, in the same one write, so a kill after
// Finish neither opens the wizard again nor loses the place.
void saveFinishedWizard(const QRect& toolbar);

// Moves whenever a setting that only the end of a run and the writes below take may have changed:
// the toolbar's place or width, the text box's place (each held in a KeptPlace, whose changes
// move it). The writes about two seconds after a change (DataFiles::startAutoSave) then call
// saveRunSettings.
platform::ChangeCount& placeChanges();

// Every setting that Save_Configuration writes but "First Time" (which tells that a run has
// ended), with the toolbar's place and the text box window's outer corner in pixels, handed to be
// written as saveChosenSettings is, unless placeChanges has not moved since the last call. Only
// a settings file whose content differs reaches the disk, so an idle toolbar writes nothing.
void saveRunSettings(const QRect& toolbar, const QPoint& textboxTopLeft);

// The toolbar's Save_Configuration, called at exit: writes every setting, with the toolbar's
// and the text box window's current geometry in pixels, and "First Time" as 0, adding each
// settings file not on disk to `exit`, beside the exit's other writes
// (platform::SettingsFiles::finish): what the exit cannot write it says. Besides the wizard's
// Finish, "First Time" is written only here.
void Save_Configuration(const QRect& toolbar, const QPoint& textboxTopLeft, platform::ExitWrites& exit);
// The same, written here.
void Save_Configuration(const QRect& toolbar, const QPoint& textboxTopLeft);

// For tests: the globals as before Load_Configuration, holding the defaults that need no screen.
void resetSettings();

} // namespace Settings
