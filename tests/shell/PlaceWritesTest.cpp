// The settings that the end of a run wrote alone before (the toolbar's place and width, the text
// box's place) are written about two seconds after they change, as a data change is, so an end
// the program does not see loses at most those seconds; an idle toolbar writes nothing; and the
// place kept while the toolbar is put away is the place it comes back to, whatever ends the run.
#include "ProgramStartFixture.h"
#include "QtPrinters.h"

#include "platform/FileRegistryStore.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SettingsFiles.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmTextbox.h"

#include <QFileInfo>

#include <atomic>
#include <functional>
#include <optional>

namespace {

using platform::kTwipsPerPixel;

const QRect kPlace(500, 300, 400, MainForm::DesignHeight);

// A user who has run the program before, the toolbar at kPlace, over the real settings files.
class PlaceWrites : public ProgramStartFixture
{
protected:
    PlaceWrites() { writeSettings(); }
    ~PlaceWrites() override
    {
        frmTextbox::Unload();
        platform::setWriteHooks({});
    }

    // The settings files of a run that ended with the toolbar at kPlace, read as a new run reads
    // them.
    void writeSettings()
    {
        useSettingsFiles();
        clsRegistryAccess reg;
        const QString user = QLatin1String(Settings::kUserKey);
        for (const auto& [name, value] : {std::pair{"First Time", 0},
                                          {"Global_UseTransparency", 0},
                                          {"Global_Config_MainForm_Left", kPlace.x() * kTwipsPerPixel},
                                          {"Global_Config_MainForm_Top", kPlace.y() * kTwipsPerPixel},
                                          {"Global_Config_MainForm_Width", kPlace.width() * kTwipsPerPixel}})
            reg.WriteDWORD(user, QLatin1String(name), value);
        platform::SettingsFiles::finishWrites();
    }

    // The registry over the settings files as they are on disk now, as a new run reads them.
    void useSettingsFiles()
    {
        services.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
    }
    // A value of the settings file as it is on disk.
    static std::optional<qint32> onDisk(const char* name)
    {
        const QByteArray text =
            platform::readWholeFile(platform::configDir() + "/hkcu.reg").value_or(QByteArray());
        const QByteArray key = '"' + QByteArray(name) + "\"=dword:";
        const qsizetype at = text.indexOf(key);
        bool ok = false;
        const quint32 value = at < 0 ? 0 : text.mid(at + key.size(), 8).toUInt(&ok, 16);
        return ok ? std::optional<qint32>(static_cast<qint32>(value)) : std::nullopt;
    }
    // The toolbar's place as the settings file holds it.
    static QRect placeOnDisk()
    {
        const auto px = [](const char* name) { return onDisk(name).value_or(-1) / kTwipsPerPixel; };
        return QRect(px("Global_Config_MainForm_Left"), px("Global_Config_MainForm_Top"),
                     px("Global_Config_MainForm_Width"), MainForm::DesignHeight);
    }
    // The toolbar's place as the settings hold it, written or on their way.
    static QRect placeAsked()
    {
        clsRegistryAccess reg;
        const auto px = [&](const char* name) {
            return reg.ReadDWORD(Settings::kUserKey, QLatin1String(name), -1) / kTwipsPerPixel;
        };
        return QRect(px("Global_Config_MainForm_Left"), px("Global_Config_MainForm_Top"),
                     px("Global_Config_MainForm_Width"), MainForm::DesignHeight);
    }
    // The writes about two seconds after a change, done, settings files included.
    static void writeChanges()
    {
        DataFiles::autoSaveTimer()->fire();
        DataFiles::finishWrites();
        platform::SettingsFiles::finishWrites();
    }
    static bool writesWaiting() { return DataFiles::autoSaveTimer()->isEnabled(); }

    // A press on the toolbar at `x` pixels from its left, the pointer moved by `by`, the release:
    // a drag of the toolbar by its message area or, at the grip, of its width.
    void dragOnToolbar(int x, const QPoint& by)
    {
        const QPoint at = form->placedGeometry().topLeft() + QPoint(x, 5);
        services.pointer.set(at);
        form->Form_MouseMove(0, 0, x, 5);
        form->Form_MouseDown(1, 0, x, 5);
        services.pointer.set(at + by);
        form->Form_MouseMove(1, 0, x + by.x(), 5 + by.y());
        form->Form_MouseUp(1, 0, x + by.x(), 5 + by.y());
    }

    // Runs a shrink to its end on the fake clock.
    void runShrink()
    {
        for (int i = 0; form->HidingNow && i < 1000; ++i) {
            services.clock.advanceMs(30);
            form->ShrinkStepTimer.fire();
        }
    }
};

// The toolbar dragged, its width dragged, the text box moved, the place the hidden toolbar comes
// back to moved inside a smaller screen: nothing is written at the change; the writes about two
// seconds later put it in the settings file, with no exit.
TEST_F(PlaceWrites, AMovedPlaceIsInTheSettingsFileTwoSecondsLater)
{
    const struct
    {
        const char* name;
        std::function<void()> change;
        std::function<bool()> onDiskNow;
    } rows[] = {
        {"the toolbar dragged by its message area", [this] { dragOnToolbar(250, QPoint(100, 50)); },
         [] { return placeOnDisk() == QRect(600, 350, 400, MainForm::DesignHeight); }},
        {"its width dragged at the grip", [this] { dragOnToolbar(398, QPoint(-60, 0)); },
         [] { return placeOnDisk() == QRect(600, 350, 340, MainForm::DesignHeight); }},
        {"the text box moved",
         [] {
             frmTextbox::toggleVisible();
             frmTextbox::instance().move(321, 123);
         },
         [] {
             return onDisk("Global_Config_Textbox_Left") == 321 * kTwipsPerPixel &&
                    onDisk("Global_Config_Textbox_Top") == 123 * kTwipsPerPixel;
         }},
        {"the screen made smaller under the toolbar hidden in the notification area",
         [this] {
             services.tray.available = true;
             form->AutoHide_HideProc(MainForm::HideMode_Tray, -1, -1, true);
             ASSERT_FALSE(form->isVisible());
             writeChanges();
             services.screens.geometry = QRect(0, 0, 800, 300);
             services.screens.change();
         },
         [this] { return placeOnDisk() == form->keptPlace() && form->keptPlace().bottom() < 300; }},
    };
    start();
    ASSERT_NE(DataFiles::autoSaveTimer(), nullptr);
    writeChanges(); // what the start-up looks at once
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(writesWaiting());
        row.change();
        EXPECT_TRUE(writesWaiting()) << "a change to write";
        EXPECT_EQ(DataFiles::autoSaveTimer()->interval(), 2000);
        platform::SettingsFiles::finishWrites();
        EXPECT_FALSE(row.onDiskNow()) << "written at the change";
        writeChanges();
        EXPECT_TRUE(row.onDiskNow()) << "toolbar " << ::testing::PrintToString(placeOnDisk());
    }
}

// After a run that ended, the next one writes nothing while the toolbar sits there, hides by
// itself and comes back: not at its start, not two seconds after the place moved.
TEST_F(PlaceWrites, AnIdleToolbarWritesNothing)
{
    start();
    form->Form_Unload();
    stop();
    useSettingsFiles();
    std::atomic<int> writes{0};
    platform::WriteHooks counting;
    // Only the settings: a good load refreshes the data files' last good copies.
    counting.beforeSync = [&writes, settings = platform::configDir()](const QString& target) {
        if (target.startsWith(settings))
            ++writes;
        return 0;
    };
    platform::setWriteHooks(counting);

    start();
    ASSERT_TRUE(writesWaiting());
    writeChanges();
    EXPECT_EQ(writes, 0) << "the start";
    for (const qint32 mode : {MainForm::HideMode_Up, MainForm::HideMode_Down, MainForm::HideMode_Tray}) {
        SCOPED_TRACE(mode);
        form->AutoHide_HideProc(mode, -1, -1, false);
        runShrink();
        writeChanges();
        form->AutoHide_ShowProc(true);
        writeChanges();
        EXPECT_EQ(writes, 0);
    }
    EXPECT_EQ(form->placedGeometry(), kPlace);
}

// Moved, then shrunk to a strip in each mode or hidden in the notification area: every way the
// run ends, and the writes two seconds after the move, keep the place it comes back to.
TEST_F(PlaceWrites, EveryWayOutWhileHiddenKeepsThePlaceItComesBackTo)
{
    const QRect moved(600, 350, 400, MainForm::DesignHeight);
    const struct
    {
        const char* name;
        std::function<void(MainForm&)> end;
    } ways[] = {
        {"a stop signal", [](MainForm& f) { f.endOnStopSignal(); }},
        {"the notification area's Exit or Ctrl + click", [](MainForm& f) { f.Unload(); }},
        {"the end of the display", [](MainForm& f) { f.endWithoutDisplay(); }},
        {"the writes two seconds after the change", [](MainForm&) { writeChanges(); }},
    };
    for (const auto& way : ways) {
        for (qint32 mode = MainForm::HideMode_Up; mode <= MainForm::HideMode_Tray; ++mode) {
            SCOPED_TRACE(std::string(way.name) + ", hide mode " + std::to_string(mode));
            start();
            writeChanges();
            dragOnToolbar(250, moved.topLeft() - kPlace.topLeft());
            ASSERT_EQ(form->placedGeometry(), moved);
            form->AutoHide_HideProc(mode, -1, -1, false);
            runShrink();
            ASSERT_TRUE(form->Picture2->isVisible() || !form->isVisible()) << "put away";
            way.end(*form);
            EXPECT_EQ(placeAsked(), moved);
            stop();
            writeSettings();
        }
    }
}

} // namespace
