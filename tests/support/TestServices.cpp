/*
 * Builds a complete set of test doubles and binds typed references to them. The constructor first
 * hands the set from build() to the guard, then reads each double back through services() and
 * casts it to its concrete type.
 */
#include "TestServices.h"

namespace testsupport {

std::unique_ptr<platform::Services> TestServices::build()
{
    auto s = std::make_unique<platform::Services>();
    auto clock = std::make_unique<FakeClock>();
    // The pump is given the clock that the tests will also use. Moving the unique_ptr on the next
    // line changes the owner but not the object's address, so a reference to the clock stays
    // valid.
    s->eventPump = std::make_unique<FakeEventPump>(*clock);
    s->clock = std::move(clock);
    s->dialogs = std::make_unique<FakeDialogs>();
    s->account = std::make_unique<FakeAccount>();
    s->sound = std::make_unique<FakeSound>();
    s->shell = std::make_unique<FakeShell>();
    s->desktop = std::make_unique<FakeDesktop>();
    s->menus = std::make_unique<FakeMenus>();
    s->pointer = std::make_unique<FakePointer>();
    s->screens = std::make_unique<FakeScreens>();
    s->registry = std::make_unique<MemoryRegistryStore>();
    s->autostart = std::make_unique<FakeAutostart>();
    s->tray = std::make_unique<FakeTray>();
    s->fileDialogs = std::make_unique<FakeFileDialogs>();
    return s;
}

// The casts are unchecked static_casts, so each type named here must be the one build() creates
// for that service.
TestServices::TestServices()
    : m_guard(build()), clock(as<FakeClock>(services().clock)), dialogs(as<FakeDialogs>(services().dialogs)),
      account(as<FakeAccount>(services().account)), eventPump(as<FakeEventPump>(services().eventPump)),
      sound(as<FakeSound>(services().sound)), shell(as<FakeShell>(services().shell)),
      desktop(as<FakeDesktop>(services().desktop)), menus(as<FakeMenus>(services().menus)),
      pointer(as<FakePointer>(services().pointer)), screens(as<FakeScreens>(services().screens)),
      registry(as<MemoryRegistryStore>(services().registry)),
      autostart(as<FakeAutostart>(services().autostart)), tray(as<FakeTray>(services().tray)),
      fileDialogs(as<FakeFileDialogs>(services().fileDialogs))
{}

TestServices::~TestServices() = default;

} // namespace testsupport
