#pragma once

#include "platform/FileDialogs.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The file-open dialog for one file, shown through the FileDialogs service. One request lives
// for the whole run, so each dialog starts in the folder of the file picked last, with its name
// in the name box, and with the type chosen last.
namespace FileOpenDialog {

// The shared request. Callers set lpstrFilter and lpstrTitle before ShowOpen; the rest is kept
// by ShowOpen from call to call.
struct OpenFileRequest
{
    // Pairs of description and pattern, every item followed by a NUL, for example
    // "All Files (*.*)\0*.*\0" (see filterText).
    QString lpstrFilter;
    QString lpstrTitle;
    // 1-based type in use after the last pick; never reset.
    qint32 nFilterIndex = 0;
    // The full path picked last in this run; "" before the first pick, unchanged by a cancel.
    QString lpstrFile;
};

struct OpenFileResult
{
    // 1 after a pick, 0 after a cancel.
    qint16 FileCount = 0;
    // The picked file's name without its folder; empty after a cancel. Callers use FileNames[0].
    QStringList FileNames;
    // The picked file's folder with its trailing "/"; "" after a cancel.
    QString Directory;
    bool Cancelled = true;
    // The type in use (1-based); 0 after a cancel.
    qint32 FilterIndex = 0;
};

extern OpenFileRequest Request;

// Shows the dialog modal to Owner, centred over it (CenterOnOwner) or over the screen.
// A name that does not exist and a link's own path come back as picked.
OpenFileResult ShowOpen(QWidget* Owner, bool CenterOnOwner);

// The NUL-separated filter text for description and pattern pairs.
QString filterText(const QList<platform::FileFilter>& filters);
// The pairs of a NUL-separated filter text; an unpaired last item is dropped.
QList<platform::FileFilter> parseFilter(const QString& lpstrFilter);

// For tests: the request as at start-up.
void resetFileOpenDialog();

} // namespace FileOpenDialog
