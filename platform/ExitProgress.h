#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>
#include <vector>

// How far the program's exit has come, for whoever asks while it waits on a disk that does not
// answer: a later start (from the thread that answers it) and the exit's own wait.
namespace platform::ExitProgress {

// The exit has begun: from now on a later start hears that this copy is ending.
void begin();
// Whether the exit has begun (any thread).
bool hasBegun();

// While one lives, the exit's write of `path` is under way (on the write's own thread).
class Writing
{
public:
    explicit Writing(const QString& path);
    ~Writing();
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    QString m_path;
};

// The files whose exit writes are under way, in the order they began (any thread).
QStringList filesBeingWritten();

// `watcher` is called on the thread that waits for the exit's writes (waitFor): each kWatchStep
// while it waits, with the files still being written, and once with none when every write has
// ended. An empty function: none.
void setWatcher(std::function<void(const QStringList& files)> watcher);
inline constexpr std::chrono::milliseconds kWatchStep{250};
void tellWatcher(const QStringList& files);

// Waits until every future of `running` that holds a state is ready, telling the watcher
// meanwhile.
template <typename T>
void waitFor(std::vector<std::future<T>>& running)
{
    for (std::future<T>& f : running) {
        while (f.valid() && f.wait_for(kWatchStep) != std::future_status::ready) {
            const QStringList files = filesBeingWritten();
            if (!files.isEmpty())
                tellWatcher(files);
        }
    }
    tellWatcher({});
}

// Forgets the exit and the watcher (tests).
void reset();

} // namespace platform::ExitProgress
