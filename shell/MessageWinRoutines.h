#pragma once

#include <QtGlobal>

#include <functional>

// Delivery of due reminders: the toolbar line, the message windows and the centred window.
namespace MessageWinRoutines {

// Delivers the reminder of table slot Index (plays its sound, then shows it by its display mode).
void ShowReminder(qint32 Index);

// Replaces the delivery with `hook` (tests record the slots delivered); an empty function puts
// the real delivery back.
void setShowReminderHook(std::function<void(qint32 Index)> hook);

} // namespace MessageWinRoutines
