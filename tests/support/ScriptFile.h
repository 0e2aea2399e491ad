#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// Writes a small shell script at `path` (which may hold any characters) and returns the path;
// the owner may run it when `executable` is set.
inline QString writeScriptFile(const QString& path, bool executable)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("#!/bin/sh\n");
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace testsupport
