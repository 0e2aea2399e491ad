/*
 * Works out the folders the program reads from and writes to, from environment variables with
 * fixed fallbacks. The data and settings folders are created on the way, each missing level
 * private to the user, while the resource folder is only looked for. Nothing is cached, so each
 * call reads the environment again.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace platform {

namespace {

QString envPath(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString homeDir()
{
    QString home = envPath("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

} // namespace

QString joinPath(const QString& dir, const QString& name)
{
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

bool ensurePrivateDir(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true; // as its owner keeps it, also through a link
    // Something other than a folder has the name. A dangling link does not count as existing,
    // hence the separate link test.
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    // The root folder is its own parent, which ends the recursion.
    if (parent != info.absoluteFilePath() && !ensurePrivateDir(parent))
        return false;
    // Made private as it is made; the umask can only take more away.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST)
        return QFileInfo(path).isDir();
    return false;
}

QString resourceDir()
{
    // Taken as given, without a check that the folder exists.
    QString fromEnv = envPath("TOLVANE_RESOURCES");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Qt knows the executable's folder only once an application object exists.
    QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!appDir.isEmpty()) {
        QString beside = joinPath(appDir, QStringLiteral("resources"));
        if (QFileInfo(beside).isDir())
            return beside;
        QString installed = QDir::cleanPath(appDir + QStringLiteral("/../share/tolvane"));
        if (QFileInfo(installed).isDir())
            return installed;
        // With neither folder present, the path beside the executable is still the answer.
        return beside;
    }
    return QStringLiteral("resources");
}

QString xdgConfigHome()
{
    QString config = envPath("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = joinPath(homeDir(), QStringLiteral(".config"));
    return config;
}

QString dataDir()
{
    QString data = envPath("XDG_DATA_HOME");
    if (data.isEmpty())
        data = joinPath(homeDir(), QStringLiteral(".local/share"));
    QString dir = joinPath(data, QStringLiteral("tolvane"));
    // The result is not looked at: the path is returned even when the folder could not be made.
    ensurePrivateDir(dir);
    return dir;
}

QString configDir()
{
    QString dir = joinPath(xdgConfigHome(), QStringLiteral("tolvane"));
    ensurePrivateDir(dir);
    return dir;
}

bool isOrdinaryFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

} // namespace platform
