#pragma once

#include "platform/HiveRegistryStore.h"

#include <QSet>
#include <QStringList>

namespace platform {

// The registry kept in two REGEDIT4 files, "hkcu.reg" and "hklm.reg" in the settings folder
// (mode 0600), each rewritten whole through the safe-file writer after every change (or once
// at the end of a batch). A damaged hive file is copied aside as "NAME.unreadable" (numbered
// beside older copies) and every line that can still be read is used, so the user keeps the
// settings that survived; when the file cannot be read at all the hive starts empty. When even
// the copy cannot be made, the hive refuses every change, so the damaged file is never
// overwritten.
class FileRegistryStore : public HiveRegistryStore
{
public:
    // Loads both hives from `folder` (platform::configDir() in the program).
    explicit FileRegistryStore(const QString& folder);

    QString hivePath(const QString& hive) const;
    // The hive files that could not be read at load, for the start-up log.
    const QStringList& unreadableFiles() const { return m_unreadable; }
    QStringList damagedFiles() const override { return m_unreadable; }

protected:
    bool persist(const QString& hive, const RegistryHive& contents) override;

private:
    void load(const QString& hive);

    QString m_folder;
    QStringList m_unreadable;
    QSet<QString> m_readOnly;
};

} // namespace platform
