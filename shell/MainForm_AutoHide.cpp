// Shrinking the toolbar to a strip, hiding it in the notification area, bringing it back, the
// auto-hide check and the hide locks of the wizards.
#include "shell/MainForm.h"

#include "links/Module1_LinksMenus.h"
#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Settings.h"
#include "shell/mdlTray.h"
#include "widgets/TransparencyClass.h"

#include <QMouseEvent>
#include <QPalette>

#include <optional>

namespace {

using platform::kTwipsPerPixel;

// The strip's height for modes 0 and 3 and its width for modes 1 and 2, in pixels.
constexpr int kStripHeight = 8;
constexpr int kStripWidth = 10;
// One animation step lasts at least this long.
constexpr quint32 kStepMs = 30;
constexpr quint32 kVerticalCapMs = 300;
constexpr quint32 kHorizontalCapMs = 1000;
constexpr int kHorizontalStep = 20;
// Show waits this much longer than the idle time before the next auto-hide.
constexpr quint32 kShowGraceMs = 1000;

constexpr quint32 kStripBack = 0xE0E0E0;
constexpr quint32 kStripPressed = 0xF5F5F5;

quint32 tick()
{
    return platform::services().clock->tickMs();
}

void paintStrip(QWidget* strip, quint32 ref)
{
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, platform::colorFromRef(ref));
    strip->setPalette(pal);
    strip->update();
}

bool fadesOn()
{
    return Settings::IsWindowsXP && Settings::Global_UseTransparency;
}

} // namespace

// ---- Hide locks ---------------------------------------------------------------------------------

MainForm::HideLock::HideLock(HideLock&& other) noexcept : m_form(other.m_form)
{
    other.m_form = nullptr;
}

MainForm::HideLock& MainForm::HideLock::operator=(HideLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_form = other.m_form;
        other.m_form = nullptr;
    }
    return *this;
}

MainForm::HideLock::~HideLock()
{
    release();
}

void MainForm::HideLock::release()
{
    if (m_form && m_form->m_hideLocks > 0 && --m_form->m_hideLocks == 0) {
        // The wait starts again: the time a lock was held is not idle time, so the toolbar
        // stays for the whole wait after the last wizard closes.
        const quint32 now = tick();
        if (static_cast<qint32>(now - m_form->LastActivityTick) > 0)
            m_form->LastActivityTick = now;
    }
    m_form = nullptr;
}

MainForm::HideLock MainForm::lockAutoHide(const QString& ErrStr)
{
    ++m_hideLocks;
    DisableAutoHide_Method_ErrStr = ErrStr;
    return HideLock(this);
}

void MainForm::Show_AutoHide_Disabled_Message()
{
    if (DisableAutoHide_Method() && !DisableAutoHide_Method_ErrStr.isEmpty())
        platform::services().dialogs->msgBox(DisableAutoHide_Method_ErrStr,
                                             platform::vbOKOnly + platform::vbExclamation);
}

// ---- State --------------------------------------------------------------------------------------

void MainForm::connectAutoHide()
{
    ShrinkStepTimer.setHandler([this] { shrinkStep(); });
}

bool MainForm::Toolbar_Visible() const
{
    return isVisible() && Picture2->isHidden();
}

bool MainForm::IsHiding() const
{
    return HidingNow || GlobalTransparency().IsRunning();
}

// The toolbar is on its way into the notification area: still visible, fading out.
bool MainForm::fadingOutToTray() const
{
    const FadeEntry* e = GlobalTransparency().entryFor(this);
    return e && e->Mode == 1;
}

// ---- Hide ---------------------------------------------------------------------------------------

void MainForm::AutoHide_HideProc(qint32 Mode, qint32, qint32, bool ForceHide)
{
    if ((DisableAutoHide_Method() && !ForceHide) || !Toolbar_Visible() || HidingNow || fadingOutToTray())
        return;
    // Without a notification area the toolbar could not be brought back from it: it shrinks
    // upwards instead.
    if (Mode == HideMode_Tray && !mdlTray::trayAvailable())
        Mode = HideMode_Up;
    Module1::Unload_All_LinksMenus();
    HidingNow = true;
    m_hideDone = true;
    const QRect place = placedGeometry();
    m_beforeHide.set(QRect(place.topLeft(), QSize(place.width(), m_beforeHide.rect().height())));
    CurrentHideMode = Mode;

    if (Mode >= HideMode_Up && Mode <= HideMode_Down) {
        Picture2->setGeometry(0, 0, width(), height());
        Shape3.rect = QRect(0, 0, width(), height());
        Picture2->raise();
        Picture2->show();
        const bool vertical = Mode == HideMode_Up || Mode == HideMode_Down;
        m_shrink = ShrinkAnimation{};
        m_shrink.Mode = Mode;
        m_shrink.n = vertical ? height() : width();
        m_shrink.last = vertical ? kStripHeight : kStripWidth;
        m_shrink.stepPixels = vertical ? 1 : kHorizontalStep;
        m_shrink.capMs = vertical ? kVerticalCapMs : kHorizontalCapMs;
        m_shrink.left0 = place.x();
        m_shrink.top0 = place.y();
        m_shrink.width0 = width();
        m_shrink.height0 = height();
        m_shrink.startTick = tick();
        // HidingNow stays on until the last step (finishShrink).
        if (m_shrink.n < m_shrink.last || !applyShrinkStep()) {
            finishShrink();
            return;
        }
        ShrinkStepTimer.setEnabled(true);
        return;
    }

    if (Mode == HideMode_Tray) {
        AutoHideTimer.setEnabled(false);
        if (fadesOn()) {
            // The fade's end enables the toolbar again and hides it.
            GlobalTransparency().DoFadeOut(this, nullptr, true, this);
            GlobalTransparency().Enable_TC_Timer();
            setEnabled(false);
        } else {
            hide();
        }
        QPointer<MainForm> self(this);
        mdlTray::Tray_AddIcon(QStringLiteral("Tolvane"), [self](platform::Tray::Event e) {
            if (self)
                self->TrayIcon_Event(e);
        });
    }
    HidingNow = false;
}

// One step of the animation: changes the size by one step. False when the step would make the
// strip too narrow (modes 1 and 2), which ends the animation.
bool MainForm::applyShrinkStep()
{
    m_shrink.stepTick = tick();
    switch (m_shrink.Mode) {
    case HideMode_Up:
    case HideMode_Down: {
        const QRect place = placedGeometry();
        const int h = place.height() - 1;
        placeToolbar(
            QRect(place.x(), place.y() + (m_shrink.Mode == HideMode_Down ? 1 : 0), place.width(), h));
        Picture2->resize(Picture2->width(), h);
        Shape3.rect.setHeight(h);
        return true;
    }
    default: {
        const QRect place = placedGeometry();
        const int w = place.width() - kHorizontalStep;
        if (w * kTwipsPerPixel < 10)
            return false;
        placeToolbar(QRect(place.x() + (m_shrink.Mode == HideMode_Right ? kHorizontalStep : 0), place.y(), w,
                           place.height()));
        Shape3.rect.setWidth(w);
        return true;
    }
    }
}

// The animation timer's event: once the step has lasted its 30 ms, ends the animation at its
// time cap or after its last step, else takes the next step. Window events run between steps.
void MainForm::shrinkStep()
{
    if (!HidingNow) {
        ShrinkStepTimer.setEnabled(false);
        return;
    }
    const quint32 now = tick();
    if (now - m_shrink.stepTick < kStepMs)
        return;
    m_shrink.n -= m_shrink.stepPixels;
    if (now - m_shrink.startTick > m_shrink.capMs || m_shrink.n < m_shrink.last || !applyShrinkStep())
        finishShrink();
}

// Makes the strip's size exact and ends the hide.
void MainForm::finishShrink()
{
    ShrinkStepTimer.setEnabled(false);
    const QRect place = placedGeometry();
    if (m_shrink.Mode == HideMode_Up || m_shrink.Mode == HideMode_Down) {
        if (place.height() != kStripHeight) {
            const int top = m_shrink.Mode == HideMode_Down ? m_shrink.top0 + (m_shrink.height0 - kStripHeight)
                                                           : place.y();
            placeToolbar(QRect(place.x(), top, place.width(), kStripHeight));
            Picture2->resize(Picture2->width(), kStripHeight);
            Shape3.rect.setHeight(kStripHeight);
        }
    } else if (place.width() != kStripWidth) {
        const int left =
            m_shrink.Mode == HideMode_Right ? m_shrink.left0 + (m_shrink.width0 - kStripWidth) : place.x();
        placeToolbar(QRect(left, place.y(), kStripWidth, place.height()));
        Shape3.rect.setWidth(kStripWidth);
    }
    HidingNow = false;
    Picture2->update();
}

// ---- Show ---------------------------------------------------------------------------------------

bool MainForm::putAway() const
{
    return HidingNow || (m_hideDone && !Toolbar_Visible());
}

void MainForm::restoreSavedGeometry()
{
    placeToolbar(placeBeforeHide());
    Picture2->hide();
}

void MainForm::showInFull(bool fadeIn)
{
    const auto fade = [this] {
        GlobalTransparency().DoFadeIn(this, nullptr, true, this);
        GlobalTransparency().Enable_TC_Timer();
    };
    const bool mapped = isVisible();
    // Faint first, so that the whole toolbar does not flash up before its fade.
    if (fadeIn && mapped)
        fade();
    restoreSavedGeometry();
    if (!mapped) {
        if (fadeIn)
            fade(); // the fade shows it
        else
            show();
    }
    platform::reassertStayOnTop(this);
}

void MainForm::AutoHide_ShowProc(bool SkipTransparency)
{
    // A show that comes while the toolbar is still shrinking or fading out (a strip click, a
    // toolbar line that starts) wins: the hide is given up, so the toolbar does not end up
    // shrunk without its strip or hidden with a line scrolling unseen.
    if (HidingNow) {
        ShrinkStepTimer.setEnabled(false);
        HidingNow = false;
    }
    const bool fadingOut = fadingOutToTray();
    if (fadingOut) {
        GlobalTransparency().DeleteHWNDfromList(this, true, false);
        setEnabled(true);
    }
    // A toolbar that no hide has put away (not shown yet at start-up) has nothing to come back to.
    if ((Toolbar_Visible() && !fadingOut) || !m_hideDone)
        return;
    m_hideDone = false;
    if (!isVisible() || fadingOut)
        mdlTray::Tray_RemoveIcon();
    LastActivityTick = tick() + kShowGraceMs;
    setEnabled(true);
    showInFull(fadesOn() && !SkipTransparency);
    AutoHideTimer.setEnabled(true);
}

// ---- Edge choice and the auto-hide check --------------------------------------------------------

qint32 MainForm::Get_Best_Auto_HideMode(bool Force_BestMode)
{
    if (!Force_BestMode && Settings::Global_Autohide_SelectedHideMode != HideMode_Auto)
        return Settings::Global_Autohide_SelectedHideMode;
    const QRect screen = platform::services().screens->primaryGeometry();
    if (ToolbarRect.Top <= 20)
        return HideMode_Up;
    if (ToolbarRect.Bottom >= screen.height() - 40)
        return HideMode_Down;
    // The centre in the left half of the screen (the middle included) shrinks to the left.
    if (width() / 2.0 + screen.width() / 2.0 >= ToolbarRect.Right)
        return HideMode_Left;
    return HideMode_Right;
}

void MainForm::autoHideCheck()
{
    if (!Picture2->isHidden() || !Settings::Global_Autohide_Enabled || MessageWinRoutines::IsTickerActive())
        return;
    // Signed: a show puts the last activity one second into the future.
    const qint32 idle = static_cast<qint32>(tick() - LastActivityTick);
    if (idle < Settings::Global_Autohide_WaitTime)
        return;
    const std::optional<QPoint> pointer = platform::services().pointer->position();
    if (pointer && platform::pointInRect(pointer->x(), pointer->y(), ToolbarRect.Left, ToolbarRect.Top,
                                         ToolbarRect.Right, ToolbarRect.Bottom))
        return;
    if (Module1::mainLinksMenuVisible())
        return;
    // A lock held by a wizard refuses the hide without a word.
    AutoHide_HideProc(Get_Best_Auto_HideMode(false), -1, -1, false);
}

// ---- The strip, the close button and the icon ---------------------------------------------------

bool MainForm::Picture2_Event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        paintStrip(Picture2, kStripPressed);
        return true;
    case QEvent::MouseButtonRelease: {
        paintStrip(Picture2, kStripBack);
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && Picture2->rect().contains(e->position().toPoint()))
            Picture2_Click();
        return true;
    }
    default:
        return false;
    }
}

void MainForm::Picture2_Click()
{
    // A click while the strip is still shrinking waits for the end of the shrink.
    if (HidingNow)
        return;
    AutoHide_ShowProc(false);
}

void MainForm::closeButtonShrink()
{
    if (!Picture2->isHidden())
        return;
    if (!isVisible())
        show();
    // The close button always shrinks upwards, whatever auto-hide's mode is.
    AutoHide_HideProc(HideMode_Up, -1, -1, false);
    Show_AutoHide_Disabled_Message();
}

void MainForm::closeButtonTrayHide()
{
    if (!isVisible())
        return;
    // Shrunk (the button was reached from the keyboard): whole again first.
    if (!Picture2->isHidden() && !HidingNow)
        restoreSavedGeometry();
    AutoHide_HideProc(HideMode_Tray, -1, -1, false);
    Show_AutoHide_Disabled_Message();
}

void MainForm::TrayIcon_Event(platform::Tray::Event Event)
{
    switch (Event) {
    case platform::Tray::Event::Click:
        AutoHide_ShowProc(false);
        break;
    case platform::Tray::Event::AreaGone:
        // Nothing would be left to bring the toolbar back by.
        AutoHide_ShowProc(true);
        break;
    case platform::Tray::Event::MenuRequest: {
        const std::optional<QPoint> at = platform::services().pointer->position();
        QPointer<MainForm> self(this);
        const int id = platform::services().menus->popup(PopmnuTrayIcon(), at.value_or(QPoint()));
        if (self && id >= 0)
            mnuTrayIcon_Click(id);
        break;
    }
    }
}
