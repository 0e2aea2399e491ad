#include "AlertFixture.h"

#include <QStringList>

namespace {

using alerttest::AlertFixture;
using MessageWinRoutines::ShowReminder;

class ShowReminderTest : public AlertFixture
{};

// Sound and hand-over for one delivery, by the reminder's sound settings and display mode.
TEST_F(ShowReminderTest, SoundThenDeliveryByDisplayMode)
{
    enum Path { File, Padded, Missing, Unplayable, Empty, Blanks };
    struct Row
    {
        const char* name;
        qint16 playSound;
        Path path;
        quint8 mode;
        QStringList log; // "WAV" stands for the sound file's path
        bool line;       // a line is queued on the toolbar
        qint32 aliasesUsed;
    };
    const Row rows[] = {
        {"sound file plays, then the line", -1, File, 0, {"OPEN WAV ALIAS a0", "PLAY a0 FROM 0"}, true, 1},
        {"path padded with blanks is trimmed",
         -1,
         Padded,
         0,
         {"OPEN WAV ALIAS a0", "PLAY a0 FROM 0"},
         true,
         1},
        {"no sound file gives the beep", -1, Empty, 0, {"BEEP"}, true, 0},
        {"blanks only count as a path: no beep", -1, Blanks, 0, {}, true, 0},
        {"missing file: neither sound nor beep", -1, Missing, 0, {}, true, 0},
        {"unplayable file uses up its alias, silent", -1, Unplayable, 0, {"OPEN FAILED WAV"}, true, 1},
        {"sound off", 0, File, 0, {}, true, 0},
        {"sound off and no path: no beep", 0, Empty, 0, {}, true, 0},
        {"message window: sound, no line", -1, File, 1, {"OPEN WAV ALIAS a0", "PLAY a0 FROM 0"}, false, 1},
        {"centred window: beep, no line", -1, Empty, 2, {"BEEP"}, false, 0},
        {"unknown mode: sound only", -1, File, 7, {"OPEN WAV ALIAS a0", "PLAY a0 FROM 0"}, false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MessageWinRoutines::resetTickerQueue();
        MessageWinRoutines::MCIAliasCounter = 0;
        form->PlayerClass.reset();
        ts.sound.log.clear();
        ts.sound.unplayable.clear();

        ReminderClass& rem = place(3, 1, "Water the plants");
        rem.rs_PlaySound = r.playSound;
        rem.rs_Reminder_Type = r.mode;
        switch (r.path) {
        case File:
        case Unplayable:
            rem.rs_SoundPath = wav;
            break;
        case Padded:
            rem.rs_SoundPath = "  " + wav + "   ";
            break;
        case Missing:
            rem.rs_SoundPath = env.root() + "/gone.wav";
            break;
        case Empty:
            rem.rs_SoundPath = "";
            break;
        case Blanks:
            rem.rs_SoundPath = "   ";
            break;
        }
        if (r.path == Unplayable)
            ts.sound.unplayable.insert(wav);

        ShowReminder(3);

        QStringList expected;
        for (const QString& line : r.log)
            expected.append(QString(line).replace("WAV", wav));
        EXPECT_EQ(ts.sound.log, expected);
        EXPECT_EQ(MessageWinRoutines::IsTickerActive(), r.line);
        EXPECT_EQ(MessageWinRoutines::MCIAliasCounter, r.aliasesUsed);
        ASSERT_TRUE(form->PlayerClass) << "every delivery leaves its player with the toolbar";
        if (r.line) {
            EXPECT_EQ(entry(0).Text, "Water the plants");
            EXPECT_EQ(entry(0).rs_ID, 1);
            EXPECT_TRUE(form->S_Reminder_Timer.isEnabled());
        }
    }
}

// Each alert silences the one before: its player is replaced, which closes its sound, also when
// the new reminder is silent. Aliases count on through the run.
TEST_F(ShowReminderTest, EachDeliveryReplacesThePlayer)
{
    ReminderClass& loud = place(0, 1, "Loud");
    loud.rs_PlaySound = -1;
    loud.rs_SoundPath = wav;
    place(1, 2, "Quiet");
    ReminderClass& other = place(2, 3, "Other");
    other.rs_PlaySound = -1;
    other.rs_SoundPath = mp3;

    ShowReminder(0); // a0
    ShowReminder(1); // silent: closes a0
    ShowReminder(0); // a1
    ShowReminder(2); // a2, closes a1
    EXPECT_EQ(form->PlayerClass->AliasName, "a2");
    ShowReminder(1); // closes a2

    EXPECT_EQ(ts.sound.log, QStringList({"OPEN " + wav + " ALIAS a0", "PLAY a0 FROM 0", "CLOSE a0",
                                         "OPEN " + wav + " ALIAS a1", "PLAY a1 FROM 0", "CLOSE a1",
                                         "OPEN " + mp3 + " ALIAS a2", "PLAY a2 FROM 0", "CLOSE a2"}));
    EXPECT_EQ(form->PlayerClass->AliasName, QString());
    EXPECT_EQ(linesInUse(), 3) << "the second delivery of 'Loud' added no line";
}

// A reminder already on the line is not queued again, but its sound plays again.
TEST_F(ShowReminderTest, SameReminderTwiceWhileOnShowPlaysButAddsNoLine)
{
    ReminderClass& r = place(4, 9, "Take the pills");
    r.rs_PlaySound = -1;
    r.rs_SoundPath = wav;
    ShowReminder(4);
    for (int i = 0; i < 50; ++i)
        step(); // the line is scrolling
    const int x = labelX();
    ShowReminder(4);

    EXPECT_EQ(ts.sound.log, QStringList({"OPEN " + wav + " ALIAS a0", "PLAY a0 FROM 0", "CLOSE a0",
                                         "OPEN " + wav + " ALIAS a1", "PLAY a1 FROM 0"}));
    EXPECT_EQ(linesInUse(), 1);
    EXPECT_EQ(MessageWinRoutines::TickerCurrent, 0);
    EXPECT_EQ(labelX(), x) << "the line on show is not restarted";

    // The same id with another second id is another reminder.
    ReminderClass& twin = place(5, 9, "Take the pills");
    twin.rs_ID2 = 8;
    ShowReminder(5);
    EXPECT_EQ(linesInUse(), 2);
}

// Before the toolbar exists (or after it has gone) a delivery still queues its line; its player
// has nowhere to live, so its sound is closed again at once.
TEST_F(ShowReminderTest, WithoutAToolbarTheSoundIsReleasedAtOnce)
{
    MessageWinRoutines::setToolbar(nullptr);
    ReminderClass& r = place(0, 1, "Early");
    r.rs_PlaySound = -1;
    r.rs_SoundPath = wav;
    ShowReminder(0);
    EXPECT_EQ(ts.sound.log, QStringList({"OPEN " + wav + " ALIAS a0", "PLAY a0 FROM 0", "CLOSE a0"}));
    EXPECT_TRUE(MessageWinRoutines::IsTickerActive());
    MessageWinRoutines::TickerTick();
    EXPECT_EQ(MessageWinRoutines::TickerCurrent, 0);
}

// The reminder check hands each due reminder to ShowReminder, in slot order, at the same second.
TEST_F(ShowReminderTest, TwoDueInOneCheckOnlyTheSecondSoundIsHeard)
{
    for (int slot : {0, 1}) {
        ReminderClass& r = place(slot, slot + 1, slot == 0 ? "First" : "Second");
        r.AddNewHourSetup(-1, 600, 0, 0);
        r.rs_PlaySound = -1;
        r.rs_SoundPath = slot == 0 ? wav : mp3;
    }
    ts.clock.set(2026, 3, 18, 10, 0, 0);
    form->R_CheckDate_Timer_Timer();
    EXPECT_EQ(ts.sound.log, QStringList({"OPEN " + wav + " ALIAS a0", "PLAY a0 FROM 0", "CLOSE a0",
                                         "OPEN " + mp3 + " ALIAS a1", "PLAY a1 FROM 0"}));
    EXPECT_EQ(entry(0).Text, "First");
    EXPECT_EQ(entry(1).Text, "Second");
}

} // namespace
