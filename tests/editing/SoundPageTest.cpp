/*
 * Exercises the sound page's logic on a plain State value, without a window. Each test starts from
 * a reset page, calls the page's functions directly and looks at three places: the State itself,
 * the reminder it is committed to, and the doubles that record sounds, dialogs and requests to the
 * host. Browsing is covered by a table of rows run through one parameterised test.
 */
#include "editing/SoundPage.h"
#include "QtPrinters.h"
#include "TestServices.h"
#include "editing/gui/EditorFixture.h"
#include "engine/ReminderClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so logs, dialogs and the temporary folder never
// carry over. The service doubles are declared first, so they exist before the other members and
// outlive them.
class SoundPageTest : public ::testing::Test
{
protected:
    void SetUp() override { SoundPage::reset(page); }

    // Returns the full path of a small file in the temporary folder. The content is no real sound;
    // tests that need a file to fail say so through the doubles. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value. The file is closed when f goes out of
    // scope.
    QString makeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        return path;
    }

    testsupport::TestServices ts;
    editortest::FakeEditorHost host;
    QTemporaryDir dir;
    SoundPage::State page;
};

TEST_F(SoundPageTest, ResetClearsBothBoxesAndEnablesTheDefaultPath)
{
    EXPECT_FALSE(page.playSound);
    EXPECT_FALSE(page.beep);
    EXPECT_TRUE(page.pathEnabled);
    EXPECT_EQ(page.path, SoundPage::defaultSoundPath());
}

// The beep box governs only whether the path box is enabled: the typed path survives a tick and
// untick, and the play box leaves the path box enabled.
TEST_F(SoundPageTest, TheBeepBoxDisablesAndEnablesThePathBox)
{
    page.path = "/s/a.wav";
    SoundPage::SoundCheck_Changed(page, SoundPage::kBeepBox);
    EXPECT_TRUE(page.beep);
    EXPECT_FALSE(page.pathEnabled);
    SoundPage::SoundCheck_Unticked(page, SoundPage::kBeepBox);
    EXPECT_FALSE(page.beep);
    EXPECT_TRUE(page.pathEnabled);
    EXPECT_EQ(page.path, "/s/a.wav");
    SoundPage::SoundCheck_Changed(page, SoundPage::kPlaySoundBox);
    EXPECT_TRUE(page.playSound);
    EXPECT_TRUE(page.pathEnabled);
}

// Ticks are stored as -1 and 0, and the path keeps its blanks in both directions.
TEST_F(SoundPageTest, LoadAndCommitOfPathAndBeep)
{
    ReminderClass r;
    r.rs_PlaySound = -1;
    r.rs_SoundPath = "  /s/with blanks.mp3 ";
    SoundPage::load(r, page);
    EXPECT_TRUE(page.playSound);
    EXPECT_FALSE(page.beep);
    EXPECT_EQ(page.path, "  /s/with blanks.mp3 ");
    ReminderClass out;
    SoundPage::commit(page, out);
    EXPECT_EQ(out.rs_PlaySound, -1);
    EXPECT_EQ(out.rs_SoundPath, "  /s/with blanks.mp3 "); // untrimmed, as typed

    // An empty path opens with the beep ticked and the reset path shown disabled.
    SoundPage::State other;
    SoundPage::reset(other);
    r.rs_SoundPath.clear();
    r.rs_PlaySound = 0;
    SoundPage::load(r, other);
    EXPECT_TRUE(other.beep);
    EXPECT_FALSE(other.pathEnabled);
    EXPECT_FALSE(other.playSound);
    EXPECT_EQ(other.path, SoundPage::defaultSoundPath());

    // With the beep ticked the path is stored empty whatever the box holds.
    other.path = "/s/typed.wav";
    // out still holds the path from the first commit, so this also shows that the beep clears an
    // earlier path.
    SoundPage::commit(other, out);
    EXPECT_EQ(out.rs_SoundPath, "");
    EXPECT_EQ(out.rs_PlaySound, 0);
}

// The path is empty on purpose: the beep takes precedence, so there is neither a dialog nor a call
// to the host.
TEST_F(SoundPageTest, PlayBeepsWhenTheBeepIsTicked)
{
    page.beep = true;
    page.path = "";
    SoundPage::playTest(page, host);
    EXPECT_EQ(ts.sound.log, QStringList{"BEEP"});
    EXPECT_TRUE(host.played.isEmpty());
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(SoundPageTest, PlayWithoutAPlayableFileSaysInvalidSoundFile)
{
    const QString unplayable = makeFile("broken.mp3");
    ts.sound.unplayable.insert(unplayable);
    host.playResult = false;
    for (const QString& path : {QString(), dir.filePath("missing.wav"), unplayable}) {
        // Cleared on each round so that the count of one below belongs to this path alone.
        ts.dialogs.clear();
        page.path = path;
        SoundPage::playTest(page, host);
        ASSERT_EQ(ts.dialogs.calls().size(), 1) << path.toStdString();
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Invalid sound file");
        EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbExclamation);
    }
    // The sound log is not cleared between rounds, so this covers all three paths.
    for (const QString& line : ts.sound.log)
        EXPECT_FALSE(line.startsWith("PLAY")) << line.toStdString();
}

// Blanks are trimmed only for playing; commit stores the path untrimmed.
TEST_F(SoundPageTest, PlayHandsTheTrimmedPathToTheTestPlayer)
{
    const QString file = makeFile("alarm.wav");
    page.path = "  " + file + " ";
    page.playSound = false; // not looked at
    SoundPage::playTest(page, host);
    EXPECT_EQ(host.played, QStringList{file});
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// One browse case. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct BrowseRow
{
    const char* name;
    QString existing; // file made in the folder, "" for none
    QString picked;   // name the dialog gave back
    int filterIndex;
    QString expected; // name stored in the path box, "" when refused
};

class SoundBrowseTest : public SoundPageTest, public ::testing::WithParamInterface<BrowseRow>
{};

TEST_P(SoundBrowseTest, AddsTheTypesExtensionAndTakesOnlyExistingFiles)
{
    const BrowseRow& row = GetParam();
    if (!row.existing.isEmpty())
        makeFile(row.existing);
    // The starting state is the opposite of what an accepted file produces, so both a change and a
    // refusal that leaves the page alone can be seen.
    page.beep = true;
    page.pathEnabled = false;
    page.playSound = true;
    page.path = "/before.mp3";
    const bool changed = SoundPage::applyBrowse(page, dir.filePath(row.picked), row.filterIndex);
    if (row.expected.isEmpty()) {
        EXPECT_FALSE(changed);
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        // The message names the file that was looked for, extension included: "gone" with filter 1
        // is reported as "gone.mp3".
        QString shown = dir.filePath(row.picked);
        if (row.filterIndex == 1)
            shown += ".mp3";
        if (row.filterIndex == 2)
            shown += ".wav";
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Can't open file: " + shown);
        EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbCritical);
        EXPECT_EQ(page.path, "/before.mp3");
        EXPECT_TRUE(page.beep);
        EXPECT_FALSE(page.pathEnabled);
    } else {
        EXPECT_TRUE(changed);
        EXPECT_TRUE(ts.dialogs.calls().isEmpty());
        EXPECT_EQ(page.path, dir.filePath(row.expected));
        EXPECT_FALSE(page.beep);
        EXPECT_TRUE(page.pathEnabled);
    }
    EXPECT_TRUE(page.playSound); // the play tick is left as it was
}

// Filter 1 adds .mp3, 2 adds .wav and 3 adds nothing, so "bell" with filter 3 is refused although
// bell.mp3 exists. An empty picked name yields the folder itself, which exists but is not a file.
INSTANTIATE_TEST_SUITE_P(
    Rows, SoundBrowseTest,
    ::testing::Values(BrowseRow{"ExistingFile", "bell.wav", "bell.wav", 3, "bell.wav"},
                      BrowseRow{"Mp3AddedForTypedName", "bell.mp3", "bell", 1, "bell.mp3"},
                      BrowseRow{"WavAddedForTypedName", "bell.wav", "bell", 2, "bell.wav"},
                      BrowseRow{"AllFilesAddsNothing", "bell.mp3", "bell", 3, ""},
                      BrowseRow{"MissingEvenWithExtension", "", "gone", 1, ""},
                      BrowseRow{"AFolderIsNoFile", "", "", 3, ""},
                      BrowseRow{"AHiddenFileCountsAsMissing", ".bell.wav", ".bell.wav", 3, ""},
                      BrowseRow{"AHiddenFileWithTheExtensionToo", ".bell.mp3", ".bell", 1, ""}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
