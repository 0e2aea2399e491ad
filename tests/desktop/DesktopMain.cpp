// The real-desktop tests: they need an X server with a window manager (./test.sh starts Xvfb
// with openbox) and run on the xcb platform. Without a display they fail, never skip.
#include "TempEnv.h"
#include "TestServices.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // Listing the tests (as ctest does to find them) needs no display; InitGoogleTest takes the
    // flag out of argv, so it is looked for first.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "test_desktop needs an X server: DISPLAY is not set (./test.sh starts one)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("TZ", qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("UTC"));
    testsupport::TempEnv env;
    QApplication app(argc, argv);
    testsupport::TestServices defaults;
    return RUN_ALL_TESTS();
}
