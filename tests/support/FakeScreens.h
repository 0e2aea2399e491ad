#pragma once

#include "platform/Screens.h"

namespace testsupport {

// A fixed screen of 1024 by 768 pixels with a 30-pixel panel at the bottom; tests may change both.
class FakeScreens : public platform::Screens
{
public:
    QRect primaryGeometry() const override { return geometry; }
    QRect primaryAvailableGeometry() const override { return available; }

    QRect geometry{0, 0, 1024, 768};
    QRect available{0, 0, 1024, 738};
};

} // namespace testsupport
