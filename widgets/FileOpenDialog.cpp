/*
 * Turns the shared Request into a call of the file dialog service, and the answer into an
 * OpenFileResult. A pick is written back to Request, so the next call starts from it; a cancel
 * returns before those writes and leaves Request as it was. The filter text is split by
 * parseFilter, which reverses filterText.
 */
#include "widgets/FileOpenDialog.h"

#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace FileOpenDialog {

OpenFileRequest Request;

QString filterText(const QList<platform::FileFilter>& filters)
{
    QString out;
    for (const platform::FileFilter& f : filters)
        out += f.description + QChar(0) + f.pattern + QChar(0);
    return out;
}

QList<platform::FileFilter> parseFilter(const QString& lpstrFilter)
{
    QStringList items = lpstrFilter.split(QChar(0));
    // The text ends with a NUL, which leaves an empty last item.
    if (!items.isEmpty() && items.back().isEmpty())
        items.removeLast();
    QList<platform::FileFilter> out;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        out.append({items[i], items[i + 1]});
    return out;
}

OpenFileResult ShowOpen(QWidget* Owner, bool CenterOnOwner)
{
    platform::FileOpenRequest req;
    req.owner = Owner;
    req.centerOnOwner = CenterOnOwner;
    req.title = Request.lpstrTitle;
    req.filters = parseFilter(Request.lpstrFilter);
    // An index outside the filters falls back to 1: so does the initial 0, and so does a 3 kept
    // from an earlier call when this one has two filters.
    req.filterIndex =
        Request.nFilterIndex >= 1 && Request.nFilterIndex <= req.filters.size() ? Request.nFilterIndex : 1;
    if (!Request.lpstrFile.isEmpty()) {
        QFileInfo last(Request.lpstrFile);
        req.initialFolder = last.absolutePath();
        req.initialName = last.fileName();
    } else {
        req.initialFolder = QDir::homePath();
    }

    platform::FileOpenResult answer = platform::services().fileDialogs->getOpenFile(req);
    OpenFileResult result;
    if (!answer.accepted || answer.path.isEmpty())
        return result;
    const QString path = QDir::cleanPath(answer.path);
    // For "/home/a.txt" slash is 5, which gives "/home/" and "a.txt".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    result.Directory = path.left(slash + 1);
    result.FileNames = QStringList{path.mid(slash + 1)};
    result.FileCount = 1;
    result.Cancelled = false;
    result.FilterIndex = answer.filterIndex;
    Request.nFilterIndex = answer.filterIndex;
    Request.lpstrFile = path;
    return result;
}

void resetFileOpenDialog()
{
    Request = OpenFileRequest{};
}

} // namespace FileOpenDialog
