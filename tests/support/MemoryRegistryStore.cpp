/*
 * Exports a hive as text, empty when there is none, and logs each accepted save by hive name,
 * storing nothing else.
 */
#include "MemoryRegistryStore.h"

namespace testsupport {

QByteArray MemoryRegistryStore::hiveText(const QString& hive) const
{
    const platform::RegistryHive* h = hiveFor(hive);
    return h ? h->toText(rootName(hive)) : QByteArray();
}

bool MemoryRegistryStore::persist(const QString& hive, const platform::RegistryHive&)
{
    if (refuseWrites)
        return false;
    writes << hive;
    return true;
}

} // namespace testsupport
