/*
 * Keeps registry hives in memory and answers every read from there, while each edit goes through
 * change, which applies it and hands the whole hive to persist. Inside a batch the edits only mark
 * their hive, and the outermost endBatch persists each marked hive once. Hives are stored under
 * upper-case names, so lookups ignore case; an unknown hive reads as empty and refuses edits.
 */
#include "platform/HiveRegistryStore.h"

namespace platform {

HiveRegistryStore::HiveRegistryStore()
{
    // Indexing creates the empty hive; replaceHive fills only hives that already exist.
    m_hives[QStringLiteral("HKCU")];
    m_hives[QStringLiteral("HKLM")];
}

QString HiveRegistryStore::rootName(const QString& hive)
{
    if (hive.compare(QLatin1String("HKCU"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("HKEY_CURRENT_USER");
    if (hive.compare(QLatin1String("HKLM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    return {};
}

void HiveRegistryStore::addHive(const QString& hive)
{
    m_hives[hive.toUpper()];
}

const RegistryHive* HiveRegistryStore::hiveFor(const QString& hive) const
{
    auto it = m_hives.find(hive.toUpper());
    return it == m_hives.end() ? nullptr : &it->second;
}

void HiveRegistryStore::replaceHive(const QString& hive, RegistryHive contents)
{
    auto it = m_hives.find(hive.toUpper());
    if (it != m_hives.end())
        it->second = std::move(contents);
}

// Outside a batch, memory and persist agree: a refused persist puts the old hive back. When apply
// returns false nothing is restored, so it must fail before altering the hive.
template <typename Change>
bool HiveRegistryStore::change(const QString& hive, Change&& apply)
{
    auto it = m_hives.find(hive.toUpper());
    if (it == m_hives.end())
        return false;
    if (m_batchDepth > 0) {
        if (!apply(it->second))
            return false;
        // The stored name goes in, not the caller's spelling, so "hkcu" and "HKCU" mark one hive.
        m_unwritten.insert(it->first);
        return true;
    }
    RegistryHive before = it->second;
    if (!apply(it->second))
        return false;
    if (!persist(it->first, it->second)) {
        it->second = std::move(before);
        return false;
    }
    return true;
}

void HiveRegistryStore::beginBatch()
{
    ++m_batchDepth;
}

bool HiveRegistryStore::endBatch()
{
    // With two batches open, the inner end takes the depth from 2 to 1 and writes nothing; the
    // outer reaches 0 and writes. An end without a begin does nothing.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return true;
    bool ok = true;
    for (const QString& hive : m_unwritten) {
        auto it = m_hives.find(hive);
        // A refusal does not stop the other hives from being persisted, and the batch's edits stay
        // in memory.
        if (it != m_hives.end() && !persist(it->first, it->second))
            ok = false;
    }
    m_unwritten.clear();
    return ok;
}

bool HiveRegistryStore::keyExists(const QString& hive, const QString& key) const
{
    const RegistryHive* h = hiveFor(hive);
    return h && h->find(key);
}

bool HiveRegistryStore::createKey(const QString& hive, const QString& key)
{
    // An existing key counts as success without a needless write.
    if (keyExists(hive, key))
        return true;
    return change(hive, [&](RegistryHive& h) { return h.create(key) != nullptr; });
}

bool HiveRegistryStore::deleteKey(const QString& hive, const QString& key)
{
    return change(hive, [&](RegistryHive& h) { return h.remove(key); });
}

QStringList HiveRegistryStore::subkeys(const QString& hive, const QString& key) const
{
    QStringList names;
    const RegistryHive* h = hiveFor(hive);
    if (const RegistryHive::Key* k = h ? h->find(key) : nullptr) {
        for (const RegistryHive::Key& sub : k->subkeys)
            names << sub.name;
    }
    return names;
}

QList<RegistryValue> HiveRegistryStore::values(const QString& hive, const QString& key) const
{
    const RegistryHive* h = hiveFor(hive);
    const RegistryHive::Key* k = h ? h->find(key) : nullptr;
    return k ? k->values : QList<RegistryValue>();
}

std::optional<RegistryValue> HiveRegistryStore::value(const QString& hive, const QString& key,
                                                      const QString& name) const
{
    const RegistryHive* h = hiveFor(hive);
    const RegistryHive::Key* k = h ? h->find(key) : nullptr;
    const RegistryValue* v = k ? RegistryHive::findValue(*k, name) : nullptr;
    if (!v)
        return std::nullopt;
    return *v;
}

bool HiveRegistryStore::setValue(const QString& hive, const QString& key, const RegistryValue& value)
{
    return change(hive, [&](RegistryHive& h) {
        // A missing key is not created here: the call fails, so createKey comes first.
        RegistryHive::Key* k = h.find(key);
        return k && RegistryHive::setValue(*k, value);
    });
}

bool HiveRegistryStore::deleteValue(const QString& hive, const QString& key, const QString& name)
{
    return change(hive, [&](RegistryHive& h) {
        RegistryHive::Key* k = h.find(key);
        return k && RegistryHive::removeValue(*k, name);
    });
}

} // namespace platform
