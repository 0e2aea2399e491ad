/*
 * Keeps one player with its audio output for each alias in m_devices: open fills the entry, play
 * starts it from a given position, and close stops and drops it. For an alias without an entry,
 * play and close do nothing.
 */
#include "platform/gui/QtSound.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace platform {

QtSound::QtSound() = default;

QtSound::~QtSound()
{
    for (auto& [alias, device] : m_devices)
        device.player->stop();
}

bool QtSound::open(const QString& alias, const QString& path)
{
    // The alias's earlier sound goes first, so after a failed open the alias has nothing to play.
    close(alias);
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    Device device;
    device.output = std::make_unique<QAudioOutput>();
    device.player = std::make_unique<QMediaPlayer>();
    device.player->setAudioOutput(device.output.get());
    device.player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (device.player->error() != QMediaPlayer::NoError)
        return false;
    // Stored only once nothing has failed; before that, a return destroys the local device.
    m_devices[alias] = std::move(device);
    return true;
}

void QtSound::play(const QString& alias, qint64 fromMs)
{
    auto it = m_devices.find(alias);
    if (it == m_devices.end())
        return;
    it->second.player->setPosition(fromMs);
    it->second.player->play();
}

void QtSound::close(const QString& alias)
{
    auto it = m_devices.find(alias);
    if (it == m_devices.end())
        return;
    it->second.player->stop();
    m_devices.erase(it);
}

void QtSound::beep()
{
    QApplication::beep();
}

} // namespace platform
