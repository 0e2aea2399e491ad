/*
 * Backs each menu timer with a platform timer and a pointer watch built on that same timer, both
 * reached through the MenuTimer interface.
 */
#include "links/MenuTimer.h"

#include "platform/PointerWatch.h"
#include "platform/Timer.h"

namespace {

class PlatformMenuTimer : public MenuTimer
{
public:
    PlatformMenuTimer(int intervalMs, std::function<void()> tick) : m_timer(intervalMs, false)
    {
        m_timer.setHandler(std::move(tick));
    }
    void setEnabled(bool on) override { m_timer.setEnabled(on); }
    bool isEnabled() const override { return m_timer.isEnabled(); }
    void rest() override { m_watch.rest(); }

private:
    platform::Timer m_timer;
    // Built from m_timer, so it must stay declared after it: constructed later, destroyed first.
    platform::PointerWatch m_watch{m_timer};
};

} // namespace

std::unique_ptr<MenuTimer> PlatformMenuTimerSource::makeTimer(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<PlatformMenuTimer>(intervalMs, std::move(tick));
}
