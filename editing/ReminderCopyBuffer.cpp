#include "editing/ReminderCopyBuffer.h"

#include "engine/ReminderRecord.h"
#include "platform/BackgroundWriter.h"
#include "platform/BinaryStream.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace ReminderCopyBuffer {

bool ReminderCopied = false;

namespace {

// The copy of this run and what became of its write. Made at the first Copy, so a run that
// copies nothing starts no thread.
struct Buffer
{
    Buffer();

    QByteArray record; // the last copy's record, as the file holds it
    quint64 tag = 0;   // of the last copy's write
    bool onDisk = false;
    bool failed = false;   // the last copy's write failed and is to be tried again
    bool finished = false; // the exit is done: a copy is written where it is asked for
    platform::WriteFailureNotice notice;
    platform::Timer retry{platform::kFailedWriteRetryMs, false};
    std::unique_ptr<platform::BackgroundWriter> writer;
};

std::unique_ptr<Buffer> s_buffer;

Buffer& buffer()
{
    if (!s_buffer)
        s_buffer = std::make_unique<Buffer>();
    return *s_buffer;
}

// Puts `record` into the buffer file at `path`, making the data folder `folder` first when it is
// missing; a folder that cannot be made fails the write with the system's reason. Any thread.
platform::WriteResult replaceBuffer(const QString& folder, const QString& path, const QByteArray& record)
{
    platform::ensurePrivateDir(folder);
    platform::WriteResult result;
    result.written = platform::writeFileSafely(path, record, &result.reason);
    return result;
}

// What the writer finished. A result of a copy that a newer one has replaced since tells
// nothing: the newer one's write tells.
void takeResults(Buffer& b, bool tell = true)
{
    if (b.writer) {
        for (const platform::BackgroundWriter::Result& r : b.writer->takeResults()) {
            if (r.tag != b.tag)
                continue;
            b.onDisk = r.written;
            b.failed = !r.written;
            if (r.written)
                b.notice.written();
            else if (tell)
                b.notice.failed(QLatin1String(kHolds), bufferPath(), r.reason);
        }
    }
    const bool retry = b.failed && !b.finished;
    if (retry != b.retry.isEnabled())
        b.retry.setEnabled(retry);
}

// Hands the writer the last copy; after the exit, writes it here.
void send(Buffer& b)
{
    b.failed = false;
    const QString folder = platform::dataDir();
    const QString path = bufferPath();
    if (b.finished) {
        b.onDisk = replaceBuffer(folder, path, b.record).written;
        return;
    }
    if (!b.writer) {
        // The results are taken on this thread, by whichever buffer there is when the call
        // arrives, so nothing posted outlives what it reaches.
        b.writer = std::make_unique<platform::BackgroundWriter>([] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [] {
                        if (s_buffer)
                            takeResults(*s_buffer);
                    },
                    Qt::QueuedConnection);
        });
    }
    b.writer->post(0, b.tag, [folder, path, record = b.record] {
        return platform::DataFileReplace(
            [folder, path, record] { return replaceBuffer(folder, path, record); });
    });
}

Buffer::Buffer()
{
    retry.setHandler([] {
        if (!s_buffer)
            return;
        takeResults(*s_buffer);
        if (s_buffer->failed)
            send(*s_buffer);
    });
}

} // namespace

QString bufferPath()
{
    return platform::joinPath(platform::dataDir(), QLatin1String(kFileName));
}

void Copy(const ReminderClass& reminder)
{
    Buffer& b = buffer();
    takeResults(b);
    b.record = ReminderRecord::recordBytes(reminder);
    ++b.tag;
    b.onDisk = false;
    ReminderCopied = true;
    send(b);
}

bool HasCopy()
{
    return ReminderCopied && s_buffer && !s_buffer->record.isEmpty();
}

qint32 Read(ReminderClass& into)
{
    if (!HasCopy())
        return -1;
    platform::BinaryReader in(s_buffer->record);
    return ReminderRecord::LoadData_From_File(into, in);
}

void finish()
{
    if (!s_buffer || s_buffer->finished)
        return;
    Buffer& b = *s_buffer;
    b.finished = true;
    b.retry.setEnabled(false);
    if (b.writer) {
        b.writer->waitIdle();
        takeResults(b, false);
        b.writer.reset();
    }
    if (!b.onDisk && !b.record.isEmpty())
        send(b);
}

void finishWrites()
{
    if (!s_buffer)
        return;
    if (s_buffer->writer)
        s_buffer->writer->waitIdle();
    takeResults(*s_buffer);
    platform::tellFailedWritesNow();
}

platform::Timer* retryTimer()
{
    return s_buffer ? &s_buffer->retry : nullptr;
}

void resetCopyBuffer()
{
    ReminderCopied = false;
    if (s_buffer && s_buffer->writer)
        s_buffer->writer->cancelAndWait();
    s_buffer.reset();
}

} // namespace ReminderCopyBuffer
