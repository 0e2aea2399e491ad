#pragma once

// A topmost toolbar on a real X server with a window manager, beside another program's window,
// as the stacking and keyboard tests use it.
#include "TestServices.h"
#include "XServer.h"
#include "editing/gui/frmAddReminderWizard.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/NotesModule.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Geometry.h"
#include "platform/gui/QtPointer.h"
#include "shell/LinksEditorHost_Shell.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1.h"
#include "shell/Module1_Help.h"
#include "shell/Settings.h"
#include "shell/frmHTMLview.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmWizard.h"
#include "widgets/TransparencyClass.h"
#include "widgets/wbButton.h"
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace desktoptest {

constexpr QRect kScreen(0, 0, 1600, 900); // the Xvfb screen ./test.sh starts
inline const QRect kPlace(500, 300, MainForm::DesignWidth, MainForm::DesignHeight);

inline std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

inline uint32_t xid(const QWidget* w)
{
    return static_cast<uint32_t>(w->winId());
}

class ToolbarOnXFixture : public ::testing::Test
{
protected:
    ToolbarOnXFixture()
    {
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        Settings::Global_Autohide_Enabled = true;
        Settings::Global_Autohide_WaitTime = 10000;
        services.screens.geometry = kScreen;
        services.screens.available = kScreen;
        services.pointer.set(5, 880);
        MessageWinRoutines::resetTickerQueue();
    }

    ~ToolbarOnXFixture() override
    {
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        resetGlobalTransparency();
        MessageWinRoutines::resetTickerQueue();
        Settings::resetSettings();
    }

    // Lets the window manager and our windows run for about `ms` of real time; the fake clock
    // moves three times as fast, so that shrinks and fades take a third of their time.
    void run(int ms)
    {
        for (int waited = 0; waited < ms; waited += 10) {
            services.clock.advanceMs(30);
            QTest::qWait(10);
        }
    }

    // desktoptest::waitFor, the program's clock running on as it waits.
    bool waitFor(const std::function<bool()>& done, int ms = 3000)
    {
        return desktoptest::waitFor(done, ms, [this] { run(10); });
    }

    // The topmost toolbar at `at` (kPlace unless told), as start-up shows it.
    void startToolbar(const QRect& at = kPlace)
    {
        showToolbar(at);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // What the program leaves for after its first picture (the window system's second
        // connection to the X server).
        platform::AfterFirstPicture::takeAll();
        ASSERT_TRUE(waitFor([&] { return backInFull(); }));
    }
    // The first half of startToolbar: the toolbar shown, before its first picture.
    void showToolbar(const QRect& at = kPlace)
    {
        place = at;
        form = std::make_unique<MainForm>();
        Module1::Set_TopMost(form.get());
        form->applyStartupGeometry(place.y() * platform::kTwipsPerPixel, place.x() * platform::kTwipsPerPixel,
                                   place.width() * platform::kTwipsPerPixel);
        MessageWinRoutines::setToolbar(form.get());
        form->show();
    }

    // Another program's plain window, managed by the window manager, over the toolbar.
    void openOtherWindow()
    {
        other = xs.createWindow(QRect(place.x() - 50, place.y() - 30, 450, 100));
        ASSERT_TRUE(waitFor([&] { return xs.wmState(other) == 1 && xs.isViewable(other); }))
            << "the window manager manages the other program's window";
    }

    bool backInFull()
    {
        return form->placedGeometry() == place && xs.clientRect(xid(form.get())) == place &&
               xs.isViewable(xid(form.get())) && xs.wmState(xid(form.get())) == 1;
    }

    // Raises the other program's window to the top of its layer and waits until the window
    // manager has done it: only windows kept above the others may stand over it.
    void raiseOther()
    {
        xs.raise(other);
        const auto raised = [&] {
            const std::vector<uint32_t> order = xs.stacking();
            const auto at = std::find(order.begin(), order.end(), other);
            if (at == order.end())
                return false;
            return std::all_of(at + 1, order.end(),
                               [&](uint32_t w) { return xs.hasNetWmState(w, "_NET_WM_STATE_ABOVE"); });
        };
        EXPECT_TRUE(waitFor(raised)) << "the other window was not raised:" << stackingOrder();
    }

    // Makes the other program's window the active one, as a pager does, and waits until it is.
    void activateOther()
    {
        xs.raise(other);
        xdotool({QStringLiteral("windowactivate"), QString::number(other)});
        ASSERT_TRUE(waitFor([&] { return xs.activeWindow() == other; }));
    }

    // The managed windows from the bottom up, as the window manager lists them, for a message.
    std::string stackingOrder()
    {
        std::string order;
        for (uint32_t w : xs.stacking())
            order += QStringLiteral(" %1%2%3%4")
                         .arg(w, 0, 16)
                         .arg(w == other ? "(other)" : "")
                         .arg(form && w == xid(form.get()) ? "(toolbar)" : "")
                         .arg(xs.hasNetWmState(w, "_NET_WM_STATE_ABOVE") ? "(above)" : "")
                         .toStdString();
        return order;
    }

    // The toolbar is back in full, the window manager keeps it above the others, and it stands
    // over the other program's window raised over it.
    void expectBackOnTop()
    {
        ASSERT_TRUE(waitFor([&] { return backInFull(); }))
            << "the toolbar did not come back: at "
            << describe(xs.clientRect(xid(form.get())).value_or(QRect())) << ", viewable "
            << xs.isViewable(xid(form.get())) << ", state " << xs.wmState(xid(form.get()));
        EXPECT_TRUE(waitFor([&] { return xs.hasNetWmState(xid(form.get()), "_NET_WM_STATE_ABOVE"); }, 1000))
            << "the toolbar came back without _NET_WM_STATE_ABOVE";
        raiseOther();
        // As the window manager stacks them once it has answered every request so far.
        ASSERT_TRUE(xs.syncWithWindowManager());
        EXPECT_TRUE(xs.stackedAbove(xid(form.get()), other))
            << "the other window covers the toolbar:" << stackingOrder();
    }

    void clickCloseButton(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(form->wbButton1, Qt::LeftButton, modifiers, QPoint(8, 7));
    }

    // Shrunk to its strip, and the window manager has caught up with every step of the shrink
    // (its reports of the steps have all come in) before the toolbar comes back.
    bool shrunk()
    {
        const QRect strip = form->placedGeometry();
        return form->isVisible() && !form->Picture2->isHidden() && !form->HidingNow &&
               xs.clientRect(xid(form.get())) == strip && form->geometry() == strip;
    }

    void clickStrip()
    {
        const QPoint local(form->Picture2->width() / 2, form->Picture2->height() / 2);
        QTest::mouseClick(form->Picture2, Qt::LeftButton, Qt::NoModifier, local);
    }

    // Once the toolbar is shrunk, raises the other program's window over it and clicks the strip.
    void returnFromTheStrip()
    {
        ASSERT_TRUE(waitFor([&] { return shrunk(); })) << "the toolbar did not shrink";
        raiseOther();
        clickStrip();
    }

    // A framed window of ours, opened as the user opens it (a button of the toolbar where it has
    // one) and unloaded.
    enum class Ours {
        HelpViewer,
        SetupDialog,
        SetupWizard,
        ReminderEditor,
        AddReminderWizard,
        NotesEditor,
        LinksEditor
    };
    struct OurWindow
    {
        const char* name;
        std::function<QWidget*()> show;
        std::function<void()> unload;
    };
    OurWindow ourWindow(Ours which)
    {
        const auto byButton = [this](wbButton* MainForm::*button, std::function<QWidget*()> window) {
            return [this, button, window] {
                QTest::mouseClick(form.get()->*button, Qt::LeftButton);
                return window();
            };
        };
        switch (which) {
        case Ours::HelpViewer:
            return {"the help viewer",
                    [] {
                        Module1::showHelpPage(QStringLiteral("index.html"));
                        return frmHTMLview::loaded();
                    },
                    [] { frmHTMLview::Unload(); }};
        case Ours::SetupDialog:
            return {"the setup dialog", [] { return frmProgramSetup::Show(); },
                    [] { frmProgramSetup::Unload(); }};
        case Ours::SetupWizard:
            return {"the setup wizard", [] { return frmWizard::showWizard(); }, [] { frmWizard::Unload(); }};
        case Ours::ReminderEditor:
            return {"the reminder editor",
                    byButton(&MainForm::wbButton5, [] { return frmReminderEdit::instance(); }),
                    [] { frmReminderEdit::Unload(); }};
        case Ours::AddReminderWizard:
            return {"the add-reminder wizard",
                    byButton(&MainForm::wbButton3, [] { return frmAddReminderWizard::instance(); }),
                    [] { frmAddReminderWizard::Unload(); }};
        case Ours::NotesEditor:
            return {"the notes editor",
                    byButton(&MainForm::wbButton6, [] { return frmNotesEditor::loaded(); }),
                    [] { frmNotesEditor::Unload(); }};
        case Ours::LinksEditor:
            break;
        }
        return {"the links editor", [] { return frmLinksEdit::showEditor(shellLinksEditorHost()); },
                [] { frmLinksEdit::Unload(); }};
    }

    XServer xs;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
    // Where startToolbar placed the toolbar.
    QRect place = kPlace;
    xcb_window_t other = 0;
};

// Runs `look` with each box of ours (a message box, a file dialog) once it is shown, from inside
// the box's own wait, then closes the box unanswered.
class LookAtEachBox : public QObject
{
public:
    explicit LookAtEachBox(std::function<void(QDialog*)> look) : m_look(std::move(look))
    {
        qApp->installEventFilter(this);
    }
    int looked = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QDialog*>(watched);
        if (box && !qobject_cast<QMessageBox*>(box) && !qobject_cast<QFileDialog*>(box))
            box = nullptr;
        if (box && event->type() == QEvent::Show && !m_busy) {
            QPointer<QDialog> shown(box);
            QTimer::singleShot(0, this, [this, shown] {
                if (!shown)
                    return;
                m_busy = true;
                m_look(shown);
                ++looked;
                m_busy = false;
                if (shown)
                    shown->done(0);
            });
        }
        return false;
    }

private:
    std::function<void(QDialog*)> m_look;
    bool m_busy = false;
};

} // namespace desktoptest
