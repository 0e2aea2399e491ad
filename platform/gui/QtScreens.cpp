#include "platform/gui/QtScreens.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

namespace platform {

namespace {

const QRect kNoScreen(0, 0, 1024, 768);

class QtScreens : public Screens
{
public:
    QtScreens()
    {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app)
            return;
        for (QScreen* screen : QGuiApplication::screens())
            watch(screen);
        QObject::connect(app, &QGuiApplication::screenAdded, &m_context, [this](QScreen* screen) {
            watch(screen);
            notifyChanged();
        });
        // Qt removes the screen from its list before it tells, so the handler sees the rest.
        QObject::connect(app, &QGuiApplication::screenRemoved, &m_context, [this] { notifyChanged(); });
    }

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

    QList<QRect> geometries() const override
    {
        QList<QRect> all;
        const QScreen* primary = QGuiApplication::primaryScreen();
        if (primary)
            all.append(primary->geometry());
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen != primary)
                all.append(screen->geometry());
        }
        if (all.isEmpty())
            all.append(kNoScreen);
        return all;
    }

    QList<QRect> availableGeometries() const override
    {
        const QList<QRect> all = geometries();
        // The desktop tells one work area for all its screens (_NET_WORKAREA), which cannot say
        // which screen a panel stands on. Qt 6.4 gives the whole screens when there are several
        // at start, and after a change of the work area that one rectangle cut to each screen,
        // which would take a panel's strip off every other screen too: only a single screen's
        // area is counted.
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() != 1)
            return all;
        const QRect free = screens.front()->availableGeometry().intersected(all.front());
        return {free.isEmpty() ? all.front() : free};
    }

private:
    void watch(QScreen* screen)
    {
        QObject::connect(screen, &QScreen::geometryChanged, &m_context, [this] { notifyChanged(); });
        // A panel added, moved or grown: the window manager's new _NET_WORKAREA.
        QObject::connect(screen, &QScreen::availableGeometryChanged, &m_context, [this] { notifyChanged(); });
    }

    QObject m_context; // ends the connections with the service
};

} // namespace

std::unique_ptr<Screens> makeQtScreens()
{
    return std::make_unique<QtScreens>();
}

} // namespace platform
