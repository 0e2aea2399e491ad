// What an exit could not write is kept for the next start wherever the case that made it leaves
// room, and taken once.
#include "platform/ExitNote.h"
#include "TempEnv.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// In the data folder's reserved room, written over in place on a disk that takes no new file; in
// a note made at the exit when no room was reserved; in the session's runtime folder when the data
// folder takes nothing; read again by a start killed before it emptied the note, and said once
// when both places hold it.
TEST(ExitNote, WhatTheExitKeepsIsTakenOnceWhereverItCouldBeKept)
{
    const struct
    {
        const char* name;
        bool reserved; // the start reserved the note's room
        bool runtimeFolder;
        bool diskTakesNewFiles;
    } rows[] = {
        {"the room reserved, on a disk that takes no new file", true, false, false},
        {"no room reserved, on a disk that takes new files", false, false, true},
        {"no room reserved, on a disk that takes nothing, with a runtime folder", false, true, false},
        {"the room reserved, with a runtime folder", true, true, true},
    };
    const QStringList texts = {
        "Error saving reminders\r\n/home/user/reminders.dat:\r\nNo space left on device",
        "Error saving notes\r\n/home/user/notes.dat:\r\nNo space left on device"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempEnv env;
        const QString folder = platform::dataDir();
        const QString runtime = env.root() + "/runtime";
        ASSERT_TRUE(platform::ensurePrivateDir(runtime));
        env.set("XDG_RUNTIME_DIR", row.runtimeFolder ? runtime : env.root() + "/no runtime folder");
        if (row.reserved)
            platform::ExitNote(folder).reserve();
        platform::ExitNote atExit(folder);
        if (!row.diskTakesNewFiles) {
            // Only a write over the note's room needs no new block.
            platform::WriteHooks full;
            full.beforeSync = [folder, room = atExit.path()](const QString& target) {
                const bool inRoom = target == room && QFileInfo(room).size() == platform::ExitNote::kRoom;
                return target.startsWith(folder + "/") && !inRoom ? ENOSPC : 0;
            };
            platform::setWriteHooks(full);
        }
        for (const QString& text : texts)
            EXPECT_TRUE(atExit.keep({text}));
        platform::setWriteHooks({});
        if (row.reserved) {
            EXPECT_EQ(QFileInfo(atExit.path()).size(), platform::ExitNote::kRoom) << "in its room";
        }

        const platform::ExitNote nextStart(folder);
        EXPECT_EQ(nextStart.read(), texts);
        EXPECT_EQ(nextStart.read(), texts) << "a read empties nothing";
        nextStart.empty();
        EXPECT_EQ(nextStart.read(), QStringList()) << "said once";
        EXPECT_TRUE(QDir(runtime).isEmpty()) << "nothing left in the runtime folder";
    }
}

} // namespace
