#pragma once

#include <QString>

#include <functional>

namespace platform {

// What one write of a file gave: whether the new file is in place and, when it is not, the
// system's reason ("No space left on device", "Permission denied").
struct WriteResult
{
    bool written = false;
    QString reason;
};

// The part of a file's write that touches the file: replaces it by what was read for it through
// writeFileSafely (a data file's through its failed-load guard first). Holds nothing of a table,
// so it may wait for the disk as long as the disk takes; runs on any thread, once. Shows nothing.
using DataFileReplace = std::function<WriteResult()>;

// One write of a data file, taken where its table lives, with what it needs of the table. Its
// first step, run on any thread, reads that into what the file is made of and returns the
// replace; it never touches the file. It runs once, or once more for a file that the exit finds
// gone after its writes (SavePolicy::writeAtExit), so it leaves what it holds as it found it.
using DataFileWrite = std::function<DataFileReplace()>;

// Both steps of `write`, here.
inline WriteResult writeNow(const DataFileWrite& write)
{
    return write()();
}

} // namespace platform
