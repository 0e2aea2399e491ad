#include "BenchApplication.h"

#include <QApplication>

namespace bench {

void ensureApplication()
{
    // Never destroyed: at the program's end the other statics it would reach are gone.
    static QApplication* app = nullptr;
    if (app)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tolvane_bench";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

} // namespace bench
