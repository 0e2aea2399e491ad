#pragma once

#include "FakeLinksHost.h"
#include "FakeMenuTimers.h"
#include "FakeMenuView.h"
#include "MenuTrees.h"
#include "TestServices.h"
#include "links/Module1_LinksMenus.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace cascadetest {

using testsupport::FakeMenuView;

// A cascade of window-less menus on the fake clock, opened as the toolbar opens it.
class CascadeFixture : public ::testing::Test
{
protected:
    CascadeFixture() { Module1::resetLinksMenus(); }
    ~CascadeFixture() override
    {
        Module1::resetLinksMenus();
        flushDeletes();
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The toolbar's order: create, register, left, fade flag, layout, top flag, top, show.
    FakeMenuView* open(const std::shared_ptr<LinksData>& root, QPoint at = QPoint(100, 20))
    {
        auto* view = new FakeMenuView(host, log);
        LinksMenuProtocol& menu = view->protocol();
        Module1::Main_LinksMenu = &menu;
        Module1::Register_LinksMenu(&menu);
        menu.setLeft(at.x());
        menu.UseTransparencyOnThisForm = host.useTransparency;
        menu.LoadLinksData(root, false);
        menu.IsMainForm = true;
        menu.setTop(at.y());
        menu.ShowForm();
        return view;
    }

    // Puts the pointer on window pixel (x, y) of `view` and delivers the move there.
    void moveOver(FakeMenuView* view, int x, int y)
    {
        ts.pointer.set(view->geometry.topLeft() + QPoint(x, y));
        view->protocol().Form_MouseMove(x, y);
    }
    // Moves over row `row` of `view`, at x 40, two pixels below the caption's top.
    void moveOverRow(FakeMenuView* view, int row)
    {
        moveOver(view, 40, view->protocol().layout().rows[size_t(row)].captionTop + 2);
    }
    // The pointer leaves every menu for a screen point; no window hears of it but by polling.
    void leaveTo(QPoint screen) { ts.pointer.set(screen); }

    static FakeMenuView* child(FakeMenuView* view, int row)
    {
        return FakeMenuView::of(view->protocol().RowInfo()[size_t(row)].ChildMenu.data());
    }

    testsupport::TestServices ts;
    testsupport::FakeMenuTimers timers{&ts.clock};
    testsupport::FakeLinksHost host{timers};
    QStringList log;
};

} // namespace cascadetest
