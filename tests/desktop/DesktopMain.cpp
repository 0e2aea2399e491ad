// The real-desktop tests: they need an X server with a window manager (./test.sh starts Xvfb
// with openbox, xfwm4, metacity and icewm) and run on the xcb platform. Without a display they fail,
// never skip. "--window-manager=NAME" runs them on the display that TOLVANE_TEST_DISPLAY_NAME
// names (./test.sh sets one for each window manager it starts), else on DISPLAY. Each test
// process has a session bus of its own.
#include "SessionBus.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "XServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // Listing the tests (as ctest does to find them) needs no display; InitGoogleTest takes the
    // flag out of argv, so it is looked for first.
    bool listing = false;
    constexpr char kWindowManager[] = "--window-manager=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
        if (std::strncmp(argv[i], kWindowManager, sizeof(kWindowManager) - 1) == 0)
            desktoptest::setWindowManager(argv[i] + sizeof(kWindowManager) - 1);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    const QByteArray display = qgetenv("TOLVANE_TEST_DISPLAY_" + desktoptest::windowManager().toLatin1());
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "test_desktop needs an X server: DISPLAY is not set (./test.sh starts one)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("TZ", qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("UTC"));
    testsupport::TempEnv env;
    desktoptest::PrivateSessionBus bus;
    if (!bus.ok()) {
        std::fprintf(stderr, "test_desktop needs dbus-daemon (scripts/deps.sh installs it)\n");
        return 1;
    }
    QApplication app(argc, argv);
    testsupport::TestServices defaults;
    return RUN_ALL_TESTS();
}
