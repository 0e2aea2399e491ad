/*
 * Redirects environment variables for a test and undoes it on destruction. The first set() of a
 * name records the old value and later ones leave that record alone, so repeated changes still end
 * at the original.
 */
#include "TempEnv.h"

#include <QDir>

namespace testsupport {

TempEnv::TempEnv()
{
    for (const QString& dir : {home(), dataHome(), configHome(), resources()})
        QDir().mkpath(dir);
    set("HOME", home());
    set("XDG_DATA_HOME", dataHome());
    set("XDG_CONFIG_HOME", configHome());
    set("TOLVANE_RESOURCES", resources());
}

void TempEnv::set(const char* name, const QString& value)
{
    QByteArray key(name);
    if (!m_saved.count(key))
        m_saved[key] =
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    qputenv(name, value.toLocal8Bit());
}

TempEnv::~TempEnv()
{
    // An empty optional marks a variable that did not exist before; it is removed again, not left
    // as an empty text.
    for (const auto& [key, value] : m_saved) {
        if (value)
            qputenv(key.constData(), *value);
        else
            qunsetenv(key.constData());
    }
}

} // namespace testsupport
