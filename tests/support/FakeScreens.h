#pragma once

#include "platform/Screens.h"

#include <algorithm>

namespace testsupport {

// A fixed screen of 1024 by 768 pixels whose primary available geometry leaves out a 30-pixel
// panel at the bottom, while the screens' areas (availableGeometries) have panels only where a
// test gives them; tests may change each, give more screens, and tell of a change.
class FakeScreens : public platform::Screens
{
public:
    QRect primaryGeometry() const override { return geometry; }
    QRect primaryAvailableGeometry() const override { return available; }
    QList<QRect> geometries() const override { return QList<QRect>{geometry} + others; }
    // Runs the change handler, as the desktop does after a screen changed.
    void change() const { notifyChanged(); }
    QList<QRect> availableGeometries() const override
    {
        QList<QRect> all = geometries();
        for (qsizetype i = 0; i < std::min(all.size(), areas.size()); ++i)
            all[i] = areas[i];
        return all;
    }

    QRect geometry{0, 0, 1024, 768};
    QRect available{0, 0, 1024, 738};
    QList<QRect> others; // screens beside the primary one
    // The part of each screen its panels leave, in the order of geometries(); a screen past the
    // end of the list is whole.
    QList<QRect> areas;
};

} // namespace testsupport
