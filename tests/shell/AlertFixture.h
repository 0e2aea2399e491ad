#pragma once

#include "AlertHostDouble.h"
#include "TempEnv.h"
#include "TestServices.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/SafeFile.h"
#include "shell/MCIClass.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTime>

#include <gtest/gtest.h>

#include <memory>

namespace alerttest {

// A right click on the toolbar line, as the user gives it; the pointer double, when given, is
// put where the click is.
inline void rightClickLine(MainForm& form, testsupport::FakePointer* pointer = nullptr)
{
    const QPoint local(2, 2);
    const QPoint global = form.Label1->mapToGlobal(local);
    if (pointer)
        pointer->set(global);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(form.Label1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.Label1, &release);
}

// A toolbar at the design width (message area 112 pixels wide) on the fake clock, an empty
// reminder table and an empty toolbar line, and two sound files on disk. Time is driven by hand:
// step() is one tick of the 100 ms line timer, as the real timer would give it.
class AlertFixture : public ::testing::Test
{
protected:
    AlertFixture()
    {
        ts.clock.set(2026, 3, 18, 9, 59, 58);
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        MessageWinRoutines::resetTickerQueue();
        MessageWinRoutines::MCIAliasCounter = 0;
        form = std::make_unique<MainForm>();
        form->applyStartupGeometry(0, 0, MainForm::DesignWidth * platform::kTwipsPerPixel);
        MessageWinRoutines::setToolbar(form.get());
        wav = env.root() + "/chime.wav";
        mp3 = env.root() + "/bell sound.mp3";
        platform::writeFileSafely(wav, QByteArray("RIFF"));
        platform::writeFileSafely(mp3, QByteArray("ID3"));
    }

    ~AlertFixture() override
    {
        MessageWinRoutines::resetMessageWindows();
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        RemindersModule::resetReminderTable();
        MessageWinRoutines::resetTickerQueue();
        TimeRoutines::resetTimeRoutines();
    }

    // Puts a reminder with the id pair (id, 7) into `slot`: enabled, every day, shown as a
    // toolbar line, silent unless the test says otherwise.
    ReminderClass& place(int slot, qint32 id, const QString& text)
    {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_REveryDay = -1;
        r->rs_ID = id;
        r->rs_ID2 = 7;
        r->rs_Text = text;
        r->rs_Reminder_Type = 0;
        RemindersModule::ReminderSlot& s = RemindersModule::ReminderTable.at(size_t(slot));
        s.InUse = -1;
        s.Pending = 0;
        s.Reminder = r;
        return *r;
    }

    // One tick of S_Reminder_Timer 100 ms on; nothing when the timer is off.
    void step()
    {
        ts.clock.advanceMs(100);
        if (form->S_Reminder_Timer.isEnabled())
            form->S_Reminder_Timer.fire();
    }

    int labelX() const { return form->Label1->x(); }
    int areaWidth() const { return form->Picture1->width(); }
    const MessageWinRoutines::TickerEntry& entry(int place) const
    {
        return MessageWinRoutines::TickerQueue.at(size_t(place));
    }
    int linesInUse() const
    {
        int n = 0;
        for (const auto& e : MessageWinRoutines::TickerQueue)
            n += e.InUse == -1 ? 1 : 0;
        return n;
    }
    // Five ticks of the once-a-second check from 9:59:58 to 10:00:02: each runs the check (no
    // retry asked) and a line delivered comes at 10:00. The lines delivered.
    int checkFiveTicksAroundTen()
    {
        int delivered = 0;
        for (int tick = 0; tick < 5; ++tick) {
            form->R_CheckDate_Timer.fire();
            EXPECT_FALSE(form->CheckRetryTimer.isEnabled()) << "tick " << tick << ": the check ran";
            if (linesInUse() > delivered) {
                ++delivered;
                EXPECT_EQ(ts.clock.now().time(), QTime(10, 0)) << "at its minute";
            }
            ts.clock.advanceMs(1000);
        }
        return delivered;
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    AlertHostDouble host;
    std::unique_ptr<MainForm> form;
    QString wav, mp3;
};

} // namespace alerttest
