/*
 * Simulates repeating timers on virtual time. A Timer handle owns its Entry, while the shared
 * State holds only weak references, so destroying the handle ends the timer. advance() repeatedly
 * picks the earliest due entry, moves time there and runs its tick, which may itself create,
 * switch or destroy timers.
 */
#pragma once

#include "FakeClock.h"
#include "links/MenuTimer.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace testsupport {

// Menu timers on a fake clock: nothing runs until the test calls advance(), which runs every
// timer that falls due, in the order of their due times (ties in the order the timers were
// made), and moves the FakeClock given along with them.
class FakeMenuTimers : public MenuTimerSource
{
public:
    explicit FakeMenuTimers(FakeClock* clock = nullptr) : m_state(std::make_shared<State>()), m_clock(clock)
    {}

    std::unique_ptr<MenuTimer> makeTimer(int intervalMs, std::function<void()> tick) override
    {
        auto entry = std::make_shared<Entry>();
        entry->interval = intervalMs;
        entry->tick = std::move(tick);
        entry->order = m_state->made++;
        m_state->entries.push_back(entry);
        return std::make_unique<Timer>(m_state, entry);
    }

    // Runs the clock `ms` milliseconds on.
    void advance(qint64 ms)
    {
        const qint64 target = m_state->now + ms;
        for (;;) {
            // This strong reference keeps the entry alive while its tick runs, even if the tick
            // destroys the owning Timer.
            std::shared_ptr<Entry> next;
            for (const std::weak_ptr<Entry>& w : m_state->entries) {
                std::shared_ptr<Entry> e = w.lock();
                if (!e || !e->enabled || e->due > target)
                    continue;
                if (!next || e->due < next->due || (e->due == next->due && e->order < next->order))
                    next = e;
            }
            if (!next)
                break;
            moveTo(next->due);
            // Set before the tick so that the timer repeats unless the tick disables it. With an
            // interval of 100 enabled at 0, advance(250) ticks at 100 and 200 and leaves the next
            // due time at 300.
            next->due = m_state->now + next->interval;
            std::function<void()> tick = next->tick;
            tick();
        }
        moveTo(target);
        prune();
    }

    qint64 now() const { return m_state->now; }
    // The number of timers that are enabled now.
    int enabledCount() const
    {
        int n = 0;
        for (const std::weak_ptr<Entry>& w : m_state->entries) {
            if (std::shared_ptr<Entry> e = w.lock(); e && e->enabled)
                ++n;
        }
        return n;
    }

private:
    struct Entry
    {
        int interval = 0;
        std::function<void()> tick;
        bool enabled = false;
        qint64 due = 0;
        quint64 order = 0;
    };
    struct State
    {
        qint64 now = 0;
        quint64 made = 0;
        std::vector<std::weak_ptr<Entry>> entries;
    };

    class Timer : public MenuTimer
    {
    public:
        Timer(std::shared_ptr<State> state, std::shared_ptr<Entry> entry)
            : m_state(std::move(state)), m_entry(std::move(entry))
        {}
        void setEnabled(bool on) override
        {
            // Only a change from off to on starts the countdown; enabling a running timer keeps
            // its due time, so a restart needs a disable first. An interval of zero or less stays
            // disabled, which also keeps advance() from looping without time moving.
            if (on && !m_entry->enabled && m_entry->interval > 0)
                m_entry->due = m_state->now + m_entry->interval;
            m_entry->enabled = on && m_entry->interval > 0;
        }
        bool isEnabled() const override { return m_entry->enabled; }

    private:
        std::shared_ptr<State> m_state;
        std::shared_ptr<Entry> m_entry;
    };

    void moveTo(qint64 t)
    {
        // Time never runs backwards, even when a tick calls advance() itself and passes the outer
        // target.
        if (t <= m_state->now)
            return;
        if (m_clock)
            m_clock->advanceMs(t - m_state->now);
        m_state->now = t;
    }
    void prune()
    {
        std::erase_if(m_state->entries, [](const std::weak_ptr<Entry>& w) { return w.expired(); });
    }

    std::shared_ptr<State> m_state;
    FakeClock* m_clock = nullptr;
};

} // namespace testsupport
