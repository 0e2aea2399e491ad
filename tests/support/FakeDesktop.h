/*
 * Counts requests to minimize everything and reports whatever foreground title the test last
 * stored, empty until then.
 */
#pragma once

#include "platform/Desktop.h"

namespace testsupport {

class FakeDesktop : public platform::Desktop
{
public:
    void minimizeAll() override { ++minimizeAllCalls; }
    QString foregroundWindowTitle() const override { return foregroundTitle; }

    int minimizeAllCalls = 0;
    QString foregroundTitle;
};

} // namespace testsupport
