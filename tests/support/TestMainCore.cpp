/*
 * Entry point of test binaries without widgets; runTests gets false for gui, so makeGuiApplication
 * is not called and just satisfies the linker.
 */
#include "ProgramState.h"
#include "TestMain.h"

#include <QCoreApplication>

#include <memory>

namespace testsupport {
std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}
} // namespace testsupport

int main(int argc, char** argv)
{
    return testsupport::runTests(argc, argv, false, &testsupport::resetCoreProgramState);
}
