#pragma once

#include "platform/Account.h"
#include "platform/Autostart.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileDialogs.h"
#include "platform/Menus.h"
#include "platform/Pointer.h"
#include "platform/RegistryStore.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/Tray.h"

#include <memory>

namespace platform {

// Every operating-system and desktop service the program uses. `main` installs the real ones;
// each test installs doubles (tests/support/TestServices.h). Add a service as one member here.
struct Services
{
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Account> account;
    std::unique_ptr<EventPump> eventPump;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Menus> menus;
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<Screens> screens;
    std::unique_ptr<RegistryStore> registry;
    std::unique_ptr<Autostart> autostart;
    std::unique_ptr<Tray> tray;
    std::unique_ptr<FileDialogs> fileDialogs;
};

// The installed services. Using a service that was not installed is a programming error.
Services& services();

// Installs `s` for the lifetime of the guard and puts back what was there before.
class ScopedServices
{
public:
    explicit ScopedServices(std::unique_ptr<Services> s);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    Services& get() { return *m_services; }

private:
    std::unique_ptr<Services> m_services;
    Services* m_previous;
};

} // namespace platform
