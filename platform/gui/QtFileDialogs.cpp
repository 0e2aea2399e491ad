/*
 * Runs a modal open-file dialog and translates between the request's filter list and the texts the
 * dialog works with. applyNameFilters builds the texts, loads them and selects the starting entry.
 * getOpenFile keeps the returned list until the dialog closes, since indexOf needs those same
 * texts to turn the user's selection back into a number.
 */
#include "platform/gui/QtFileDialogs.h"

#include "platform/gui/QtDialogs.h"
#include "platform/gui/WindowSystem.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <algorithm>

namespace platform {

namespace {

QStringList patternsOf(const FileFilter& f)
{
    return f.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// "Name (patterns)": a description that names its own patterns in brackets at its end.
bool namesItsPatterns(const QString& description)
{
    const QString d = description.trimmed();
    // The bracket must follow some text: "Text (*.txt)" passes, while "(*.txt)" alone has it at
    // index 0 and fails.
    return d.endsWith(QLatin1Char(')')) && d.lastIndexOf(QLatin1Char('(')) > 0;
}

} // namespace

QStringList qtNameFilters(const QList<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& f : filters) {
        const QString patterns = patternsOf(f).join(QLatin1Char(' '));
        QString text = f.description;
        // Compared with the patterns joined by spaces: for "*.a;*.b", a description ending in
        // "(*.a;*.b)" does not match and gets " (*.a *.b)" added.
        if (!text.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            text += QStringLiteral(" (") + patterns + QLatin1Char(')');
        out << text;
    }
    return out;
}

QtNameFilterList qtNameFilterList(const QList<FileFilter>& filters)
{
    QtNameFilterList out;
    // Hiding details applies to the whole dialog, so a single description without brackets makes
    // every entry show its patterns.
    out.hideDetails = !filters.isEmpty() &&
                      std::all_of(filters.begin(), filters.end(),
                                  [](const FileFilter& f) { return namesItsPatterns(f.description); });
    if (!out.hideDetails) {
        out.texts = qtNameFilters(filters);
        out.shown = out.texts;
        return out;
    }
    for (const FileFilter& f : filters) {
        QStringList patterns = patternsOf(f);
        for (QString& p : patterns) {
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        // "All Files (*.*)" with pattern "*.*" becomes "All Files (*.*) (*)" here, and "All Files
        // (*.*)" in shown.
        out.texts << f.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                         QLatin1Char(')');
        out.shown << f.description.simplified();
    }
    return out;
}

int QtNameFilterList::indexOf(const QString& selected) const
{
    qsizetype i = texts.indexOf(selected);
    // With details hidden the dialog may report the shortened text, so that form is tried next,
    // its whitespace simplified as in shown. No match leaves -1, which becomes 0 and is raised to
    // 1; of equal texts the first wins.
    if (i < 0)
        i = shown.indexOf(selected.simplified());
    return std::max(1, static_cast<int>(i) + 1);
}

QtNameFilterList applyNameFilters(QFileDialog& dialog, const QList<FileFilter>& filters, int filterIndex)
{
    const QtNameFilterList list = qtNameFilterList(filters);
    if (list.texts.isEmpty())
        return list;
    dialog.setOption(QFileDialog::HideNameFilterDetails, list.hideDetails);
    dialog.setNameFilters(list.texts);
    // Out of range falls back to the first entry: with three filters, 0 and 4 both select 1. The
    // early return above guarantees that entry exists.
    const int index = filterIndex >= 1 && filterIndex <= list.texts.size() ? filterIndex : 1;
    dialog.selectNameFilter(list.texts.at(index - 1));
    return list;
}

namespace {

class QtFileDialogs : public FileDialogs
{
public:
    FileOpenResult getOpenFile(const FileOpenRequest& request) override
    {
        // An owner that is not a widget gives null here, and the dialog then has no parent.
        QPointer<QWidget> owner = qobject_cast<QWidget*>(request.owner);
        QFileDialog dialog(owner, request.title);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::DontResolveSymlinks, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QtNameFilterList filters = applyNameFilters(dialog, request.filters, request.filterIndex);
        dialog.setDirectory(request.initialFolder.isEmpty() ? QDir::homePath() : request.initialFolder);
        if (!request.initialName.isEmpty())
            dialog.selectFile(request.initialName);

        // Where every box stands, by the same rule; the user may size it.
        placeAsBox(dialog, BoxSizing::ByTheUser, request.centerOnOwner);
        // Above the toolbar, as the boxes stand, over whichever window asks.
        standAboveKeptWindow(&dialog);
        FileOpenResult result;
        // Cancelling returns the result as constructed, with no path or filter set.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return result;
        result.accepted = true;
        result.path =
            QDir::cleanPath(QDir(dialog.directory()).absoluteFilePath(dialog.selectedFiles().constFirst()));
        result.filterIndex = filters.indexOf(dialog.selectedNameFilter());
        return result;
    }
};

} // namespace

std::unique_ptr<FileDialogs> makeQtFileDialogs()
{
    return std::make_unique<QtFileDialogs>();
}

} // namespace platform
