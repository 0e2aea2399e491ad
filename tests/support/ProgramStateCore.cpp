/*
 * Gives the core modules a clean start between tests by calling the reset that each of them
 * offers, one after another. It keeps no state itself and can be called again and again, as the
 * test mains do before each test.
 */
#include "ProgramState.h"

#include "editing/ReminderCopyBuffer.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "notes/NotesModule.h"
#include "platform/AfterFirstPicture.h"
#include "platform/SafeFile.h"
#include "platform/SettingsFiles.h"
#include "platform/WriteFailures.h"

namespace testsupport {

void resetCoreProgramState()
{
    platform::AfterFirstPicture::forgetAll();
    platform::FailedLoadGuard::finishLastGoodCopies();
    platform::SettingsFiles::reset();
    platform::forgetWhatWritesTell();
    // Passes an empty value in place of hooks, so that hooks set by one test do not act on the
    // writes of the next.
    platform::setWriteHooks({});
    TimeRoutines::resetTimeRoutines();
    RemindersModule::resetReminderTable();
    RemindersModule::resetCategoryTable();
    Module1::resetLinkGlobals();
    Module1::Links_Root.reset();
    resetLinksEditor();
    ReminderCopyBuffer::resetCopyBuffer();
    Module1::resetLinksMenus();
    NotesModule::resetNotesGlobals();
}

} // namespace testsupport
