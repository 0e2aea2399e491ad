#pragma once

#include "links/LinksHost.h"
#include "links/LinksMenuProtocol.h"
#include "links/LinksMenuView.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <memory>

namespace testsupport {

// A menu window without a window: it keeps its place, size and visibility, measures every
// caption character as 6 pixels, and fades on the host's timers: a fade ends 601 ms after it
// was asked for (the fade service's limit), a fade-out by calling HideForm. Child windows are
// its Qt children; unloading deletes it later, as the real window does. Every visible change
// goes to `log` as "show NAME", "hide NAME", "fade-in NAME", "fade-out NAME", "opaque NAME".
class FakeMenuView : public QObject, public LinksMenuView
{
public:
    enum class Fade { None, In, Out };
    static constexpr int FadeLimitMs = 601;

    FakeMenuView(LinksHost& host, QStringList& log, QObject* parent = nullptr)
        : QObject(parent), m_host(host), m_log(log), m_protocol(*this, host)
    {
        m_fadeTimer = host.menuTimers().makeTimer(FadeLimitMs, [this] { fadeEnded(); });
    }

    LinksMenuProtocol& protocol() { return m_protocol; }
    static FakeMenuView* of(LinksMenuProtocol* menu)
    {
        return menu ? dynamic_cast<FakeMenuView*>(&menu->view()) : nullptr;
    }
    // The window's name in the log: "top" or its category caption.
    QString name() const { return m_protocol.Caption.isEmpty() ? QStringLiteral("top") : m_protocol.Caption; }

    int captionWidth(const QString& text) const override { return 6 * int(text.size()); }
    void resizeWindow(int width, int height) override { geometry.setSize(QSize(width, height)); }
    void moveWindow(int left, int top) override { geometry.moveTo(left, top); }
    QRect windowGeometry() const override { return geometry; }
    void showWindow() override
    {
        if (!visible)
            m_log.append("show " + name());
        visible = true;
    }
    void hideWindow() override
    {
        if (visible)
            m_log.append("hide " + name());
        visible = false;
    }
    bool isWindowVisible() const override { return visible; }
    void raiseWindow() override { ++raises; }
    void highlightChanged() override {}
    void fadeIn() override
    {
        m_log.append("fade-in " + name());
        visible = true;
        startFade(Fade::In);
    }
    void fadeOut() override
    {
        m_log.append("fade-out " + name());
        startFade(Fade::Out);
    }
    void endFade() override
    {
        if (fade == Fade::None)
            return;
        m_log.append("opaque " + name());
        fade = Fade::None;
        m_fadeTimer->setEnabled(false);
    }
    LinksMenuProtocol* createChildMenu() override
    {
        return &(new FakeMenuView(m_host, m_log, this))->protocol();
    }
    void unloadWindow() override
    {
        visible = false;
        unloaded = true;
        deleteLater();
    }

    QRect geometry{0, 0, 229, 285};
    bool visible = false;
    bool unloaded = false;
    int raises = 0;
    Fade fade = Fade::None;

private:
    void startFade(Fade f)
    {
        fade = f;
        // Every request starts the fade's clock again, as the fade service does.
        m_fadeTimer->setEnabled(false);
        m_fadeTimer->setEnabled(true);
    }
    void fadeEnded()
    {
        m_fadeTimer->setEnabled(false);
        const Fade ended = fade;
        fade = Fade::None;
        if (ended == Fade::Out)
            m_protocol.HideForm();
    }

    LinksHost& m_host;
    QStringList& m_log;
    LinksMenuProtocol m_protocol;
    std::unique_ptr<MenuTimer> m_fadeTimer;
};

} // namespace testsupport
