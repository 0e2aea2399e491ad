#include "shell/MessageWinRoutines.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Services.h"
#include "shell/AlertHost.h"
#include "shell/MainForm.h"

#include <QLabel>
#include <QTextDocument>

namespace MessageWinRoutines {

std::vector<TickerEntry> TickerQueue(kTickerStartupLastPlace + 1);
qint32 TickerCurrent = -1;
qint16 TickerPaused = 0;

namespace {

// A line that was just picked stands still for this long before its first step.
constexpr quint32 kStandStillMs = 100;

quint32 nowTick()
{
    return platform::services().clock->tickMs();
}

bool validPlace(qint32 index)
{
    return index >= 0 && static_cast<size_t>(index) < TickerQueue.size();
}

// A tooltip that shows the text as typed: rich text made from the escaped text, so neither the
// tooltip's guess at rich text nor an entity in the text changes what is shown.
QString plainTooltip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// Puts the line of `place` on the label, just beyond the right edge of the message area.
void putOnLabel(qint32 place)
{
    TickerCurrent = place;
    MainForm* form = toolbar();
    if (!form)
        return;
    const TickerEntry& e = TickerQueue[size_t(place)];
    form->Label1->setText(e.Text);
    form->Label1->setToolTip(plainTooltip(e.Text));
    form->Label1->setGeometry(form->Picture1->width(), form->Label1->y(), e.TextWidth,
                              form->Label1->height());
}

// The line's width in the toolbar's font, measured by the hidden auto-sizing label.
qint32 measure(const QString& text)
{
    MainForm* form = toolbar();
    if (!form)
        return 0;
    form->SizeCheckLabel->setText(text);
    form->SizeCheckLabel->adjustSize();
    return form->SizeCheckLabel->width();
}

void setTimerEnabled(bool on)
{
    if (MainForm* form = toolbar())
        form->S_Reminder_Timer.setEnabled(on);
}

void dropCurrent(TickerEntry& e)
{
    e.InUse = 0;
    TickerCurrent = -1;
    // The timer stops with the last line; the label keeps its place, out of view.
    setTimerEnabled(SelectNextTickerReminder());
}

} // namespace

void resetTickerQueue()
{
    TickerQueue.assign(kTickerStartupLastPlace + 1, TickerEntry{});
    TickerCurrent = -1;
    TickerPaused = 0;
}

void AddTickerReminder(qint32 SlotIndex)
{
    const std::shared_ptr<const ReminderClass> held = RemindersModule::reminderAt(SlotIndex);
    if (!held)
        return;
    const ReminderClass& reminder = *held;

    qint32 freePlace = -1;
    for (size_t i = 0; i < TickerQueue.size(); ++i) {
        const TickerEntry& e = TickerQueue[i];
        if (e.InUse == -1) {
            if (e.rs_ID == reminder.rs_ID && e.rs_ID2 == reminder.rs_ID2)
                return; // already on the line
        } else if (freePlace == -1) {
            freePlace = static_cast<qint32>(i);
        }
    }
    if (freePlace == -1) {
        freePlace = static_cast<qint32>(TickerQueue.size());
        TickerQueue.resize(TickerQueue.size() + kTickerGrowth);
    }

    TickerEntry& e = TickerQueue[size_t(freePlace)];
    e = TickerEntry{};
    e.rs_ID = reminder.rs_ID;
    e.rs_ID2 = reminder.rs_ID2;
    e.InUse = -1;
    e.StartMinute = TimeRoutines::GetCurrentMinute();
    e.EndMinute = e.StartMinute + kTickerLineMinutes;
    e.Day = TimeRoutines::GetTodaySerial();
    e.IsNew = -1;
    e.ShownThisRound = 0;
    e.Text = MakeSingleLine(reminder.rs_Text);
    e.TextWidth = measure(e.Text);
    setTimerEnabled(true);
}

bool SelectNextTickerReminder()
{
    if (TickerCurrent != -1)
        return true;

    // New lines first, in the order of their places; then the first not yet shown this cycle.
    qint32 winner = -1;
    qint32 notShown = -1;
    for (size_t i = 0; i < TickerQueue.size(); ++i) {
        const TickerEntry& e = TickerQueue[i];
        if (e.InUse != -1)
            continue;
        if (e.IsNew == -1) {
            winner = static_cast<qint32>(i);
            break;
        }
        if (e.ShownThisRound == 0 && notShown == -1)
            notShown = static_cast<qint32>(i);
    }
    if (winner == -1)
        winner = notShown;
    if (winner != -1) {
        TickerQueue[size_t(winner)].StartTick = static_cast<qint32>(nowTick());
    } else {
        // Every line has had its turn: a new cycle starts with the lowest place, which moves at
        // once (its StartTick is an old one).
        for (TickerEntry& e : TickerQueue) {
            if (e.InUse != -1)
                continue;
            e.ShownThisRound = 0;
            if (winner == -1)
                winner = static_cast<qint32>(&e - TickerQueue.data());
        }
        if (winner == -1)
            return false;
    }

    putOnLabel(winner);
    alertHost().showToolbar();
    return true;
}

void TickerTick()
{
    if (!SelectNextTickerReminder())
        return;
    TickerEntry& e = TickerQueue[size_t(TickerCurrent)];
    // The tick wraps at 2^32; the difference taken in 32 bits is right across the wrap.
    if (quint32(nowTick() - quint32(e.StartTick)) < kStandStillMs)
        return;

    MainForm* form = toolbar();
    if (!form)
        return;
    QLabel* label = form->Label1;
    label->move(label->x() - 1, label->y());
    if (label->isHidden())
        label->show();
    if (label->x() >= -e.TextWidth)
        return; // still (partly) in view

    const qint32 today = TimeRoutines::GetTodaySerial();
    if (e.Day < today) {
        dropCurrent(e);
    } else if (TimeRoutines::GetCurrentMinute() < e.EndMinute || e.Day != today) {
        // Another pass: the next line (or this one again) starts at once.
        e.ShownThisRound = -1;
        e.IsNew = 0;
        TickerCurrent = -1;
        SelectNextTickerReminder();
    } else {
        dropCurrent(e);
    }
}

void EndTickerReminder(qint32 TickerIndex)
{
    if (!validPlace(TickerIndex))
        return;
    TickerEntry& e = TickerQueue[size_t(TickerIndex)];
    if (MainForm* form = toolbar())
        form->Label1->move(-e.TextWidth - 100, form->Label1->y());
    // A day long past: the next step finds the line out of view and drops it.
    e.Day = TimeRoutines::GetTodaySerial() - 10;
}

bool IsTickerActive()
{
    for (const TickerEntry& e : TickerQueue) {
        if (e.InUse == -1)
            return true;
    }
    return false;
}

QString MakeSingleLine(const QString& Text)
{
    QString line = Text;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\r') && line.at(i + 1) == QLatin1Char('\n')) {
            line[i] = QLatin1Char('.');
            line[i + 1] = QLatin1Char(' ');
            ++i;
        }
    }
    return line;
}

void openTickerOptionsMenu()
{
    if (TickerCurrent == -1)
        return;
    TickerPaused = -1;
    alertHost().runTickerOptionsMenu(TickerCurrent);
    TickerPaused = 0;
}

} // namespace MessageWinRoutines
