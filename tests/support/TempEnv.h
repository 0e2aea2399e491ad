#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace testsupport {

// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and TOLVANE_RESOURCES at folders inside a fresh
// temporary folder, and puts the old values back when it goes away (even when the test fails).
class TempEnv
{
public:
    TempEnv();
    ~TempEnv();
    TempEnv(const TempEnv&) = delete;
    TempEnv& operator=(const TempEnv&) = delete;

    QString root() const { return m_dir.path(); }
    QString home() const { return root() + QStringLiteral("/home"); }
    QString dataHome() const { return root() + QStringLiteral("/data"); }
    QString configHome() const { return root() + QStringLiteral("/config"); }
    QString resources() const { return root() + QStringLiteral("/resources"); }
    // The program's own data folder ($XDG_DATA_HOME/tolvane).
    QString programData() const { return dataHome() + QStringLiteral("/tolvane"); }
    // Sets the environment variable `name` until the object goes away.
    void set(const char* name, const QString& value);

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace testsupport
