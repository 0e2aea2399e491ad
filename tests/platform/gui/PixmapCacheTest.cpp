#include "platform/gui/WindowSystem.h"

#include <QPixmap>
#include <QPixmapCache>

#include <gtest/gtest.h>

// With the cache off, the style's pictures are drawn and let go: a picture put in the cache is
// not found there (a limit of 0 is no room, not no limit).
TEST(PixmapCache, TurnedOffKeepsNothing)
{
    const int limit = QPixmapCache::cacheLimit();
    platform::turnOffPixmapCache();
    QPixmap picture(16, 16);
    picture.fill(Qt::gray);
    QPixmapCache::insert(QStringLiteral("a style picture"), picture);
    QPixmap found;
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("a style picture"), &found));
    QPixmapCache::setCacheLimit(limit); // the tests after this one draw as before
}
