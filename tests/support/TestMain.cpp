/*
 * Runs a test binary from start to end for both kinds of main. The environment, the application
 * object and the default doubles are built in that order and live until all tests have run, while
 * a listener calls the given reset before each test.
 */
#include "TestMain.h"

#include "TempEnv.h"
#include "TestServices.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Defined next to each main(), so this shared code needs no QApplication of its own.
std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv);

namespace {

// Every test starts from the program's state at start-up, whatever the test before it left.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener
{
public:
    explicit ResetBeforeEachTest(void (*reset)()) : m_reset(reset) {}
    // GoogleTest sends this event before it constructs the fixture, so what a fixture sets up is
    // not wiped by the reset.
    void OnTestStart(const ::testing::TestInfo&) override { m_reset(); }

private:
    void (*m_reset)();
};

} // namespace

int runTests(int argc, char** argv, bool gui, void (*resetState)())
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest(resetState));
    // A platform already chosen in the environment wins, for instance to watch the windows.
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("UTC"));
    // Must come before the application object, so that Qt starts with the temporary HOME and XDG
    // folders.
    TempEnv env;
    std::unique_ptr<QCoreApplication> app =
        gui ? makeGuiApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    TestServices defaults;
    return RUN_ALL_TESTS();
}

} // namespace testsupport
