#include "editing/ReminderCopyBuffer.h"

#include "engine/ReminderRecord.h"
#include "platform/BinaryStream.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SavePolicy.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"

#include <QByteArray>

#include <utility>

namespace ReminderCopyBuffer {

bool ReminderCopied = false;

namespace {

// The copy of this run and its writes, which go as every file of the user's does: the newest copy
// wins, a failure is said once and tried again. No later start reads the file, so the exit does
// not wait for it. Made at the first Copy, so a run that copies nothing starts no thread.
struct Buffer
{
    Buffer();

    // The write of the last copy, taken where it is asked for. Its folder, if gone, is made by
    // the write, on the writing thread.
    platform::DataFileWrite take() const
    {
        return [path = path, record = record] {
            return platform::DataFileReplace([path, record] {
                platform::WriteResult result;
                result.written = platform::writeFileSafely(path, record, &result.reason);
                return result;
            });
        };
    }
    void write()
    {
        policy.write(file, tag, [this] { return take(); });
    }

    const QString path = bufferPath();
    QByteArray record; // the last copy's record, as the file holds it
    quint64 tag = 0;   // of the last copy
    platform::SavePolicy policy;
    size_t file = 0;
};

// Never taken down at the program's end, so that nothing waits then for a write of the buffer
// still waiting for the disk; tests end it with resetCopyBuffer.
Buffer* s_buffer = nullptr;

Buffer::Buffer()
    : policy([] {
          if (s_buffer)
              s_buffer->write();
      })
{
    platform::SavePolicy::File buffer{path, QLatin1String(kHolds), {}};
    buffer.keepsOthersVersions = false;
    buffer.readAtStart = false;
    file = policy.add(std::move(buffer));
}

Buffer& buffer()
{
    if (!s_buffer)
        s_buffer = new Buffer;
    return *s_buffer;
}

} // namespace

QString bufferPath()
{
    return platform::joinPath(platform::dataDir(), QLatin1String(kFileName));
}

void Copy(const ReminderClass& reminder)
{
    Buffer& b = buffer();
    b.policy.takeResults();
    b.record = ReminderRecord::recordBytes(reminder);
    ++b.tag;
    ReminderCopied = true;
    b.write();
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

void finish(platform::ExitWrites& exit)
{
    if (!s_buffer || s_buffer->policy.exitBegun())
        return;
    Buffer& b = *s_buffer;
    b.policy.beginExit();
    b.policy.writeAtExit(
        b.file, b.tag, [&b] { return b.take(); }, exit);
}

void finish()
{
    platform::ExitWrites::runHere([](platform::ExitWrites& exit) { finish(exit); });
}

void finishWrites()
{
    if (s_buffer)
        s_buffer->policy.finishWrites();
}

platform::Timer* retryTimer()
{
    return s_buffer ? &s_buffer->policy.retryTimer() : nullptr;
}

void resetCopyBuffer()
{
    ReminderCopied = false;
    if (s_buffer)
        s_buffer->policy.stop();
    delete std::exchange(s_buffer, nullptr);
}

} // namespace ReminderCopyBuffer
