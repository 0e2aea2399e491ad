#pragma once

#include <QIODevice>

namespace testsupport {

// A write-only device that accepts `limit` bytes and then fails every write, to prove that a
// writer reports a failed save.
class FailDevice : public QIODevice
{
public:
    explicit FailDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    qint64 written() const { return m_written; }
    const QByteArray& data() const { return m_data; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_written + size > m_limit)
            return -1;
        m_data.append(data, size);
        m_written += size;
        return size;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
    QByteArray m_data;
};

} // namespace testsupport
