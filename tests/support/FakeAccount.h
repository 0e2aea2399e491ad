/*
 * Answers account queries from two public fields, which a test can change at any time before the
 * query.
 */
#pragma once

#include "platform/Account.h"

namespace testsupport {

class FakeAccount : public platform::Account
{
public:
    QString userName() const override { return name; }
    QString shortDatePattern() const override { return datePattern; }

    QString name = QStringLiteral("tester");
    QString datePattern = QStringLiteral("dd/MM/yyyy");
};

} // namespace testsupport
