#include "TestMain.h"

#include "TempEnv.h"
#include "TestServices.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv);

int runTests(int argc, char** argv, bool gui)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("UTC"));
    TempEnv env;
    std::unique_ptr<QCoreApplication> app =
        gui ? makeGuiApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    TestServices defaults;
    return RUN_ALL_TESTS();
}

} // namespace testsupport
