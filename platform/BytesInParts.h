#pragma once

#include <QByteArray>
#include <QIODevice>

#include <vector>

namespace platform {

// A file's bytes made in memory, kept in the parts a BinaryWriter with Gather::Parts hands over
// (each large enough to be a mapping of its own, which goes back whole when it is freed): what a
// write took of a table is read into it at once, and the file is written from it later.
class BytesInParts : public QIODevice
{
public:
    BytesInParts() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // Hands every part to `device`, in order; false when a write failed.
    bool writeTo(QIODevice& device) const;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::vector<QByteArray> m_parts;
};

} // namespace platform
