#pragma once

#include "TestServices.h"

#include "platform/Geometry.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Settings.h"
#include "widgets/TransparencyClass.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A shown toolbar at (200, 100), 333 by 20 pixels, on the fake 1024 by 768 screen, with fades
// off unless a test turns them on and the pointer far from the toolbar.
class AutoHideFixture : public ::testing::Test
{
protected:
    AutoHideFixture()
    {
        Settings::resetSettings();
        Settings::IsWindowsXP = false;
        Settings::Global_UseTransparency = false;
        Settings::Global_Autohide_Enabled = true;
        Settings::Global_Autohide_WaitTime = 10000;
        MessageWinRoutines::resetTickerQueue();
        form = std::make_unique<MainForm>();
        form->installEventFilter(&closeCounter);
        placeAt(200, 100);
        services.pointer.set(0, 0);
    }

    ~AutoHideFixture() override
    {
        form.reset();
        resetGlobalTransparency();
        MessageWinRoutines::resetTickerQueue();
    }

    void placeAt(int left, int top, int width = MainForm::DesignWidth)
    {
        using platform::kTwipsPerPixel;
        form->applyStartupGeometry(top * kTwipsPerPixel, left * kTwipsPerPixel, width * kTwipsPerPixel);
        form->Update_ToolbarRect();
    }

    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Runs a running shrink to its end on the fake clock, one 30 ms step per timer event;
    // returns the number of events.
    int runShrink()
    {
        int events = 0;
        while (form->HidingNow && events < 1000) {
            services.clock.advanceMs(30);
            form->ShrinkStepTimer.fire();
            ++events;
        }
        return events;
    }

    // Lets the idle time pass with the pointer away and runs one auto-hide check.
    void idleAndCheck(qint64 ms = 10000)
    {
        services.clock.advanceMs(ms);
        form->AutoHideTimer.fire();
    }

    void clickCloseButton(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(form->wbButton1, button, modifiers, QPoint(8, 7));
    }

    // Moves the pointer double onto the middle of the strip and clicks there.
    void clickStrip()
    {
        const QPoint local(form->width() / 2, form->height() / 2);
        services.pointer.set(form->Picture2->mapToGlobal(local));
        QTest::mouseClick(form->Picture2, Qt::LeftButton, Qt::NoModifier, local);
    }

    // Runs the fade loop on the fake clock until no fade is left.
    void runFades()
    {
        TransparencyClass& fades = GlobalTransparency();
        if (form->TransHandlerTimer.isEnabled())
            form->TransHandlerTimer.fire();
        for (int i = 0; i < 1000 && fades.IsRunning(); ++i) {
            services.clock.advanceMs(3);
            fades.passTimer().fire();
        }
    }

    bool isShrunk() const { return form->isVisible() && !form->Picture2->isHidden(); }

    // Counts the toolbar's close events (its unload).
    struct CloseCounter : QObject
    {
        int closes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close)
                ++closes;
            return false;
        }
    };

    testsupport::TestServices services;
    CloseCounter closeCounter;
    std::unique_ptr<MainForm> form;
};
