#pragma once

#include "platform/FileDialogs.h"

#include <QList>

namespace testsupport {

// Records every file-open request and answers from a script; without a scripted answer the
// user cancels.
class FakeFileDialogs : public platform::FileDialogs
{
public:
    platform::FileOpenResult getOpenFile(const platform::FileOpenRequest& request) override
    {
        requests.append(request);
        if (answers.isEmpty())
            return {};
        return answers.takeFirst();
    }

    void nextPick(const QString& path, int filterIndex = 1)
    {
        answers.append(platform::FileOpenResult{true, path, filterIndex});
    }
    void nextCancel() { answers.append(platform::FileOpenResult{}); }

    QList<platform::FileOpenRequest> requests;
    QList<platform::FileOpenResult> answers;
};

} // namespace testsupport
