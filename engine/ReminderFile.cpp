#include "engine/ReminderFile.h"

#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSet>

#include <optional>
#include <utility>

using RemindersModule::ReminderSlot;
using RemindersModule::ReminderTable;

namespace Module1 {

namespace {

// The user's "reminders.dat" while it failed to load.
platform::FailedLoadGuard s_failedLoad;
// The user's "reminders.dat" after a good start-up load whose backup copy is still to be made.
QString s_backupWaiting;

// Texts that many reminders of a file share (categories, icons, sounds, action buttons): a load
// keeps one copy of each and lets the reminders share it.
class SharedTexts
{
public:
    void share(QString& text)
    {
        if (text.isEmpty())
            return;
        const auto found = m_texts.constFind(text);
        if (found != m_texts.constEnd())
            text = *found;
        else
            m_texts.insert(text);
    }

    void shareAll(ReminderClass& r)
    {
        share(r.rs_Category);
        share(r.rs_Icon);
        share(r.rs_SoundPath);
        for (qint32 i = 0; i < 4; ++i) {
            FunctionSlot slot = r.functionSlot(i);
            if (slot == FunctionSlot{})
                continue;
            share(slot.Function_Path);
            share(slot.Title);
            r.setFunctionSlot(i, slot);
        }
    }

private:
    QSet<QString> m_texts;
};

bool isSaved(const ReminderSlot& slot)
{
    return slot.InUse == -1 && slot.Pending == 0 && slot.Reminder;
}

} // namespace

bool writeRemindersFile(QIODevice& device)
{
    qint32 count = 0;
    for (const ReminderSlot& slot : ReminderTable) {
        if (isSaved(slot))
            ++count;
    }
    platform::BinaryWriter out(device);
    out.raw(kRemindersFileTag);
    out.raw(kRemindersFileVersion);
    out.i32(count);
    for (const ReminderSlot& slot : ReminderTable) {
        if (!isSaved(slot))
            continue;
        if (!ReminderRecord::SaveData_To_File(*slot.Reminder, out))
            return false;
    }
    return out.ok();
}

bool Save_Reminders(const QString& FileName)
{
    // The last good copy comes before anything is written over the file it copies.
    copyDeferredRemindersBackup();
    if (s_failedLoad.maySave(FileName) &&
        platform::writeFileSafely(FileName, [](QIODevice& device) { return writeRemindersFile(device); })) {
        s_failedLoad.saved(FileName);
        return true;
    }
    platform::services().dialogs->msgBox(QStringLiteral("Error saving reminders"),
                                         platform::vbCritical + platform::vbOKOnly);
    return false;
}

qint32 Load_Reminders_Data(platform::BinaryReader& in)
{
    qint32 count = 0;
    if (!in.i32(count) || !in.canHold(count, ReminderRecord::kMinSize001))
        return -1;
    std::vector<ReminderSlot> table(static_cast<size_t>(count) + RemindersModule::kSpareSlotsAfterLoad + 1);
    SharedTexts shared;
    for (qint32 i = 0; i < count; ++i) {
        auto reminder = std::make_shared<ReminderClass>();
        const qint32 result = ReminderRecord::LoadNewRecord_From_File(*reminder, in);
        if (result != 0)
            return result;
        shared.shareAll(*reminder);
        ReminderSlot& slot = table[static_cast<size_t>(i)];
        slot.Reminder = std::move(reminder);
        slot.InUse = -1;
        slot.Pending = 0;
    }
    ReminderTable = std::move(table);
    return 0;
}

qint32 Load_Reminders(const QString& FileName)
{
    const std::optional<QByteArray> data = platform::readWholeFile(FileName);
    if (!data)
        return -1;
    platform::BinaryReader in(*data);
    if (!in.expect(kRemindersFileTag))
        return -1;
    QByteArray version;
    if (!in.raw(3, version))
        return -1;
    if (version != kRemindersFileVersion)
        return -2;
    return Load_Reminders_Data(in);
}

void copyDeferredRemindersBackup()
{
    if (s_backupWaiting.isEmpty())
        return;
    const QString path = std::exchange(s_backupWaiting, QString());
    s_failedLoad.loadedWell(path); // "reminders.bak"
}

qint32 loadRemindersAtStartup(const QString& userFolder, const QString& exampleFolder, StartupBackup backup)
{
    const QString path = platform::joinPath(userFolder, QString::fromLatin1(kRemindersFileName));
    s_failedLoad.clear();
    s_backupWaiting.clear();
    if (!QFileInfo(path).isFile()) {
        const QString example =
            platform::joinPath(exampleFolder, QString::fromLatin1(kExampleRemindersFileName));
        if (QFileInfo(example).isFile())
            Load_Reminders(example);
        return 0;
    }
    const qint32 result = Load_Reminders(path);
    if (result == 0) {
        s_backupWaiting = path;
        if (backup == StartupBackup::Now)
            copyDeferredRemindersBackup();
        return 0;
    }
    // Kept before anything can be saved over it: the exit writes the (now empty) table back.
    s_failedLoad.failedToLoad(path);
    RemindersModule::resetReminderTable(RemindersModule::kSpareSlotsAfterLoad);
    const QString reason =
        result == -2 ? QStringLiteral("Version not supported") : QStringLiteral("Invalid file");
    platform::services().dialogs->msgBox(QStringLiteral("Error loading reminders configuration:\r\n") +
                                             reason,
                                         platform::vbCritical + platform::vbOKOnly);
    return result;
}

} // namespace Module1
