/*
 * Entry point of test binaries with widgets: it supplies the QApplication that runTests creates
 * and has resetProgramState called before each test.
 */
#include "ProgramState.h"
#include "TestMain.h"

#include <QApplication>

#include <memory>

namespace testsupport {
std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
} // namespace testsupport

int main(int argc, char** argv)
{
    return testsupport::runTests(argc, argv, true, &testsupport::resetProgramState);
}
