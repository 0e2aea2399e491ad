#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace platform {

// A whole file's bytes read in place from the system's file cache, through a read-only private
// mapping of the file: nothing is copied and no fresh memory is touched, which for a large file
// read once (the reminders at start-up) costs a fraction of reading it into memory. Where the
// file cannot be mapped (empty, not a plain file, another mapping held on another thread) its
// bytes are read into memory as readWholeFile reads them.
// A file cut shorter while it is mapped (another program writing it in place) would otherwise
// end the program at the first read past its new end: here the bytes cut off read as zeros and
// changedWhileRead() says so, so that the caller can read the file again as it is now.
class MappedFile
{
public:
    explicit MappedFile(const QString& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file is missing or cannot be read.
    bool ok() const { return m_ok; }
    // The file's bytes, valid while this object lives.
    const QByteArray& bytes() const { return m_bytes; }
    // True when the bytes are the file's own pages (not a copy).
    bool mapped() const { return m_map != nullptr; }
    // True when the file was cut shorter while it was mapped: part of bytes() reads as zeros.
    bool changedWhileRead() const;

private:
    bool map(int fd, std::size_t size);

    bool m_ok = false;
    void* m_map = nullptr;
    std::size_t m_mapLength = 0;
    QByteArray m_bytes;
};

} // namespace platform
