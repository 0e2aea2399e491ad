#pragma once

#include <QString>

namespace platform {

// Who is logged in, and how their locale writes a short date.
class Account
{
public:
    virtual ~Account() = default;
    // The login name of the user running the program ("" when it cannot be found).
    virtual QString userName() const = 0;
    // The locale's short date pattern in the locale's own letters, e.g. "M/d/yyyy" or "dd.MM.yy".
    virtual QString shortDatePattern() const = 0;
};

} // namespace platform
