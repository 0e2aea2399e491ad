#pragma once

#include "platform/Sound.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <map>
#include <memory>

namespace platform {

// Sound over Qt Multimedia: one media player with its own audio output per alias.
class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;
    bool open(const QString& alias, const QString& path) override;
    void play(const QString& alias, qint64 fromMs) override;
    void close(const QString& alias) override;
    void beep() override;

private:
    struct Device
    {
        std::unique_ptr<QAudioOutput> output;
        std::unique_ptr<QMediaPlayer> player;
    };
    std::map<QString, Device> m_devices;
};

} // namespace platform
