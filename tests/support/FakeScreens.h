#pragma once

#include "platform/Screens.h"

namespace testsupport {

// A fixed screen of 1024 by 768 pixels with a 30-pixel panel at the bottom; tests may change both,
// give more screens, and tell of a change.
class FakeScreens : public platform::Screens
{
public:
    QRect primaryGeometry() const override { return geometry; }
    QRect primaryAvailableGeometry() const override { return available; }
    QList<QRect> geometries() const override { return QList<QRect>{geometry} + others; }
    // Runs the change handler, as the desktop does after a screen changed.
    void change() const { notifyChanged(); }

    QRect geometry{0, 0, 1024, 768};
    QRect available{0, 0, 1024, 738};
    QList<QRect> others; // screens beside the primary one
};

} // namespace testsupport
