#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace platform {

// One entry of a file dialog's type list: "MP3 File (*.mp3)" with the pattern "*.mp3"
// (several patterns are separated by ";").
struct FileFilter
{
    QString description;
    QString pattern;
};

struct FileOpenRequest
{
    // The window that asks; the dialog is modal to it. A QWidget, or nullptr.
    QObject* owner = nullptr;
    // Centred over the owner's frame, else over the screen.
    bool centerOnOwner = true;
    QString title;
    QList<FileFilter> filters;
    // 1-based entry of `filters` shown first; out of range means the first.
    int filterIndex = 1;
    // The folder the dialog opens in, and the name already in its name box ("" for none).
    QString initialFolder;
    QString initialName;
};

struct FileOpenResult
{
    bool accepted = false;
    // The absolute path picked or typed. It need not exist, and a symbolic link is not followed.
    QString path;
    // 1-based entry of the type list in use when the dialog closed.
    int filterIndex = 0;
};

// The file-open dialog for one file. The desktop's own dialog is not used, so the dialog looks
// and behaves the same everywhere and can be placed over its owner.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // Blocks until the user picks a file or cancels; a dialog that cannot be shown counts as cancelled.
    virtual FileOpenResult getOpenFile(const FileOpenRequest& request) = 0;
};

// Top-left corner that centres a frame of `size` on `over` (halves to even), not clamped to
// the screen.
QPoint centredTopLeft(const QRect& over, const QSize& size);

} // namespace platform
