/*
 * Checks how the shell's settings travel between the registry store and the process-wide globals.
 * A typical test seeds the store or the account, calls load(), compares the globals, and may then
 * call save() and read the store back. The fixture's save() builds its geometry from the loaded
 * globals, so it belongs after load(). Since those globals outlive a test, the fixture resets them
 * on both sides of it. Most tests use the store TestServices provides; two swap in a
 * FileRegistryStore to exercise real hive files.
 */
#include "shell/Settings.h"

#include "engine/TimeRoutines.h"
#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/Module1_Settings.h"
#include "shell/clsRegistryAccess.h"

#include "TempEnv.h"
#include "TestServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Settings;

namespace {

// The user key holds one person's choices and folder number, the machine key the number shared by
// all users. Deleting only the first is how a test plays a second user.
const QString kUserKey = QStringLiteral("HKCU\\Software\\Tolvane");
const QString kMachineKey = QStringLiteral("HKLM\\Software\\Tolvane");
// Both widths are pixels, while the settings are in twips at 15 to a pixel: 800 is 12000 twips and
// 200 is 3000. The expected positions below follow from these.
constexpr int kScreenWidth = 800;
constexpr int kTextboxWidth = 200;

// Gives the permission bits alone, without the file type. A failed stat gives 0, so a missing path
// can't match an expected mode such as 0700.
unsigned modeOf(const QString& path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// Members are built in declaration order before the constructor body and destroyed after the
// destructor body, so both resets run while the temporary environment and the services exist.
class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest()
    {
        resetSettings();
        TimeRoutines::resetTimeRoutines();
    }
    ~SettingsTest() override
    {
        resetSettings();
        TimeRoutines::resetTimeRoutines();
    }

    void load()
    {
        // The callback stands in for loading the text box. It counts its calls, so a test can tell
        // that the width was asked for exactly once.
        Load_Configuration(kScreenWidth, [this] {
            ++textboxLoads;
            return kTextboxWidth;
        });
    }
    // The toolbar and the text box where the loaded settings put them.
    void save()
    {
        // Converts twips back to whole pixels, dropping any remainder: a left edge of 3502 becomes
        // 233 pixels, which is 3495 twips.
        Save_Configuration(QRect(Global_Config_MainForm_Left / 15, Global_Config_MainForm_Top / 15,
                                 Global_Config_MainForm_Width / 15, 20),
                           QPoint(Global_Config_Textbox_Left / 15, Global_Config_Textbox_Top / 15));
    }
    QString userFolder(int n) const { return env.programData() + QStringLiteral("/User-%1").arg(n); }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    clsRegistryAccess reg;
    int textboxLoads = 0;
};

TEST_F(SettingsTest, FirstStartTakesEveryDefaultAndTheFirstFolder)
{
    ts.account.name = QStringLiteral("alice");
    ts.account.datePattern = QStringLiteral("dd.MM.yyyy");
    load();

    EXPECT_TRUE(Global_TopForm);
    EXPECT_TRUE(Global_UseShadows);
    EXPECT_TRUE(Global_UseTransparency);
    EXPECT_EQ(Global_Autohide_WaitTime, 10000);
    EXPECT_FALSE(Global_Autohide_Enabled);
    EXPECT_EQ(Global_Autohide_SelectedHideMode, 4);
    // 4995 twips are 333 pixels. Half of that is 2497.5, taken from the screen's centre at 6000 to
    // give the left edge below.
    EXPECT_EQ(Global_Config_MainForm_Width, 4995);
    EXPECT_EQ(Global_Config_MainForm_Top, 0);
    EXPECT_EQ(Global_Config_MainForm_Left, 3502); // 6000 - 2497.5, halves to even
    EXPECT_EQ(Global_Config_Textbox_Top, 450);
    // 12000 twips of screen less 3000 of text box leaves 9000.
    EXPECT_EQ(Global_Config_Textbox_Left, 9000); // right edge on the screen's right edge
    EXPECT_EQ(textboxLoads, 1);
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(FirstTimeValue, 1);
    EXPECT_EQ(Global_CurID, 1);
    // This is the next number to hand out, not the last one used: folder 1 is taken, so 2 is next.
    EXPECT_EQ(Global_MaxAccountID, 2);

    EXPECT_EQ(UserDataPath, userFolder(1));
    EXPECT_TRUE(QFileInfo(UserDataPath).isDir());
    EXPECT_EQ(modeOf(UserDataPath), 0700u);
    const QFileInfo marker(UserDataPath + QStringLiteral("/alice"));
    EXPECT_TRUE(marker.isFile());
    EXPECT_EQ(marker.size(), 0);
    // Nothing is stored before the exit.
    EXPECT_FALSE(reg.KeyExists(kUserKey));

    save();
    // In these number reads the last argument differs from the expected value, so a read that
    // merely fell back to it would fail.
    EXPECT_EQ(reg.ReadDWORD(kUserKey, QStringLiteral("Global_CurID"), 0), 1);
    EXPECT_EQ(reg.ReadDWORD(kMachineKey, QStringLiteral("Global_MaxAccountID"), 0), 2);
    EXPECT_EQ(reg.ReadDWORD(kUserKey, QStringLiteral("First Time"), 1), 0);
    EXPECT_EQ(reg.ReadBinary(kUserKey, QStringLiteral("DateFormat"), QString()),
              QStringLiteral("dd.mm.yyyy"));
    EXPECT_TRUE(reg.ValueExists(kMachineKey, QStringLiteral("Path")));
}

TEST_F(SettingsTest, SecondUserOfTheMachineGetsTheNextFolder)
{
    load();
    save();
    // Another user: the machine hive stays, the user hive is new.
    reg.KillKey(kUserKey);
    // Clears what the first user left in memory, so the numbers checked next have to come from the
    // machine hive and a new allocation.
    resetSettings();
    load();
    EXPECT_EQ(Global_CurID, 2);
    EXPECT_EQ(Global_MaxAccountID, 3);
    EXPECT_EQ(UserDataPath, userFolder(2));
    EXPECT_TRUE(QFileInfo(UserDataPath).isDir());

    // The first user, back again, keeps folder 1 and allocates nothing.
    reg.WriteDWORD(kUserKey, QStringLiteral("Global_CurID"), 1);
    // No save() ran for the second user, so the state is put in by hand. A stored Global_CurID
    // must leave this counter at 3.
    reg.WriteDWORD(kMachineKey, QStringLiteral("Global_MaxAccountID"), 3);
    load();
    EXPECT_EQ(Global_CurID, 1);
    EXPECT_EQ(Global_MaxAccountID, 3);
}

TEST_F(SettingsTest, FlagsReadAnyNonzeroAsTrueAndAreWrittenAsMinusOne)
{
    struct Row
    {
        const char* name;
        qint32 stored;
        bool* flag;
        bool read;
        quint32 written;
    };
    const Row rows[] = {
        {"Global_TopForm", 5, &Global_TopForm, true, 4294967295u},
        {"Global_UseShadows", 0, &Global_UseShadows, false, 0},
        {"Global_UseTransparency", 1, &Global_UseTransparency, true, 4294967295u},
        {"Global_Autohide_Enabled", -7, &Global_Autohide_Enabled, true, 4294967295u},
    };
    for (const Row& row : rows)
        reg.WriteDWORD(kUserKey, QLatin1String(row.name), row.stored);
    load();
    for (const Row& row : rows)
        EXPECT_EQ(*row.flag, row.read) << row.name;
    save();
    for (const Row& row : rows) {
        // Goes to the store directly because the value's type matters too, which ReadDWORD doesn't
        // return.
        auto v = ts.registry.value(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane"),
                                   QLatin1String(row.name));
        // Has to stop the test when the value is absent, as the next check dereferences it.
        ASSERT_TRUE(v) << row.name;
        EXPECT_EQ(v->type, platform::RegDword) << row.name;
        // The fallback 3 is neither 0 nor 4294967295, so a missing value can't pass. The cast
        // turns a stored -1 into 4294967295.
        EXPECT_EQ(static_cast<quint32>(reg.ReadDWORD(kUserKey, QLatin1String(row.name), 3)), row.written)
            << row.name;
    }
}

TEST_F(SettingsTest, NarrowToolbarStartsAtTheLeastWidth)
{
    // Widths below 4200 are raised to it, zero and negatives included; 4199 and 4200 pin the
    // boundary, and 6000 shows that larger widths pass through.
    struct Row
    {
        qint32 stored;
        qint32 read;
    };
    // 150 twips is a strip 10 pixels wide; 4200 twips are 280 pixels.
    for (const Row& row :
         {Row{150, 4200}, Row{0, 4200}, Row{-30, 4200}, Row{4199, 4200}, Row{4200, 4200}, Row{6000, 6000}}) {
        reg.WriteDWORD(kUserKey, QStringLiteral("Global_Config_MainForm_Width"), row.stored);
        load();
        EXPECT_EQ(Global_Config_MainForm_Width, row.read) << row.stored;
    }
}

TEST_F(SettingsTest, DefaultDateFormatComesFromTheLocale)
{
    struct Row
    {
        QString pattern;
        QString format;
    };
    // A usable pattern has two-digit day and month and a two- or four-digit year; it keeps its
    // order and separators, with MM lowered to mm. The others fall back to mm/dd/yyyy. The row
    // with an explicit length of 10 carries eight characters and two NULs, which must be dropped.
    const Row rows[] = {
        {QStringLiteral("M/d/yyyy"), QStringLiteral("mm/dd/yyyy")},   // single letters: not usable
        {QStringLiteral("M/d/yy"), QStringLiteral("mm/dd/yyyy")},     //
        {QStringLiteral("dd/MM/yy"), QStringLiteral("dd/mm/yy")},     //
        {QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd.mm.yyyy")}, //
        {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/mm/yyyy")}, // ten characters are fine here
        {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-mm-dd")}, //
        {QStringLiteral("d MMM yyyy"), QStringLiteral("mm/dd/yyyy")}, //
        {QStringLiteral("dd-MMM-yy"), QStringLiteral("mm/dd/yyyy")},  // a month name would show garbled
        {QStringLiteral("dddd dd/MM/yy"), QStringLiteral("mm/dd/yyyy")},
        {QStringLiteral("dd/MM/yyy"), QStringLiteral("mm/dd/yyyy")},
        {QStringLiteral("dd/MM/yyyy 'r.'"), QStringLiteral("mm/dd/yyyy")},
        {QString::fromLatin1("dd/MM/yy\0\0", 10), QStringLiteral("dd/mm/yy")},
        {QString(), QStringLiteral("mm/dd/yyyy")},
    };
    for (const Row& row : rows) {
        ts.account.datePattern = row.pattern;
        EXPECT_EQ(Module1::Get_Default_DateFormat(), row.format) << row.pattern.toStdString();
    }
}

TEST_F(SettingsTest, StoredDateFormatWinsOverTheDefault)
{
    // Differs from the stored format, so the result shows which source won.
    ts.account.datePattern = QStringLiteral("dd.MM.yy");
    reg.WriteBinary(kUserKey, QStringLiteral("DateFormat"), QStringLiteral("yyyy/mm/dd"));
    load();
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("yyyy/mm/dd"));

    // A format stored from a padded buffer loses its NULs.
    ts.registry.setValue(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane"),
                         {"DateFormat", platform::RegBinary, QByteArray("mm-dd-yy\0\0", 10)});
    load();
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("mm-dd-yy"));
}

TEST_F(SettingsTest, MarkerFileIsCreatedOnlyWhenMissing)
{
    QDir().mkpath(userFolder(1));
    // The file name must equal the account name TestServices starts with, since none is set here;
    // otherwise load() would make another file and this one would survive untested. A new marker
    // is empty, so the content reveals any overwrite.
    ASSERT_TRUE(platform::writeFileSafely(userFolder(1) + QStringLiteral("/tester"), QByteArray("keep")));
    load();
    EXPECT_EQ(platform::readWholeFile(userFolder(1) + QStringLiteral("/tester")), QByteArray("keep"));
}

TEST_F(SettingsTest, UserNamesThatAreNotPlainFileNamesMakeNoMarker)
{
    for (const char* name : {"", ".", "..", "a/b", "../escape", "notes.dat", "reminders.dat", "links.dat"}) {
        ts.account.name = QString::fromLatin1(name);
        load();
        // Hidden entries are listed as well, so a marker whose name starts with a dot would be
        // noticed.
        EXPECT_EQ(QDir(UserDataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList())
            << name;
        // From inside a user folder, "../escape" would land here, one level up.
        EXPECT_FALSE(QFileInfo::exists(env.programData() + QStringLiteral("/escape"))) << name;
    }
    // The name ".." resolves to this directory, which must still be one afterwards.
    EXPECT_TRUE(QFileInfo(env.programData()).isDir());
}

TEST_F(SettingsTest, SavedSettingsComeBackInANewStore)
{
    // The real hive files in this test's own XDG_CONFIG_HOME.
    ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
    load();
    // These values differ from the first-start defaults, so a setting that was not stored would
    // show up after the second load.
    Global_UseShadows = false;
    Global_UseTransparency = false;
    Global_Autohide_WaitTime = 2500;
    Global_Autohide_Enabled = true;
    Global_Autohide_SelectedHideMode = -1;
    TimeRoutines::DateFormat = QStringLiteral("yyyy-mm-dd");
    // Given in pixels and expected back times 15: width 400 as 6000, top 20 as 300, left 10 as
    // 150, and the text box at 1500 and 3000.
    Save_Configuration(QRect(10, 20, 400, 20), QPoint(100, 200));

    const QString hkcu = env.configHome() + QStringLiteral("/tolvane/hkcu.reg");
    EXPECT_EQ(modeOf(hkcu), 0600u);
    EXPECT_TRUE(platform::readWholeFile(hkcu)->contains("[HKEY_CURRENT_USER\\Software\\Tolvane]"));

    // Memory is cleared and the store replaced before loading again, leaving the hive files as the
    // source of the values checked below.
    resetSettings();
    TimeRoutines::resetTimeRoutines();
    ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
    load();
    EXPECT_TRUE(Global_TopForm);
    EXPECT_FALSE(Global_UseShadows);
    EXPECT_FALSE(Global_UseTransparency);
    EXPECT_EQ(Global_Autohide_WaitTime, 2500);
    EXPECT_TRUE(Global_Autohide_Enabled);
    EXPECT_EQ(Global_Autohide_SelectedHideMode, -1);
    EXPECT_EQ(Global_Config_MainForm_Width, 6000);
    EXPECT_EQ(Global_Config_MainForm_Top, 300);
    EXPECT_EQ(Global_Config_MainForm_Left, 150);
    EXPECT_EQ(Global_Config_Textbox_Top, 3000);
    EXPECT_EQ(Global_Config_Textbox_Left, 1500);
    EXPECT_EQ(Global_CurID, 1);
    EXPECT_EQ(Global_MaxAccountID, 2);
    // The save stored 0, so the second start no longer counts as the first.
    EXPECT_EQ(FirstTimeValue, 0);
    EXPECT_EQ(TimeRoutines::DateFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(UserDataPath, userFolder(1));
}

TEST_F(SettingsTest, DamagedHiveDoesNotStopTheStartAndIsKeptAside)
{
    const QString folder = platform::configDir();
    // The header and key are well formed, but the value breaks off inside its name, with no
    // closing quote and two stray bytes.
    const QByteArray damaged(
        "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n\"Global_Autohide_Wait\x01\xFF");
    // Written before the store is created, so the store meets the damage from its beginning.
    ASSERT_TRUE(platform::writeFileSafely(folder + QStringLiteral("/hkcu.reg"), damaged));
    ts.services().registry = std::make_unique<platform::FileRegistryStore>(folder);

    load();
    EXPECT_EQ(Global_Autohide_WaitTime, 10000);
    EXPECT_EQ(Global_CurID, 1);
    EXPECT_EQ(FirstTimeValue, 1);
    save();

    // The damaged bytes must survive unchanged under the new name, because save() writes a fresh
    // hive at the old one.
    EXPECT_EQ(platform::readWholeFile(folder + QStringLiteral("/hkcu.reg.unreadable")), damaged);
    // A separate store reads the files from disk, proving that the rewritten hive parses and holds
    // the key.
    platform::FileRegistryStore again(folder);
    EXPECT_TRUE(again.unreadableFiles().isEmpty());
    EXPECT_TRUE(again.keyExists(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane")));
}

TEST_F(SettingsTest, StartupValueHoldsTheProgramPath)
{
    EXPECT_EQ(startupCommand(), QCoreApplication::applicationFilePath());
    EXPECT_FALSE(startupCommand().endsWith(QStringLiteral(".exe")));
    // Writing this value through the registry wrapper must reach the autostart service, checked
    // next; a nonzero result is expected from the write.
    EXPECT_NE(reg.WriteString(QLatin1String(kStartupKey), QLatin1String(kStartupValueName), startupCommand()),
              0);
    EXPECT_EQ(ts.autostart.entry, startupCommand());
    EXPECT_EQ(Module1::Get_WindowsVersion_Name(), QStringLiteral("Windows XP"));
}

} // namespace
