// The real message and input boxes when the program is told to stop or its exit ends the event
// loops: the open ones close without an answer and no later one gives one; where a box stands;
// and what is shown while the program's thread waits.
#include "platform/gui/QtDialogs.h"

#include "TestServices.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct BoxCase
{
    const char* name;
    // Asks with one box and says whether the answer was none.
    std::function<bool(platform::Dialogs&)> askedAndNotAnswered;
};

class QtDialogsStop : public ::testing::TestWithParam<BoxCase>
{
protected:
    // The box open on the screen now, if any.
    static QDialog* openBox() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

    std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
};

TEST_P(QtDialogsStop, AnOpenBoxClosesWithoutAnAnswerAndNoLaterOneIsShown)
{
    ASSERT_FALSE(qEnvironmentVariableIsSet("TOLVANE_UNATTENDED"));
    // The box of the first question waits until the stop comes; one still open after the stop
    // is closed by hand, and counted.
    bool stoppedWhileOpen = false;
    bool leftOpen = false;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        QDialog* box = openBox();
        if (!box)
            return;
        if (stoppedWhileOpen) {
            leftOpen = true;
            box->done(0);
            return;
        }
        stoppedWhileOpen = true;
        dialogs->stopWaiting();
    });
    stop.start(0);
    EXPECT_TRUE(GetParam().askedAndNotAnswered(*dialogs));
    stop.stop();
    EXPECT_TRUE(stoppedWhileOpen);
    EXPECT_FALSE(leftOpen);

    // A box shown after it would stay open until answered; this one closes it and fails.
    bool shown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QDialog* box = openBox()) {
            shown = true;
            box->done(0);
        }
    });
    answer.start(0);
    EXPECT_TRUE(GetParam().askedAndNotAnswered(*dialogs));
    EXPECT_FALSE(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Each, QtDialogsStop,
    ::testing::Values(
        BoxCase{"MessageBox",
                [](platform::Dialogs& d) {
                    return d.msgBox("Save new list ?", platform::vbYesNo + platform::vbQuestion) ==
                           platform::kNoAnswer;
                }},
        BoxCase{"InputBox",
                [](platform::Dialogs& d) {
                    bool cancelled = false;
                    return d.inputBox("Insert the new category name:", {}, "New", &cancelled).isEmpty() &&
                           cancelled;
                }}),
    [](const ::testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

} // namespace

namespace {

// The program's exit ends the event loops (QCoreApplication::exit) while a box waits, or before
// one is asked: nobody answered either, so neither gives a button, though the box ends without
// one. The loops' end is undone afterwards, as the next QCoreApplication::exec does.
class QtDialogsExit : public ::testing::Test
{
protected:
    ~QtDialogsExit() override
    {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    static QDialog* openBox() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

    std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
};

TEST_F(QtDialogsExit, ABoxWhoseWaitTheExitEndsAndABoxAskedAfterItGiveNoAnswer)
{
    for (int style :
         {platform::vbYesNo + platform::vbQuestion, int(platform::vbOKCancel), int(platform::vbOKOnly)}) {
        SCOPED_TRACE(style);
        bool exited = false;
        QTimer exit;
        QObject::connect(&exit, &QTimer::timeout, [&] {
            if (openBox() && !exited) {
                exited = true;
                QCoreApplication::exit(0);
            }
        });
        exit.start(0);
        EXPECT_EQ(dialogs->msgBox("Delete: Plants ?", style), platform::kNoAnswer);
        EXPECT_TRUE(exited);
        exit.stop();
        EXPECT_EQ(dialogs->msgBox("Delete category?", style), platform::kNoAnswer) << "asked after the exit";
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

// The close box still answers as the box's escape button: No, Cancel, or the only button.
TEST_F(QtDialogsExit, TheCloseBoxAnswersAsBefore)
{
    const struct
    {
        int style;
        int answer;
    } rows[] = {{platform::vbYesNo, platform::vbNo},
                {platform::vbOKCancel, platform::vbCancel},
                {platform::vbYesNoCancel, platform::vbCancel},
                {platform::vbOKOnly, platform::vbOK}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QDialog* box = openBox())
                box->close();
        });
        closer.start(0);
        EXPECT_EQ(dialogs->msgBox("Save new list ?", row.style), row.answer);
    }
}

} // namespace

namespace {

// Where a box stands, whichever window of ours was active when it opened: in the middle of a
// framed one, in the middle of the screen when none or a frameless one (the toolbar) was, and
// wholly inside the screen even where the middle of its window is near the screen's edge.
TEST(QtDialogsPlace, ABoxStandsInTheMiddleOfItsWindowOrOfTheScreenAndInsideIt)
{
    testsupport::TestServices services;
    const QRect screen = services.screens.geometry;
    const struct
    {
        const char* name;
        QRect owner; // the window active when the box opens; none when empty
        Qt::WindowFlags flags;
        // The box's frame, of the given size, where it must stand.
        std::function<bool(const QRect& frame)> placed;
    } rows[] = {
        {"no window of ours active", QRect(), Qt::Window,
         [&](const QRect& f) { return (f.center() - screen.center()).manhattanLength() <= 2; }},
        {"a framed window active", QRect(100, 100, 600, 400), Qt::Window,
         [](const QRect& f) {
             return (f.center() - QRect(100, 100, 600, 400).center()).manhattanLength() <= 2;
         }},
        {"a frameless strip at the top edge active", QRect(300, 0, 333, 20),
         Qt::Tool | Qt::FramelessWindowHint,
         [&](const QRect& f) { return (f.center() - screen.center()).manhattanLength() <= 2; }},
        {"a framed window in the screen's corner active", QRect(0, 0, 120, 40), Qt::Window,
         [&](const QRect& f) { return f.topLeft() == screen.topLeft(); }},
    };
    std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QWidget> owner;
        if (!row.owner.isEmpty()) {
            owner = std::make_unique<QWidget>(nullptr, row.flags);
            owner->setGeometry(row.owner);
            owner->show();
            owner->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        }
        QRect frame;
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                frame = box->frameGeometry();
                qobject_cast<QDialog*>(box)->done(0);
            }
        });
        dialogs->msgBox(QStringLiteral("Could not open:\r\n/nowhere"),
                        platform::vbOKOnly + platform::vbCritical);
        ASSERT_FALSE(frame.isEmpty()) << "the box was not shown";
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_TRUE(row.placed(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
}

} // namespace

namespace {

// The window of ours shown while the program waits, if any.
QWindow* waitNotice()
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->type() == Qt::SplashScreen)
            return w;
    }
    return nullptr;
}

// A text shown while the program's thread waits (its exit's writes) is on the screen when the call
// returns, though nothing of the event loop ran meanwhile, in a window with nothing to press that
// takes neither the pointer nor the keyboard; taken away, and after stopWaiting (a stop signal:
// the display may be gone), no window of it stands.
TEST(QtDialogsWhileWaiting, AppearsWithoutTheEventLoopAndNotAfterAStop)
{
    ASSERT_FALSE(qEnvironmentVariableIsSet("TOLVANE_UNATTENDED"));
    testsupport::TestServices services;
    std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
    bool eventRan = false;
    QTimer::singleShot(0, [&] { eventRan = true; });
    QMetaObject::invokeMethod(
        qApp, [&] { eventRan = true; }, Qt::QueuedConnection);

    dialogs->showWhileWaiting("Tolvane is still saving your files.\r\n/home/user/reminders.dat");
    const QWindow* notice = waitNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), "Tolvane");
    for (Qt::WindowType flag : {Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus,
                                Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint})
        EXPECT_TRUE(notice->flags().testFlag(flag)) << flag;
    EXPECT_TRUE(services.screens.available.contains(notice->geometry()));
    dialogs->showWhileWaiting("Tolvane is still saving your files.\r\n/home/user/notes.dat");
    EXPECT_EQ(waitNotice(), notice) << "the same window, drawn again";
    EXPECT_FALSE(eventRan);

    dialogs->showWhileWaiting({});
    EXPECT_EQ(waitNotice(), nullptr);
    dialogs->showWhileWaiting("Tolvane is still saving your files.");
    ASSERT_NE(waitNotice(), nullptr);
    dialogs->stopWaiting();
    EXPECT_EQ(waitNotice(), nullptr);
    dialogs->showWhileWaiting("Tolvane is still saving your files, after a stop.");
    EXPECT_EQ(waitNotice(), nullptr);
    EXPECT_FALSE(eventRan);
}

} // namespace
