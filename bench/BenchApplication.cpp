#include "BenchApplication.h"

#include <QApplication>

#include <memory>

namespace bench {

void ensureApplication()
{
    static std::unique_ptr<QApplication> app;
    if (app)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tolvane_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
}

} // namespace bench
