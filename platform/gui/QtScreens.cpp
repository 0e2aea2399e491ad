#include "platform/gui/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {

const QRect kNoScreen(0, 0, 1024, 768);

class QtScreens : public Screens
{
public:
    QRect primaryGeometry() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : kNoScreen;
    }

    QRect primaryAvailableGeometry() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return kNoScreen;
        QRect free = screen->availableGeometry();
        return free.isEmpty() ? screen->geometry() : free;
    }
};

} // namespace

std::unique_ptr<Screens> makeQtScreens()
{
    return std::make_unique<QtScreens>();
}

} // namespace platform
