#pragma once

#include "platform/Timer.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

// What the fade engine asks of a link menu window besides showing it.
class FadeWorkForm
{
public:
    virtual ~FadeWorkForm() = default;
    // Hides the menu as the menu does itself; called when the menu's fade-out ends.
    virtual void HideForm() = 0;
};

// One window being faded.
struct FadeEntry
{
    // The window as the key of the list; only compared, never used to reach the window.
    const QWidget* hwnd = nullptr;
    QPointer<QWidget> window; // the same window, null once it is destroyed
    qint16 Alpha = 0;         // last alpha reached; only 1 to 254 are applied
    qint16 TargetAlpha = 0;   // 254 for a fade-in, 1 for a fade-out
    qint32 CallMs = 0;        // how long the request's first alpha (and show) took
    qint32 Mode = 0;          // 0 fade in, 1 fade out
    QPointer<QWidget> WorkForm;
    bool UseStandardForm = false;
    quint32 StartTime = 0; // clock tick at the request
    QPointer<QWidget> StandardForm;
    QMetaObject::Connection destroyedConnection;
};

// Fades top-level windows in and out through their window opacity (alpha / 255).
//
// A request (DoFadeIn, DoFadeOut) puts the window in the list and applies its first alpha at
// once; a fade-in also shows the window. The caller then calls Enable_TC_Timer, which starts
// the one-shot TransHandlerTimer unless the loop already runs. That timer's event disables the
// timer and calls TransparencyHandler, which starts the loop: one pass at once, then one pass
// per 3 ms tick of the pass timer, until every fade has ended. Between passes the event loop
// runs, so other timers may add requests (they join the running loop) or cancel fades.
// A fade-in ends fully opaque, a fade-out ends with the window hidden; each ends at the
// latest one pass after 600 ms. A window destroyed while it fades is dropped from the list.
class TransparencyClass : public QObject
{
    Q_OBJECT
public:
    explicit TransparencyClass(QObject* parent = nullptr);
    ~TransparencyClass() override;

    // Starts the fade loop. Only the TransHandlerTimer event calls it, after disabling its
    // timer; it returns at once and the passes run from the pass timer.
    void TransparencyHandler();
    // Ends a window's fade at once: hides it first when asked (a standard window through its
    // form, a menu through HideForm), and makes it fully opaque when asked.
    void DeleteHWNDfromList(const QWidget* hwnd, bool RemoveTransparency, bool HideFormWhenFinished);
    // `hwnd` is the window; `WorkForm` the link menu window or null; `StandardForm` the window of
    // a standard window (UseStandardForm) or null.
    void DoFadeIn(QWidget* hwnd, QWidget* WorkForm, bool UseStandardForm, QWidget* StandardForm);
    void DoFadeOut(QWidget* hwnd, QWidget* WorkForm, bool UseStandardForm, QWidget* StandardForm);
    // Registers the window with `Mode` 0 (in) or 1 (out), or turns the direction of a window
    // already in the list, which keeps the alpha it reached.
    void AddHWNDtoList(QWidget* hwnd, qint32 Mode, QWidget* WorkForm, bool UseStandardForm,
                       QWidget* StandardForm);
    void Enable_TC_Timer();
    bool IsRunning() const { return m_handlerRunning; }

    // The toolbar hands over its TransHandlerTimer here; Enable_TC_Timer then enables that one.
    // Until then (or once it is gone) an own one-shot 5 ms timer does the same job.
    void setTransHandlerTimer(platform::Timer* timer);
    platform::Timer& transHandlerTimer();
    // The timer that runs one pass per tick while the loop runs; tests fire it directly.
    platform::Timer& passTimer() { return m_passTimer; }

    qint32 FadeLastIndex() const { return qint32(m_fadeList.size()) - 1; }
    // The window's entry, or null when it is not fading.
    const FadeEntry* entryFor(const QWidget* hwnd) const;

private:
    int find(const QWidget* hwnd) const;
    void removeAt(int index);
    // One pass, then the next one is scheduled or the loop ends.
    void loopStep();
    void runPass();
    void windowDestroyed(const QWidget* hwnd);
    quint32 now() const;

    std::vector<FadeEntry> m_fadeList;
    bool m_stepsDirty = false;
    bool m_handlerRunning = false;
    qint32 m_fadeStep[2] = {1, -1}; // indexed by Mode

    platform::Timer m_ownTransHandlerTimer;
    QPointer<platform::Timer> m_transHandlerTimer;
    platform::Timer m_passTimer;
};

// The program's one fade engine, created on first use (a QApplication must exist).
TransparencyClass& GlobalTransparency();
// Destroys it, so the next use creates it anew; for tests.
void resetGlobalTransparency();
