#pragma once

#include "platform/HiveRegistryStore.h"
#include "platform/SettingsFiles.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

// The registry kept in two REGEDIT4 files, "hkcu.reg" and "hklm.reg" in the settings folder
// (mode 0600), each rewritten whole through the safe-file writer after every change (or once
// at the end of a batch), off the caller's thread (platform::SettingsFiles): the hive's text is
// taken at the change, the file written later; a write that fails keeps the change, says so once
// and is tried again. A damaged hive file is copied aside as "NAME.unreadable" (numbered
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
    // The hive's file as its writes know it.
    SettingsFiles::File fileOf(const QString& hive) const;

    QString m_folder;
    QStringList m_unreadable;
    QSet<QString> m_readOnly;
};

} // namespace platform

namespace platform {

// A FileRegistryStore that reads its hive files only when the registry is first used, so that a
// second start of the program, which ends at the single-instance check, touches no file.
class LazyFileRegistryStore : public RegistryStore
{
public:
    // `folder` is asked for when the files are first needed (platform::configDir in the program).
    explicit LazyFileRegistryStore(std::function<QString()> folder) : m_folder(std::move(folder)) {}

    bool keyExists(const QString& hive, const QString& key) const override
    {
        return store().keyExists(hive, key);
    }
    bool createKey(const QString& hive, const QString& key) override { return store().createKey(hive, key); }
    bool deleteKey(const QString& hive, const QString& key) override { return store().deleteKey(hive, key); }
    QStringList subkeys(const QString& hive, const QString& key) const override
    {
        return store().subkeys(hive, key);
    }
    QList<RegistryValue> values(const QString& hive, const QString& key) const override
    {
        return store().values(hive, key);
    }
    std::optional<RegistryValue> value(const QString& hive, const QString& key,
                                       const QString& name) const override
    {
        return store().value(hive, key, name);
    }
    bool setValue(const QString& hive, const QString& key, const RegistryValue& v) override
    {
        return store().setValue(hive, key, v);
    }
    bool deleteValue(const QString& hive, const QString& key, const QString& name) override
    {
        return store().deleteValue(hive, key, name);
    }
    void beginBatch() override { store().beginBatch(); }
    bool endBatch() override { return store().endBatch(); }
    QStringList damagedFiles() const override { return store().damagedFiles(); }

    // Whether the hive files have been read.
    bool isLoaded() const { return m_store != nullptr; }

private:
    FileRegistryStore& store() const
    {
        if (!m_store)
            m_store = std::make_unique<FileRegistryStore>(m_folder());
        return *m_store;
    }

    std::function<QString()> m_folder;
    mutable std::unique_ptr<FileRegistryStore> m_store;
};

} // namespace platform
