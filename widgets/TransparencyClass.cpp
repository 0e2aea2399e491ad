#include "widgets/TransparencyClass.h"

#include "platform/gui/WindowSystem.h"

#include "platform/Geometry.h"
#include "platform/Services.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr qint16 kAlphaIn = 254;
constexpr qint16 kAlphaOut = 1;
constexpr quint32 kFadeLimitMs = 600;
constexpr int kPassMs = 3;
constexpr int kStartDelayMs = 5;

// Each pass's alpha reaches the display before the next pass, so the fade is seen as it runs.
void applyAlpha(QWidget* window, int alpha)
{
    platform::setWindowOpacityNow(window, alpha / 255.0);
}

// The window without its fade: fully opaque.
void removeTransparency(QWidget* window)
{
    platform::setWindowOpacityNow(window, 1.0);
}

QPointer<TransparencyClass> g_globalTransparency;

} // namespace

TransparencyClass::TransparencyClass(QObject* parent)
    : QObject(parent), m_ownTransHandlerTimer(kStartDelayMs, false),
      m_transHandlerTimer(&m_ownTransHandlerTimer), m_passTimer(kPassMs, false)
{
    m_fadeList.reserve(101);
    m_ownTransHandlerTimer.setHandler([this] {
        m_ownTransHandlerTimer.setEnabled(false);
        TransparencyHandler();
    });
    m_passTimer.setHandler([this] {
        if (m_handlerRunning)
            loopStep();
        else
            m_passTimer.setEnabled(false);
    });
}

TransparencyClass::~TransparencyClass()
{
    for (FadeEntry& e : m_fadeList)
        disconnect(e.destroyedConnection);
}

quint32 TransparencyClass::now() const
{
    return platform::services().clock->tickMs();
}

void TransparencyClass::setTransHandlerTimer(platform::Timer* timer)
{
    m_transHandlerTimer = timer ? timer : &m_ownTransHandlerTimer;
}

platform::Timer& TransparencyClass::transHandlerTimer()
{
    if (!m_transHandlerTimer)
        m_transHandlerTimer = &m_ownTransHandlerTimer;
    return *m_transHandlerTimer;
}

int TransparencyClass::find(const QWidget* hwnd) const
{
    for (size_t i = 0; i < m_fadeList.size(); ++i) {
        if (m_fadeList[i].hwnd == hwnd)
            return int(i);
    }
    return -1;
}

const FadeEntry* TransparencyClass::entryFor(const QWidget* hwnd) const
{
    const int i = find(hwnd);
    return i < 0 ? nullptr : &m_fadeList[size_t(i)];
}

void TransparencyClass::DoFadeIn(QWidget* hwnd, QWidget* WorkForm, bool UseStandardForm,
                                 QWidget* StandardForm)
{
    AddHWNDtoList(hwnd, 0, WorkForm, UseStandardForm, StandardForm);
}

void TransparencyClass::DoFadeOut(QWidget* hwnd, QWidget* WorkForm, bool UseStandardForm,
                                  QWidget* StandardForm)
{
    AddHWNDtoList(hwnd, 1, WorkForm, UseStandardForm, StandardForm);
}

void TransparencyClass::AddHWNDtoList(QWidget* hwnd, qint32 Mode, QWidget* WorkForm, bool UseStandardForm,
                                      QWidget* StandardForm)
{
    if (!hwnd)
        return;
    Mode = Mode != 0 ? 1 : 0;
    int i = find(hwnd);
    const bool isNew = i < 0;
    if (isNew) {
        FadeEntry fresh;
        fresh.hwnd = hwnd;
        fresh.window = hwnd;
        fresh.destroyedConnection =
            connect(hwnd, &QObject::destroyed, this, [this, hwnd] { windowDestroyed(hwnd); });
        m_fadeList.push_back(std::move(fresh));
        i = int(m_fadeList.size()) - 1;
    }

    FadeEntry& e = m_fadeList[size_t(i)];
    e.Mode = Mode;
    e.UseStandardForm = UseStandardForm;
    e.StartTime = now();
    if (UseStandardForm) {
        e.WorkForm = nullptr;
        e.StandardForm = StandardForm;
    } else {
        e.WorkForm = WorkForm;
        e.StandardForm = WorkForm;
    }
    if (Mode == 1) {
        if (isNew)
            e.Alpha = kAlphaIn;
        e.TargetAlpha = kAlphaOut;
    } else {
        if (isNew)
            e.Alpha = kAlphaOut;
        e.TargetAlpha = kAlphaIn;
    }
    // A window already fading goes on from the alpha it reached, so that is what it shows now.
    const QPointer<QWidget> window = e.window;
    const QPointer<QWidget> form = e.StandardForm;
    const int alpha = e.Alpha;
    m_stepsDirty = true;

    // Showing the window may run other code; the entry is looked up again afterwards.
    const quint32 t0 = now();
    applyAlpha(window, alpha);
    if (Mode == 0 && form)
        form->show();
    const quint32 t1 = now();
    i = find(hwnd);
    if (i >= 0)
        m_fadeList[size_t(i)].CallMs = qint32(t1 - t0);
}

void TransparencyClass::Enable_TC_Timer()
{
    if (m_fadeList.empty() || m_handlerRunning)
        return;
    transHandlerTimer().setEnabled(true);
}

void TransparencyClass::TransparencyHandler()
{
    if (m_handlerRunning)
        return;
    m_handlerRunning = true;
    loopStep();
}

void TransparencyClass::loopStep()
{
    if (!m_fadeList.empty())
        runPass();
    if (m_fadeList.empty()) {
        m_passTimer.setEnabled(false);
        m_handlerRunning = false;
    } else {
        m_passTimer.setEnabled(true);
    }
}

void TransparencyClass::runPass()
{
    if (m_stepsDirty) {
        m_stepsDirty = false;
        qint64 sum = 0;
        for (const FadeEntry& e : m_fadeList)
            sum += e.CallMs;
        int step = 1;
        if (sum > 3)
            step = platform::roundHalfEven(double(sum) / 3.0);
        // Any step of 254 or more ends every fade in this pass; the cap keeps the alpha in range.
        step = std::clamp(step, 1, 254);
        m_fadeStep[0] = step;
        m_fadeStep[1] = -step;
    }

    // A removal moves the last entry into the freed place and the walk goes on with the next
    // place, so the moved entry takes its next step in the next pass. Nothing here holds on to
    // an entry across a call that may run other code.
    for (size_t i = 0; i < m_fadeList.size(); ++i) {
        FadeEntry& e = m_fadeList[i];
        const int alpha = e.Alpha + m_fadeStep[e.Mode];
        e.Alpha = qint16(alpha);
        const bool late = now() - e.StartTime > kFadeLimitMs;
        const QWidget* key = e.hwnd;
        const QPointer<QWidget> window = e.window;
        if (e.Mode == 1) {
            if (alpha < e.TargetAlpha || late) {
                if (e.UseStandardForm) {
                    const QPointer<QWidget> form = e.StandardForm;
                    if (form)
                        form->setEnabled(true);
                }
                DeleteHWNDfromList(key, true, true);
            } else {
                applyAlpha(window, alpha);
            }
        } else {
            if (alpha > e.TargetAlpha || late)
                DeleteHWNDfromList(key, true, false);
            else
                applyAlpha(window, alpha);
        }
    }
}

void TransparencyClass::DeleteHWNDfromList(const QWidget* hwnd, bool RemoveTransparency,
                                           bool HideFormWhenFinished)
{
    int i = find(hwnd);
    if (i < 0)
        return;
    if (HideFormWhenFinished) {
        const FadeEntry& e = m_fadeList[size_t(i)];
        if (e.UseStandardForm) {
            const QPointer<QWidget> form = e.StandardForm;
            if (form)
                form->hide();
        } else {
            const QPointer<QWidget> menu = e.WorkForm;
            if (auto* workForm = dynamic_cast<FadeWorkForm*>(menu.data()))
                workForm->HideForm();
            else if (menu)
                menu->hide();
        }
        // Hiding may have ended this fade already, or destroyed the window.
        i = find(hwnd);
        if (i < 0)
            return;
    }
    const QPointer<QWidget> window = m_fadeList[size_t(i)].window;
    removeAt(i);
    if (RemoveTransparency)
        removeTransparency(window);
}

void TransparencyClass::removeAt(int index)
{
    const size_t i = size_t(index);
    disconnect(m_fadeList[i].destroyedConnection);
    if (i + 1 != m_fadeList.size())
        m_fadeList[i] = std::move(m_fadeList.back());
    m_fadeList.pop_back();
    m_stepsDirty = true;
}

// The window is gone (its widget parts are already destroyed): drop its entry untouched.
void TransparencyClass::windowDestroyed(const QWidget* hwnd)
{
    const int i = find(hwnd);
    if (i >= 0)
        removeAt(i);
}

TransparencyClass& GlobalTransparency()
{
    if (!g_globalTransparency)
        g_globalTransparency = new TransparencyClass(QCoreApplication::instance());
    return *g_globalTransparency;
}

void resetGlobalTransparency()
{
    delete g_globalTransparency.data();
}
