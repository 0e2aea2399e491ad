#pragma once

#include "platform/HiveRegistryStore.h"

#include <QStringList>

namespace testsupport {

// The registry in memory. Records which hive each change was written to; with `refuseWrites`
// set, every change is refused and undone, as by a damaged hive that could not be kept aside.
class MemoryRegistryStore : public platform::HiveRegistryStore
{
public:
    // The REGEDIT4 text the hive would have on disk.
    QByteArray hiveText(const QString& hive) const;

    // The other roots are not kept by the program's store; a test may add them.
    using platform::HiveRegistryStore::addHive;

    bool refuseWrites = false;
    QStringList writes; // "HKCU" or "HKLM", one per change written

protected:
    bool persist(const QString& hive, const platform::RegistryHive& contents) override;
};

} // namespace testsupport
