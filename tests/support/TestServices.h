#pragma once

#include "FakeAccount.h"
#include "FakeAutostart.h"
#include "FakeClock.h"
#include "FakeDesktop.h"
#include "FakeDialogs.h"
#include "FakeEventPump.h"
#include "FakeFileDialogs.h"
#include "FakeMenus.h"
#include "FakePointer.h"
#include "FakeScreens.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "FakeTray.h"
#include "MemoryRegistryStore.h"
#include "platform/Services.h"

#include <memory>

namespace testsupport {

// Installs a full set of doubles for its lifetime and gives typed access to them.
// Construct one at the start of a test (or in a fixture); the previous set comes back after.
// To add a service: build its double in build() and add a typed reference below.
class TestServices
{
    // Declared first so that it is installed before the references below are bound.
    platform::ScopedServices m_guard;

public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    platform::Services& services() { return m_guard.get(); }

    FakeClock& clock;
    FakeDialogs& dialogs;
    FakeAccount& account;
    FakeEventPump& eventPump;
    FakeSound& sound;
    FakeShell& shell;
    FakeDesktop& desktop;
    FakeMenus& menus;
    FakePointer& pointer;
    FakeScreens& screens;
    MemoryRegistryStore& registry;
    FakeAutostart& autostart;
    FakeTray& tray;
    FakeFileDialogs& fileDialogs;

private:
    static std::unique_ptr<platform::Services> build();
    template <class T, class P>
    T& as(const std::unique_ptr<P>& p)
    {
        return static_cast<T&>(*p);
    }
};

} // namespace testsupport
