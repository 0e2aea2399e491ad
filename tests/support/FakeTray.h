#pragma once

#include "platform/Tray.h"

#include <QString>

#include <functional>

namespace testsupport {

// A notification area that is there unless `available` is cleared. Records the icon's tooltip
// and how often it was added and removed; click() and requestMenu() act as the user on the
// icon (they do nothing and return false while no icon is shown); goAway() ends the area as its
// program's end does.
class FakeTray : public platform::Tray
{
public:
    bool isAvailable() const override { return available; }
    void show(const QString& text, std::function<void(Event)> onEvent) override
    {
        ++shows;
        m_onEvent = std::move(onEvent);
        if (!available)
            return;
        tip = text;
        m_shown = true;
    }
    void hide() override
    {
        if (m_shown)
            ++hides;
        m_shown = false;
        m_onEvent = nullptr;
    }
    bool isShown() const override { return m_shown; }

    bool click() { return send(Event::Click); }
    bool requestMenu() { return send(Event::MenuRequest); }
    void goAway()
    {
        available = false;
        std::function<void(Event)> handler = std::move(m_onEvent);
        if (m_shown && handler) {
            hide();
            handler(Event::AreaGone);
        }
        hide();
    }

    bool available = true;
    QString tip;
    int shows = 0;
    int hides = 0;

private:
    bool send(Event e)
    {
        if (!m_shown || !m_onEvent)
            return false;
        auto handler = m_onEvent; // the handler may remove the icon
        handler(e);
        return true;
    }

    std::function<void(Event)> m_onEvent;
    bool m_shown = false;
};

} // namespace testsupport
