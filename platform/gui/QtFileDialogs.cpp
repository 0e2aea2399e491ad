#include "platform/gui/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <functional>

namespace platform {

QStringList qtNameFilters(const QList<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& f : filters) {
        QString patterns = f.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        QString text = f.description;
        if (!text.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            text += QStringLiteral(" (") + patterns + QLatin1Char(')');
        out << text;
    }
    return out;
}

namespace {

// Moves the dialog to the centre of a rectangle once, when it first shows and has its final size.
class CentreOnShow : public QObject
{
public:
    CentreOnShow(QWidget* dialog, std::function<QRect()> over) : m_dialog(dialog), m_over(std::move(over))
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            m_dialog->removeEventFilter(this);
            QRect over = m_over();
            if (over.isValid())
                m_dialog->move(centredTopLeft(over, m_dialog->frameGeometry().size()));
        }
        return false;
    }

private:
    QWidget* m_dialog;
    std::function<QRect()> m_over;
};

class QtFileDialogs : public FileDialogs
{
public:
    FileOpenResult getOpenFile(const FileOpenRequest& request) override
    {
        QPointer<QWidget> owner = qobject_cast<QWidget*>(request.owner);
        QFileDialog dialog(owner, request.title);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::DontResolveSymlinks, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = qtNameFilters(request.filters);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            const int index =
                request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
            dialog.selectNameFilter(filters.at(index - 1));
        }
        dialog.setDirectory(request.initialFolder.isEmpty() ? QDir::homePath() : request.initialFolder);
        if (!request.initialName.isEmpty())
            dialog.selectFile(request.initialName);

        CentreOnShow centre(&dialog, [&]() -> QRect {
            if (request.centerOnOwner && owner)
                return owner->frameGeometry();
            if (QScreen* screen = QGuiApplication::primaryScreen())
                return QRect(QPoint(0, 0), screen->size());
            return {};
        });

        FileOpenResult result;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return result;
        result.accepted = true;
        result.path =
            QDir::cleanPath(QDir(dialog.directory()).absoluteFilePath(dialog.selectedFiles().constFirst()));
        result.filterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
        return result;
    }
};

} // namespace

std::unique_ptr<FileDialogs> makeQtFileDialogs()
{
    return std::make_unique<QtFileDialogs>();
}

} // namespace platform
