#pragma once

#include "platform/FileDialogs.h"

#include <memory>

class QFileDialog;

namespace platform {

// A non-native QFileDialog: any name may be typed (it need not exist), links are returned as
// themselves, and the dialog stands in the middle of its owner's frame (or the screen) by the
// boxes' rule (placeAsBox), its frame counted once the window manager has framed it.
std::unique_ptr<FileDialogs> makeQtFileDialogs();

// The type list in QFileDialog's form: "Description (patterns)", the patterns added when the
// description does not already end with them.
QStringList qtNameFilters(const QList<FileFilter>& filters);

// The type list as the dialog gets it. Where every description names its own patterns in
// brackets ("All Files (*.*)"), the dialog shows the descriptions as written and matches the
// patterns behind them, with "*.*" matching every file as in the dialogs these lists are
// written for (names without a dot too): the texts carry the patterns once more and the
// dialog hides them.
struct QtNameFilterList
{
    QStringList texts;
    QStringList shown; // what the dialog's type list reads
    bool hideDetails = false;

    // The 1-based place of the dialog's selected filter (either form of its text); 1 if none.
    int indexOf(const QString& selected) const;
};
QtNameFilterList qtNameFilterList(const QList<FileFilter>& filters);
// Gives `dialog` that list and selects entry `filterIndex` (1 = the first).
QtNameFilterList applyNameFilters(QFileDialog& dialog, const QList<FileFilter>& filters, int filterIndex);

} // namespace platform
