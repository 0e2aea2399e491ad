#include "platform/DisplayPlatform.h"
#include "platform/ThreadHeap.h"
#include "platform/gui/RealServices.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QPixmapCache>

namespace {

// Qt's style keeps the pictures of the controls it draws (combo boxes, scroll bars) in its pixmap
// cache under each window's palette, so every window made anew (the editors, the message windows)
// adds pictures of its own that stay after the window has gone, until the cache is full: six
// minutes of bench/day_of_use.sh left 2 MB more of them under the cache's 10 MB, and a full
// 1 MB after five minutes under a limit of 1 MB (heaptrack). A picture of a combo box is about
// 13 KB, and one window draws from a few of them: this holds those of the windows open at once.
constexpr int kStylePictureCacheKb = 256;

} // namespace

int main(int argc, char** argv)
{
    platform::keepLargeBlocksMapped();
    const QString qpa = platform::preferredQpaPlatform(platform::currentDisplayEnvironment());
    if (!qpa.isEmpty())
        qputenv("QT_QPA_PLATFORM", qpa.toLatin1());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QPixmapCache::setCacheLimit(kStylePictureCacheKb);
    platform::ScopedServices services(platform::makeRealServices());
    return Module1::Main();
}
