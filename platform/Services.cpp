/*
 * Keeps the current services in one global pointer; nested guards must end in reverse order, each
 * restoring what it saved.
 */
#include "platform/Services.h"

namespace platform {

namespace {
Services g_empty;
Services* g_current = &g_empty;
} // namespace

Services& services()
{
    return *g_current;
}

ScopedServices::ScopedServices(std::unique_ptr<Services> s) : m_services(std::move(s)), m_previous(g_current)
{
    g_current = m_services.get();
}

ScopedServices::~ScopedServices()
{
    g_current = m_previous;
}

} // namespace platform
