#pragma once

#include <QString>

#include <optional>

namespace platform {

// Starting the program when the user logs in: the desktop's autostart entry of the program.
// Where the desktop has no autostart, enable() fails and the program simply does not start.
class Autostart
{
public:
    virtual ~Autostart() = default;
    // The program path the entry starts, or nothing when no entry of the program is in effect.
    virtual std::optional<QString> command() const = 0;
    // Makes the entry start `programPath` (the path alone, no arguments). False when it cannot.
    // The entry may be written after the call returns; a write that fails then says so and is
    // tried again.
    virtual bool enable(const QString& programPath) = 0;
    // Removes the program's entry, as enable writes it. True when none is to be left.
    virtual bool disable() = 0;
};

} // namespace platform
