#pragma once

#include <QString>

namespace platform {

// Plays sound files under an alias, as one open device each, and the system beep.
// Playing never blocks: play() returns at once and the sound goes on by itself.
// Without an audio device nothing is heard and nothing is reported.
class Sound
{
public:
    virtual ~Sound() = default;
    // Opens `path` under `alias`. False when it cannot be opened as a sound.
    virtual bool open(const QString& alias, const QString& path) = 0;
    // Starts the sound opened under `alias` at `fromMs` milliseconds.
    virtual void play(const QString& alias, qint64 fromMs) = 0;
    // Stops and closes the sound opened under `alias`.
    virtual void close(const QString& alias) = 0;
    virtual void beep() = 0;
};

} // namespace platform
