#include "shell/Settings.h"

#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SavePolicy.h"
#include "platform/Services.h"
#include "platform/SettingsFiles.h"
#include "shell/Module1_Settings.h"
#include "shell/clsRegistryAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace Settings {

namespace defaults {

// The settings before Load_Configuration (also what resetSettings puts back), and the values it
// reads for a setting that is not stored; the left edges depend on the screen and the shadows
// follow IsWindowsXP, so those are worked out there.
constexpr bool TopForm = true;
constexpr bool UseShadows = true;
constexpr bool UseTransparency = true;
constexpr qint32 AutohideWaitTime = 10000;
constexpr bool AutohideEnabled = false;
constexpr qint32 AutohideSelectedHideMode = 4;
constexpr qint32 MainFormWidth = kDesignWidthTwips;
constexpr qint32 MainFormTop = 0;
constexpr qint32 MainFormLeft = 0;
constexpr qint32 TextboxTop = 30 * platform::kTwipsPerPixel;
constexpr qint32 TextboxLeft = 0;
constexpr qint32 CurID = -1;
constexpr qint32 FirstTime = 1;
constexpr qint32 MaxAccountID = 1;
constexpr bool WindowsXP = true;

} // namespace defaults

bool Global_TopForm = defaults::TopForm;
bool Global_UseShadows = defaults::UseShadows;
bool Global_UseTransparency = defaults::UseTransparency;
qint32 Global_Autohide_WaitTime = defaults::AutohideWaitTime;
bool Global_Autohide_Enabled = defaults::AutohideEnabled;
qint32 Global_Autohide_SelectedHideMode = defaults::AutohideSelectedHideMode;
qint32 Global_Config_MainForm_Width = defaults::MainFormWidth;
qint32 Global_Config_MainForm_Top = defaults::MainFormTop;
qint32 Global_Config_MainForm_Left = defaults::MainFormLeft;
qint32 Global_Config_Textbox_Top = defaults::TextboxTop;
qint32 Global_Config_Textbox_Left = defaults::TextboxLeft;
qint32 Global_CurID = defaults::CurID;
qint32 FirstTimeValue = defaults::FirstTime;
qint32 Global_MaxAccountID = defaults::MaxAccountID;
bool IsWindowsXP = defaults::WindowsXP;
QString UserDataPath;

namespace {

// The files the program keeps in the user folder: a marker file of one of these names would
// stand in for a missing data file and make it fail to load.
constexpr std::array<const char*, 15> kUserFiles = {
    "reminders.dat",   "reminders.bak",   "reminders.bak.hold",
    "rareminders.dat", "rareminders.bak", "rareminders.bak.hold",
    "links.dat",       "links.bak",       "links.bak.hold",
    "notes.dat",       "notes.bak",       "notes.bak.hold",
    "rcategories.txt", "rcategories.bak", "rcategories.bak.hold"};

// A user name that can be a file name in the user folder without naming anything else.
bool isMarkerName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    for (const char* file : kUserFiles) {
        if (name == QLatin1String(file))
            return false;
    }
    return true;
}

// Creates the empty marker file when it is missing; an existing file is never opened for
// writing, so nothing is emptied.
void createMarkerFile(const QString& folder, const QString& userName)
{
    if (!isMarkerName(userName))
        return;
    QFile marker(platform::joinPath(folder, userName));
    if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        marker.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        marker.close();
    }
}

qint32 flagValue(bool flag)
{
    return flag ? -1 : 0;
}

// The number of the user folder "User-N" in `dataFolder` that holds the marker file of
// `userName`, the lowest when several do; -1 when none does.
qint32 markedUserFolder(const QString& dataFolder, const QString& userName)
{
    if (!isMarkerName(userName))
        return -1;
    qint32 found = -1;
    const QStringList folders = QDir(dataFolder).entryList({QStringLiteral("User-*")}, QDir::Dirs);
    for (const QString& name : folders) {
        bool ok = false;
        const qint32 n = name.mid(5).toInt(&ok);
        if (ok && n > 0 && (found == -1 || n < found) &&
            QFileInfo(platform::joinPath(platform::joinPath(dataFolder, name), userName)).isFile())
            found = n;
    }
    return found;
}

// The highest number of a user folder "User-N" in `dataFolder`; 0 when there is none.
qint32 highestUserFolder(const QString& dataFolder)
{
    qint32 highest = 0;
    const QStringList folders = QDir(dataFolder).entryList({QStringLiteral("User-*")}, QDir::Dirs);
    for (const QString& name : folders) {
        bool ok = false;
        const qint32 n = name.mid(5).toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest;
}

// A damaged settings file is not a first use: the user is told, the values that could be read
// stand, and the user keeps the folder that the marker file names, instead of getting a new,
// empty one because the folder number was among the lost lines.
void recoverFromDamagedSettings(const QStringList& damaged)
{
    QString prompt = QStringLiteral("Some of Tolvane's settings could not be read; those were set to their "
                                    "defaults. A copy of each damaged settings file was kept beside it:");
    for (const QString& file : damaged)
        prompt += QStringLiteral("\r\n") + file + QStringLiteral(".unreadable");
    platform::services().dialogs->noticeBox(prompt, platform::vbExclamation + platform::vbOKOnly);

    const QString dataFolder = platform::dataDir();
    if (Global_CurID == -1) {
        const qint32 marked = markedUserFolder(dataFolder, Module1::Get_WindowsUserName());
        if (marked > 0)
            Global_CurID = marked;
    }
    // A new user folder must not take the number of one already there.
    Global_MaxAccountID = std::max(Global_MaxAccountID, highestUserFolder(dataFolder) + 1);
}

} // namespace

QString startupCommand()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void Load_Configuration(int screenWidthPixels, const std::function<int()>& textboxWindowWidthPixels)
{
    clsRegistryAccess reg;
    const QString user = QLatin1String(kUserKey);
    const QString machine = QLatin1String(kMachineKey);
    auto readFlag = [&](const char* name, bool fallback) {
        return reg.ReadDWORD(user, QLatin1String(name), flagValue(fallback)) != 0;
    };
    const double screenTwips = platform::pixelsToTwips(screenWidthPixels);

    Global_TopForm = readFlag("Global_TopForm", defaults::TopForm);
    Global_UseShadows = readFlag("Global_UseShadows", IsWindowsXP);
    Global_UseTransparency = readFlag("Global_UseTransparency", defaults::UseTransparency);
    Global_Autohide_WaitTime =
        reg.ReadDWORD(user, QStringLiteral("Global_Autohide_WaitTime"), defaults::AutohideWaitTime);
    Global_Autohide_Enabled = readFlag("Global_Autohide_Enabled", defaults::AutohideEnabled);
    Global_Autohide_SelectedHideMode = reg.ReadDWORD(user, QStringLiteral("Global_Autohide_SelectedHideMode"),
                                                     defaults::AutohideSelectedHideMode);
    Global_Config_MainForm_Width =
        reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Width"), defaults::MainFormWidth);
    Global_Config_MainForm_Top =
        reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), defaults::MainFormTop);
    Global_Config_MainForm_Left =
        reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Left"),
                      platform::roundHalfEven(screenTwips / 2 - kDesignWidthTwips / 2.0));
    Global_Config_Textbox_Top =
        reg.ReadDWORD(user, QStringLiteral("Global_Config_Textbox_Top"), defaults::TextboxTop);
    const qint32 textboxLeft =
        static_cast<qint32>(screenTwips) - platform::pixelsToTwips(textboxWindowWidthPixels());
    Global_Config_Textbox_Left =
        reg.ReadDWORD(user, QStringLiteral("Global_Config_Textbox_Left"), textboxLeft);
    Global_CurID = reg.ReadDWORD(user, QStringLiteral("Global_CurID"), defaults::CurID);
    const QString defaultFormat = Module1::Get_Default_DateFormat();
    QString format = reg.ReadBinary(user, QStringLiteral("DateFormat"), defaultFormat);
    // A format stored from a padded buffer ends in NULs, which no date text should show.
    const qsizetype nul = format.indexOf(QChar(0));
    TimeRoutines::DateFormat = nul < 0 ? format : format.left(nul);
    FirstTimeValue = reg.ReadDWORD(user, QStringLiteral("First Time"), defaults::FirstTime);
    Global_MaxAccountID =
        reg.ReadDWORD(machine, QStringLiteral("Global_MaxAccountID"), defaults::MaxAccountID);

    if (const QStringList damaged = platform::services().registry->damagedFiles(); !damaged.isEmpty())
        recoverFromDamagedSettings(damaged);

    const qint32 leastWidth = platform::pixelsToTwips(kMinimumWidthPixels);
    if (Global_Config_MainForm_Width < leastWidth)
        Global_Config_MainForm_Width = leastWidth;

    if (Global_CurID == -1) {
        Global_CurID = Global_MaxAccountID;
        Global_MaxAccountID = Global_MaxAccountID + 1;
    }

    UserDataPath =
        platform::joinPath(platform::dataDir(), QStringLiteral("User-") + QString::number(Global_CurID));
    platform::ensurePrivateDir(UserDataPath);
    platform::removeStaleTemporaries(UserDataPath);
    createMarkerFile(UserDataPath, Module1::Get_WindowsUserName());
}

void saveChosenSettings()
{
    clsRegistryAccess reg;
    const QString user = QLatin1String(kUserKey);
    auto write = [&](const char* name, qint32 value) { reg.WriteDWORD(user, QLatin1String(name), value); };
    // One write of the settings file, so a kill leaves either the old or the new choices.
    platform::RegistryBatch batch(*platform::services().registry);

    reg.CreateKey(user);
    write("Global_TopForm", flagValue(Global_TopForm));
    write("Global_UseShadows", flagValue(Global_UseShadows));
    write("Global_UseTransparency", flagValue(Global_UseTransparency));
    write("Global_Autohide_WaitTime", Global_Autohide_WaitTime);
    write("Global_Autohide_Enabled", flagValue(Global_Autohide_Enabled));
    write("Global_Autohide_SelectedHideMode", Global_Autohide_SelectedHideMode);
    reg.WriteBinary(user, QStringLiteral("DateFormat"), TimeRoutines::DateFormat);
}

namespace {

// The toolbar's place, as the exit and the setup wizard's Finish write it.
void writeToolbarPlace(clsRegistryAccess& reg, const QRect& toolbar)
{
    const QString user = QLatin1String(kUserKey);
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Width"),
                   platform::pixelsToTwips(toolbar.width()));
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Top"),
                   platform::pixelsToTwips(toolbar.top()));
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Left"),
                   platform::pixelsToTwips(toolbar.left()));
}

} // namespace

void saveFinishedWizard(const QRect& toolbar)
{
    clsRegistryAccess reg;
    platform::RegistryBatch batch(*platform::services().registry);
    saveChosenSettings();
    writeToolbarPlace(reg, toolbar);
    reg.WriteDWORD(QLatin1String(kUserKey), QStringLiteral("First Time"), 0);
}

namespace {

// Every setting of the exit but "First Time", in the caller's batch.
void writeRunSettings(clsRegistryAccess& reg, const QRect& toolbar, const QPoint& textboxTopLeft)
{
    const QString user = QLatin1String(kUserKey);
    const QString machine = QLatin1String(kMachineKey);
    auto write = [&](const char* name, qint32 value) { reg.WriteDWORD(user, QLatin1String(name), value); };
    saveChosenSettings();
    writeToolbarPlace(reg, toolbar);
    write("Global_Config_Textbox_Top", platform::pixelsToTwips(textboxTopLeft.y()));
    write("Global_Config_Textbox_Left", platform::pixelsToTwips(textboxTopLeft.x()));
    write("Global_CurID", Global_CurID);
    reg.WriteDWORD(machine, QStringLiteral("Global_MaxAccountID"), Global_MaxAccountID);
    const QString programFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    reg.WriteBinary(machine, QStringLiteral("Path"), programFolder);
}

// Every setting of the exit, handed to be written: each settings file in one write, so a run
// killed during the exit leaves either the old or the new settings, never a mix.
void writeEverySetting(const QRect& toolbar, const QPoint& textboxTopLeft)
{
    clsRegistryAccess reg;
    platform::RegistryBatch batch(*platform::services().registry);
    writeRunSettings(reg, toolbar, textboxTopLeft);
    reg.WriteDWORD(QLatin1String(kUserKey), QStringLiteral("First Time"), 0);
}

platform::ChangeCount s_placeChanges;
// The count of placeChanges at the last saveRunSettings that wrote; nothing before the first.
std::optional<quint64> s_placesWritten;

} // namespace

platform::ChangeCount& placeChanges()
{
    return s_placeChanges;
}

void saveRunSettings(const QRect& toolbar, const QPoint& textboxTopLeft)
{
    if (s_placesWritten == s_placeChanges.value())
        return;
    s_placesWritten = s_placeChanges.value();
    clsRegistryAccess reg;
    platform::RegistryBatch batch(*platform::services().registry);
    writeRunSettings(reg, toolbar, textboxTopLeft);
}

void Save_Configuration(const QRect& toolbar, const QPoint& textboxTopLeft, platform::ExitWrites& exit)
{
    // The exit writes, once each, the files not on disk yet, after a write of them under way:
    // with these values and any earlier choice whose write stalled or failed.
    platform::SettingsFiles::finish([&] { writeEverySetting(toolbar, textboxTopLeft); }, exit);
}

void Save_Configuration(const QRect& toolbar, const QPoint& textboxTopLeft)
{
    platform::ExitWrites::runHere(
        [&](platform::ExitWrites& exit) { Save_Configuration(toolbar, textboxTopLeft, exit); });
}

void resetSettings()
{
    Global_TopForm = defaults::TopForm;
    Global_UseShadows = defaults::UseShadows;
    Global_UseTransparency = defaults::UseTransparency;
    Global_Autohide_WaitTime = defaults::AutohideWaitTime;
    Global_Autohide_Enabled = defaults::AutohideEnabled;
    Global_Autohide_SelectedHideMode = defaults::AutohideSelectedHideMode;
    Global_Config_MainForm_Width = defaults::MainFormWidth;
    Global_Config_MainForm_Top = defaults::MainFormTop;
    Global_Config_MainForm_Left = defaults::MainFormLeft;
    Global_Config_Textbox_Top = defaults::TextboxTop;
    Global_Config_Textbox_Left = defaults::TextboxLeft;
    Global_CurID = defaults::CurID;
    FirstTimeValue = defaults::FirstTime;
    Global_MaxAccountID = defaults::MaxAccountID;
    IsWindowsXP = defaults::WindowsXP;
    UserDataPath.clear();
    s_placesWritten.reset();
}

} // namespace Settings
