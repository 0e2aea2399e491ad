// Who moves the toolbar, on a real X server with a window manager: the user, by its own drag or
// through the window manager (a drag with Alt held, its move by the keys), a pager, and the window
// manager itself. A move at the toolbar's own size is where the toolbar stands from then on, the
// place the exit saves and the one its menus open from; a size another program asks is undone
// with the move that comes with it; a window manager held back is waited for, however long it
// takes.
#include "QtPrinters.h"
#include "ToolbarOnXFixture.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksMenuV2.h"
#include "platform/gui/X11Requests.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmWizard.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

using desktoptest::describe;
using desktoptest::kPlace;
using desktoptest::kScreen;
using desktoptest::xdotool;
using desktoptest::xid;

// The sockets of this process connected to an X server, but for `known`.
std::vector<int> otherXConnections(std::initializer_list<int> known)
{
    std::vector<int> found;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const int fd = name.toInt();
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (std::find(known.begin(), known.end(), fd) != known.end() ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        // A path, or an abstract name after a zero byte.
        const QByteArray path(peer.sun_path, int(length - offsetof(sockaddr_un, sun_path)));
        if (path.contains("/.X11-unix/X"))
            found.push_back(fd);
    }
    return found;
}

// Counts the events of one type that `on` (the whole application unless told) is sent while it
// lives.
class EventsCounted : public QObject
{
public:
    explicit EventsCounted(QEvent::Type type, QObject* on = qApp) : m_type(type)
    {
        on->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
};

class MovesOnX : public desktoptest::ToolbarOnXFixture
{
protected:
    // The toolbar stays whole while the clock runs on through the waits.
    MovesOnX() { Settings::Global_Autohide_Enabled = false; }
    ~MovesOnX() override
    {
        frmWizard::Unload();
        Module1::resetLinksMenus();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::Links_Root.reset();
    }

    std::string state()
    {
        return "at " + describe(xs.clientRect(xid(form.get())).value_or(QRect())) + ", placed at " +
               describe(form->placedGeometry());
    }

    // The toolbar stands at `at` on the server, and that is the place the exit saves, once the
    // window manager has answered what was asked before, and still once the program and the
    // window manager have answered each other.
    void expectStandsAt(const QRect& at)
    {
        ASSERT_TRUE(xs.syncWithWindowManager());
        const uint32_t toolbar = xid(form.get());
        const auto onServer = [&] { return xs.clientRect(toolbar) == at; };
        const auto placed = [&] { return form->placedGeometry() == at; };
        ASSERT_TRUE(waitFor([&] { return onServer() && placed(); })) << state() << ", not " << describe(at);
        EXPECT_TRUE(desktoptest::staysOnceAnswered(xs, onServer, placed))
            << state() << ", not " << describe(at);
    }

    // The toolbar's place as the writes after a change leave the settings, were they to run now.
    QPoint writtenNow()
    {
        Settings::saveRunSettings(form->keptPlace(), QPoint());
        clsRegistryAccess reg;
        const QString user = QLatin1String(Settings::kUserKey);
        return QPoint(reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Left")),
                      reg.ReadDWORD(user, QStringLiteral("Global_Config_MainForm_Top"))) /
               platform::kTwipsPerPixel;
    }

    // "My Links" opens its menu just under the toolbar, where it stands on the screen.
    void expectMenuUnderTheToolbar()
    {
        Module1::resetLinksMenus();
        Module1::Links_Root = std::make_shared<LinksData>();
        Module1::Links_Root->Add_Link(QStringLiteral("https://example.com"), QStringLiteral("Example"), {}, 0,
                                      0);
        QTest::mouseClick(form->wbButton2, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        LinksMenuV2* menu = LinksMenuV2::windowOf(Module1::Main_LinksMenu.data());
        ASSERT_NE(menu, nullptr);
        const QRect toolbar = xs.clientRect(xid(form.get())).value_or(QRect());
        EXPECT_TRUE(waitFor([&] {
            return xs.isViewable(xid(menu)) && xs.clientRect(xid(menu)).value_or(QRect()).topLeft() ==
                                                   toolbar.bottomLeft() + QPoint(0, 1);
        })) << "the menu at "
            << describe(xs.clientRect(xid(menu)).value_or(QRect())) << ", the toolbar " << describe(toolbar);
        Module1::resetLinksMenus();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The point of the message area the user drags the toolbar by, where the toolbar stands.
    QPoint onMessageArea()
    {
        const QRect at = xs.clientRect(xid(form.get())).value_or(QRect());
        return at.topLeft() + form->Picture1->mapTo(form.get(), form->Picture1->rect().center());
    }

    // The pointer moved there, once the server has it there.
    void pointerTo(const QPoint& at)
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                 QString::number(at.y())});
    }

    // The first button pressed or let go through the server, once the server holds it so and the
    // window manager has taken it in.
    void button(const char* action, bool down)
    {
        xdotool({QLatin1String(action), QStringLiteral("1")});
        ASSERT_TRUE(waitFor([&] { return xs.firstButtonDown() == down; })) << action;
        ASSERT_TRUE(xs.syncWithWindowManager());
    }
};

// A pager's request, with the window manager held back for a second once it has answered (the
// program's own answer to it waits) or before it has seen the request: a move is where the
// toolbar stands from then on, a resize is undone, and the toolbar stands where the place the exit
// saves says, the window manager answered, and the place the writes after a change leave, also
// when one of them ran while the window manager was held back.
TEST_F(MovesOnX, APagersRequestPastAWindowManagerHeldBackLeavesTheToolbarWhereItsPlaceIs)
{
    startToolbar();
    const uint32_t toolbar = xid(form.get());
    const struct
    {
        const char* name;
        std::function<void()> ask;
        // Where the toolbar goes; nothing for where it was.
        std::optional<QPoint> to;
    } requests[] = {
        {"a pager's move", [&] { xs.requestMove(toolbar, QPoint(900, 600)); }, QPoint(900, 600)},
        {"a pager's resize", [&] { xs.requestResize(toolbar, QSize(700, 200)); }, std::nullopt},
        // Openbox answers a size that does not fit where the toolbar stands with a move alone.
        {"a pager's resize to the screen's size", [&] { xs.requestResize(toolbar, kScreen.size()); },
         std::nullopt},
        {"a pager's move back", [&] { xs.requestMove(toolbar, QPoint(300, 500)); }, QPoint(300, 500)},
    };
    const struct
    {
        const char* name;
        bool beforeTheRequest;
    } holds[] = {{"held once it answered", false}, {"held before the request", true}};
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        for (const auto& request : requests) {
            SCOPED_TRACE(request.name);
            const QRect before = form->placedGeometry();
            const QRect expected = request.to ? QRect(*request.to, before.size()) : before;
            {
                std::optional<desktoptest::WindowManagerHeld> held;
                if (hold.beforeTheRequest)
                    held.emplace();
                request.ask();
                if (!hold.beforeTheRequest) {
                    ASSERT_TRUE(xs.syncWithWindowManager());
                    held.emplace();
                }
                ASSERT_TRUE(held->ok());
                run(1000);
                writtenNow();
            }
            expectStandsAt(expected);
            EXPECT_EQ(writtenNow(), expected.topLeft()) << state();
            if (HasFailure())
                return;
        }
    }
}

// The toolbar moved through the window manager, by a drag with Alt held or by its move by the
// keys: it follows at each step, without being put back, and where it is left is its place, the
// one the exit saves and its menus open from. Metacity offers no move of a window of the
// toolbar's type, by any road, whatever its Motif functions ask.
TEST_F(MovesOnX, AMoveThroughTheWindowManagerIsTheUsers)
{
    startToolbar();
    const uint32_t toolbar = xid(form.get());
    if (desktoptest::windowManager() == QLatin1String("metacity")) {
        ASSERT_TRUE(waitFor([&] { return xs.listsAllowedActions(toolbar); }));
        EXPECT_FALSE(xs.allows(toolbar, "_NET_WM_ACTION_MOVE"))
            << "metacity offers a move of the toolbar now";
        return;
    }
    const struct
    {
        const char* name;
        std::function<void()> move;
    } moves[] = {
        {"a drag with Alt held",
         [&] {
             const QPoint from = onMessageArea();
             const QRect start = xs.clientRect(toolbar).value_or(QRect());
             pointerTo(from);
             xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
             button("mousedown", true);
             for (int step = 1; step <= 10; ++step) {
                 const QPoint by(15 * step, 10 * step);
                 pointerTo(from + by);
                 ASSERT_TRUE(xs.syncWithWindowManager());
                 // Once the program has had the window manager's report too.
                 run(20);
                 ASSERT_TRUE(xs.syncWithWindowManager());
                 // The window manager starts a move once the pointer has gone a few pixels.
                 if (step > 1) {
                     EXPECT_EQ(xs.clientRect(toolbar), start.translated(by))
                         << "step " << step << ", " << state();
                 }
             }
             button("mouseup", false);
             xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
         }},
        {"the window manager's move by the keys",
         [&] {
             xs.requestKeyboardMove(toolbar);
             ASSERT_TRUE(xs.syncWithWindowManager());
             for (const char* key : {"Right", "Right", "Down"}) {
                 const QRect before = xs.clientRect(toolbar).value_or(QRect());
                 xdotool({QStringLiteral("key"), QLatin1String(key)});
                 EXPECT_TRUE(waitFor([&] { return xs.clientRect(toolbar) != before; }))
                     << key << ", " << state();
                 ASSERT_TRUE(xs.syncWithWindowManager());
                 run(20);
                 ASSERT_TRUE(xs.syncWithWindowManager());
                 EXPECT_NE(xs.clientRect(toolbar), before) << key << " was undone: " << state();
             }
             xdotool({QStringLiteral("key"), QStringLiteral("Return")});
         }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        const QRect start = xs.clientRect(toolbar).value_or(QRect());
        move.move();
        ASSERT_TRUE(xs.syncWithWindowManager());
        const QRect left = xs.clientRect(toolbar).value_or(QRect());
        EXPECT_NE(left, start) << "the toolbar did not move";
        expectStandsAt(left);
        expectMenuUnderTheToolbar();
        if (HasFailure())
            return;
    }
}

// The toolbar dragged by its message area while the window manager is held back: the program
// follows the pointer on its own, step after step, without waiting for the window manager's
// reports of the places it passed through, which come in late and all at once when it goes on.
// The toolbar stands where the user left it, on the server and as the place the exit saves.
TEST_F(MovesOnX, TheToolbarDraggedPastAWindowManagerHeldBackStandsWhereItWasLeft)
{
    services.services().pointer = platform::makeQtPointer();
    startToolbar();
    const QPoint from = onMessageArea();
    const QPoint by(300, 200);
    constexpr int kSteps = 30;
    pointerTo(from);
    button("mousedown", true);
    {
        desktoptest::WindowManagerHeld held;
        ASSERT_TRUE(held.ok());
        for (int step = 1; step <= kSteps; ++step) {
            const QPoint at = from + by * step / kSteps;
            pointerTo(at);
            // The program has taken the step in; the window manager has not.
            const QPoint topLeft = kPlace.topLeft() + by * step / kSteps;
            ASSERT_TRUE(waitFor([&] { return form->placedGeometry().topLeft() == topLeft; })) << state();
        }
        run(200);
    }
    button("mouseup", false);
    expectStandsAt(kPlace.translated(by));
}

// The connection that hears what other programs ask the window manager is opened once the
// toolbar's first picture is on the screen, not before. Broken under the program (its socket shut,
// as when the X server drops a client), its watch ends, so that the event loop does not turn for
// ever on a socket that stays readable, and a pager's move is followed as before.
TEST_F(MovesOnX, TheConnectionForOtherProgramsRequestsComesAfterTheFirstPictureAndEndsWhenItBreaks)
{
    const auto others = [&] {
        return otherXConnections({xcb_get_file_descriptor(platform::x11::connection()), xs.socket()});
    };
    showToolbar();
    const EventsCounted painted(QEvent::Paint, form.get());
    ASSERT_TRUE(waitFor([&] { return painted.count > 0; }));
    EXPECT_TRUE(others().empty()) << "a second connection before the first picture";
    platform::AfterFirstPicture::takeAll();
    ASSERT_TRUE(waitFor([&] { return backInFull(); }));
    ASSERT_EQ(others().size(), 1u) << "the connection for other programs' requests";
    const EventsCounted activations(QEvent::SockAct);
    ASSERT_EQ(::shutdown(others().front(), SHUT_RDWR), 0);
    run(300);
    EXPECT_LE(activations.count, 5) << "the broken connection's socket is still watched";
    xs.requestMove(xid(form.get()), QPoint(900, 600));
    expectStandsAt(QRect(QPoint(900, 600), kPlace.size()));
}

// The toolbar's strip moved by a pager: the toolbar comes back as far from where it was, and that
// is its place.
TEST_F(MovesOnX, TheStripMovedByAPagerBringsTheToolbarBackThere)
{
    startToolbar();
    const uint32_t toolbar = xid(form.get());
    clickCloseButton();
    ASSERT_TRUE(waitFor([&] { return shrunk(); })) << state();
    const QPoint by(200, 150);
    const QRect strip = xs.clientRect(toolbar).value_or(QRect());
    xs.requestMove(toolbar, strip.topLeft() + by);
    expectStandsAt(strip.translated(by));
    clickStrip();
    expectStandsAt(kPlace.translated(by));
}

// Each place at the screen's top edge the program gives the toolbar stands there, top 0, and that
// is the place saved: the setup wizard's three top places, and a drag by the message area up past
// the edge, aslant or straight up (xfwm4 keeps a window as low as the toolbar nine rows from the
// edge when it is moved).
TEST_F(MovesOnX, TheToolbarReachesTheTopEdge)
{
    services.services().pointer = platform::makeQtPointer();
    startToolbar();
    const int w = kPlace.width();
    // Dragged by the message area from where the program placed it, the pointer going `by` in
    // `steps`, each taken in by the window manager and the program before the next.
    const auto dragBy = [&](const QPoint& by, int steps) {
        return [&, by, steps] {
            frmWizard::Unload();
            form->placeToolbar(kPlace);
            expectStandsAt(kPlace);
            const QPoint from = onMessageArea();
            pointerTo(from);
            button("mousedown", true);
            for (int step = 1; step <= steps; ++step) {
                pointerTo(from + by * step / steps);
                ASSERT_TRUE(xs.syncWithWindowManager());
                run(20);
                ASSERT_TRUE(xs.syncWithWindowManager());
            }
            button("mouseup", false);
        };
    };
    const auto byWizard = [&](int option) {
        return [option] {
            frmWizard* wizard = frmWizard::showWizard();
            ASSERT_NE(wizard, nullptr);
            wizard->Option1_Click(option);
        };
    };
    const struct
    {
        const char* name;
        std::function<void()> place;
        QPoint at;
    } places[] = {
        {"the wizard's Top-left", byWizard(0), QPoint(30, 0)},
        {"the wizard's Top-center", byWizard(1), QPoint(kScreen.width() / 2 - w / 2, 0)},
        {"the wizard's Top-right", byWizard(2), QPoint(kScreen.width() - w - 70, 0)},
        {"a drag up past the edge", dragBy(QPoint(100, -400), 12), QPoint(kPlace.x() + 100, 0)},
        // The pointer's x unchanged, up to the screen's top row by ten pixels: the last steps ask
        // for the top place again, which Qt takes the toolbar to hold already.
        {"a drag straight up past the edge", dragBy(-QPoint(0, kPlace.y() + 10), (kPlace.y() + 10) / 10),
         QPoint(kPlace.x(), 0)},
    };
    for (const auto& row : places) {
        SCOPED_TRACE(row.name);
        row.place();
        expectStandsAt(QRect(row.at, kPlace.size()));
        EXPECT_EQ(writtenNow(), row.at) << state();
        if (HasFailure())
            return;
    }
    // Kept above the others and off the taskbar, however the window manager was asked.
    const uint32_t toolbar = xid(form.get());
    for (const char* kept : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(waitFor([&] { return xs.hasNetWmState(toolbar, kept); })) << kept;
    // Its strip stands at the edge too.
    clickCloseButton();
    ASSERT_TRUE(waitFor([&] { return shrunk(); })) << state();
    EXPECT_EQ(xs.clientRect(xid(form.get())).value_or(QRect()).top(), 0) << state();
}

} // namespace
