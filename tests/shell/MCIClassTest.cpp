/*
 * Checks that opening sound files hands out numbered aliases and that an opened file is closed
 * once, by call or by destructor. The fake sound service logs the commands. The alias counter is
 * shared by the players, so the fixture resets it before each test.
 */
#include "shell/MCIClass.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MCIClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageWinRoutines::MCIAliasCounter = 0;
        wav = env.root() + "/chime.wav";
        mp3 = env.root() + "/bell sound.mp3";
        platform::writeFileSafely(wav, QByteArray("RIFF"));
        platform::writeFileSafely(mp3, QByteArray("ID3"));
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    QString wav, mp3;
};

TEST_F(MCIClassTest, AliasesCountOnlyFilesThatExist)
{
    auto first = std::make_unique<MCIClass>();
    EXPECT_EQ(first->OpenAudioFile(env.root() + "/missing.wav"), -1);
    EXPECT_EQ(first->AliasName, QString());
    EXPECT_EQ(MessageWinRoutines::MCIAliasCounter, 0) << "a missing file uses up no alias";

    EXPECT_EQ(first->OpenAudioFile(wav), 0);
    EXPECT_EQ(first->AliasName, "a0");

    // The file exists, so a1 is taken before the sound service refuses it; the next successful
    // open therefore gets a2.
    ts.sound.unplayable.insert(mp3);
    MCIClass second;
    EXPECT_EQ(second.OpenAudioFile(mp3), -1);
    EXPECT_EQ(second.AliasName, QString());

    MCIClass third;
    ts.sound.unplayable.clear();
    ASSERT_EQ(third.OpenAudioFile(mp3), 0);
    EXPECT_EQ(third.AliasName, "a2") << "a failed open uses up its alias";
    third.Play(0);
    EXPECT_EQ(ts.sound.log.last(), "PLAY a2 FROM 0");
}

TEST_F(MCIClassTest, ClosesOnceAndWhenReleased)
{
    {
        MCIClass player;
        ASSERT_EQ(player.OpenAudioFile(wav), 0);
        player.Play(0);
        player.CloseAudioFile();
        player.CloseAudioFile();
        EXPECT_EQ(player.IsClosed, -1);
    }
    {
        MCIClass released;
        ASSERT_EQ(released.OpenAudioFile(wav), 0);
    }
    MCIClass neverOpened;
    neverOpened.CloseAudioFile();
    // The second close of a0 and the close without an open log nothing, while a1 is closed by the
    // destructor at the end of its block.
    EXPECT_EQ(ts.sound.log, QStringList({"OPEN " + wav + " ALIAS a0", "PLAY a0 FROM 0", "CLOSE a0",
                                         "OPEN " + wav + " ALIAS a1", "CLOSE a1"}));
}

} // namespace
