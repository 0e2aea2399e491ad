#pragma once

#include "platform/RegistryHive.h"
#include "platform/RegistryStore.h"

#include <map>
#include <set>

namespace platform {

// A RegistryStore over the two hives "HKCU" and "HKLM" held in memory. After every change the
// changed hive is handed to persist(); when it refuses the change, the change is undone.
class HiveRegistryStore : public RegistryStore
{
public:
    HiveRegistryStore();

    bool keyExists(const QString& hive, const QString& key) const override;
    bool createKey(const QString& hive, const QString& key) override;
    bool deleteKey(const QString& hive, const QString& key) override;
    QStringList subkeys(const QString& hive, const QString& key) const override;
    QList<RegistryValue> values(const QString& hive, const QString& key) const override;
    std::optional<RegistryValue> value(const QString& hive, const QString& key,
                                       const QString& name) const override;
    bool setValue(const QString& hive, const QString& key, const RegistryValue& value) override;
    bool deleteValue(const QString& hive, const QString& key, const QString& name) override;
    void beginBatch() override;
    bool endBatch() override;

    // The hive's long root name as its text form writes it ("HKEY_CURRENT_USER"), "" for others.
    static QString rootName(const QString& hive);

protected:
    // Hands the hive to be written after a change (the write may end later, off this thread);
    // false refuses the change (a hive that may not be written), which is then undone.
    virtual bool persist(const QString& hive, const RegistryHive& contents) = 0;

    // Adds an empty hive of another root ("HKCR", ...), for stores that keep one.
    void addHive(const QString& hive);
    const RegistryHive* hiveFor(const QString& hive) const;
    void replaceHive(const QString& hive, RegistryHive contents);

private:
    template <typename Change>
    bool change(const QString& hive, Change&& apply);

    std::map<QString, RegistryHive> m_hives; // keyed by the upper-case short name
    int m_batchDepth = 0;
    std::set<QString> m_unwritten; // hives changed during the batch
};

} // namespace platform
