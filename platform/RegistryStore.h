#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace platform {

// Value types, with the numbers the registry gives them.
enum RegistryType : quint32 {
    RegNone = 0,
    RegSz = 1,
    RegBinary = 3,
    RegDword = 4,
};

// One value: its name as first stored ("" is the key's default value), its type and raw bytes.
struct RegistryValue
{
    QString name;
    quint32 type = RegNone;
    QByteArray data;

    bool operator==(const RegistryValue&) const = default;
};

// The settings registry: two hives, "HKCU" (the user's) and "HKLM" (the machine's, kept per
// user here). A key is addressed by its hive and its path below it, the key names joined by "\"
// ("" is the hive's own root key). Key and value names compare without regard to case and keep
// the case they were created with. Any other hive name holds nothing: every change fails.
// Every change is handed to be written as it is made, and the call returns without waiting for
// the disk; a write that fails later keeps the change in memory (it is in effect) and is tried
// again. A change the store may not write (a damaged hive that could not be kept aside) is
// refused: undone and reported as false.
class RegistryStore
{
public:
    virtual ~RegistryStore() = default;

    virtual bool keyExists(const QString& hive, const QString& key) const = 0;
    // Creates the key and its missing parents; true when it exists afterwards.
    virtual bool createKey(const QString& hive, const QString& key) = 0;
    // Deletes a key that has no subkeys; false for a missing key, a key with subkeys or a root.
    virtual bool deleteKey(const QString& hive, const QString& key) = 0;
    // The names of the key's subkeys, sorted without regard to case; empty for a missing key.
    virtual QStringList subkeys(const QString& hive, const QString& key) const = 0;
    // The key's values in the order they were first set; empty for a missing key.
    virtual QList<RegistryValue> values(const QString& hive, const QString& key) const = 0;
    virtual std::optional<RegistryValue> value(const QString& hive, const QString& key,
                                               const QString& name) const = 0;
    // Sets a value of an existing key, replacing one of the same name (whose spelling stays).
    virtual bool setValue(const QString& hive, const QString& key, const RegistryValue& value) = 0;
    // Deletes a value; false when the key or the value is missing.
    virtual bool deleteValue(const QString& hive, const QString& key, const QString& name) = 0;

    // Between beginBatch and the matching endBatch, changes are made in memory and handed to be
    // written once, by endBatch, so that a series of changes (the settings at exit) reaches the
    // disk as one write of each changed hive. endBatch is false when a hive refused its changes;
    // they then stay in memory only. Batches nest.
    virtual void beginBatch() {}
    virtual bool endBatch() { return true; }

    // Settings files that were damaged at load, kept aside; what could be read of them is used.
    virtual QStringList damagedFiles() const { return {}; }
};

// Holds a batch of registry changes for a scope.
class RegistryBatch
{
public:
    explicit RegistryBatch(RegistryStore& store) : m_store(store) { m_store.beginBatch(); }
    ~RegistryBatch()
    {
        if (!m_ended)
            m_store.endBatch();
    }
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    // Ends the batch now; its result.
    bool end()
    {
        m_ended = true;
        return m_store.endBatch();
    }

private:
    RegistryStore& m_store;
    bool m_ended = false;
};

} // namespace platform
