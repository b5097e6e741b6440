#include <gfxbase/CachedDrawer.h>
#include <gfxbase/CommonDpi.h>

#include <QPainter>
#include <QPicture>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

QRectF const itemRect(0, 0, 120, 60);

// Antialiased edges, text and a partial exposure: what a cache could get wrong. Clips to the exposed part as
// a text item does.
void drawSample(DrawContextText const& context)
{
    QPainter* p = context.painter;
    p->save();
    p->setClipRect(context.option.exposedRect, Qt::IntersectClip);
    p->setPen(QPen(QColor(255, 255, 255), 1.5));
    p->setBrush(QColor(40, 160, 255, 200));
    p->drawEllipse(itemRect.adjusted(3.3, 2.7, -5.1, -4.2));
    p->setPen(QColor(255, 220, 0));
    p->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    p->drawText(itemRect, Qt::AlignCenter, QStringLiteral("Cache"));
    p->restore();
}

struct Counted
{
    int draws = 0;
    CachedDrawer drawer {[this](DrawContextText const& context) {
        ++draws;
        drawSample(context);
    }};
};

QImage target(qreal ratio = 1)
{
    QImage image(QSize(260, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    applyCommonDPI(image);
    image.setDevicePixelRatio(ratio);
    return image;
}

void paintWith(CachedDrawer& drawer, QImage& image, QTransform const& world, qreal opacity = 1,
    QRectF exposed = itemRect, bool live = false)
{
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setOpacity(opacity);
    painter.setWorldTransform(world);
    QStyleOptionGraphicsItem option;
    option.exposedRect = exposed;
    DrawContextText context(&painter, itemRect, world, option, nullptr);
    context.live = live;
    drawer.paint(context);
}

QTransform at(double x, double y, double scale = 1, double degrees = 0)
{
    QTransform t;
    t.translate(x, y);
    t.rotate(degrees);
    t.scale(scale, scale);
    return t;
}

// Compares two pictures at probes on a grid: the same ink and colours within rounding.
void expectSameAtProbes(QImage const& drawn, QImage const& cached)
{
    int inked = 0;
    for (int y = 1; y < drawn.height(); y += 3)
        for (int x = 1; x < drawn.width(); x += 3) {
            QRgb const a = drawn.pixel(x, y);
            QRgb const b = cached.pixel(x, y);
            inked += qAlpha(a) > 128;
            ASSERT_EQ(qAlpha(a) == 0, qAlpha(b) == 0) << x << "," << y;
            ASSERT_NEAR(qAlpha(a), qAlpha(b), 3) << x << "," << y;
            ASSERT_NEAR(qRed(a), qRed(b), 3) << x << "," << y;
            ASSERT_NEAR(qGreen(a), qGreen(b), 3) << x << "," << y;
            ASSERT_NEAR(qBlue(a), qBlue(b), 3) << x << "," << y;
        }
    EXPECT_GT(inked, 50);
}

TEST(CachedDrawer, PicturesAreReusedOnlyWhereTheyGiveTheSameDrawing)
{
    struct Case
    {
        char const* name;
        CacheType type;
        std::vector<QTransform> paints;
        int draws;
    };
    QTransform const here = at(20.25, 30.5);
    QTransform const wholePixelsAway = at(27.25, 33.5);
    QTransform const halfPixelAway = at(20.75, 30.5);
    QTransform const larger = at(20.25, 30.5, 1.5);
    QTransform const turned = at(20.25, 30.5, 1, 10);
    for (Case const& c : {
             Case {"no cache", NoCache, {here, here}, 2},
             Case {"same transform", SameTransformCache, {here, here, here}, 1},
             Case {"same transform, moved", SameTransformCache, {here, wholePixelsAway}, 2},
             Case {"device cache, whole pixels", DeviceCache, {here, wholePixelsAway, here}, 1},
             Case {"device cache, half a pixel", DeviceCache, {here, halfPixelAway}, 2},
             Case {"device cache, scaled", DeviceCache, {here, larger}, 2},
             Case {"device cache, turned", DeviceCache, {here, turned, here}, 3},
             Case {"one picture for two views", DeviceCache, {here, larger, here, larger}, 4},
             Case {"several pictures for two views", DeviceMultiCache, {here, larger, wholePixelsAway, larger}, 2},
             Case {"several pictures of fixed places", SameTransformMultiCache, {here, wholePixelsAway, here}, 2},
         }) {
        SCOPED_TRACE(c.name);
        Counted counted;
        counted.drawer.setCacheType(c.type);
        for (QTransform const& world : c.paints) {
            QImage image = target();
            paintWith(counted.drawer, image, world);
        }
        EXPECT_EQ(counted.draws, c.draws);
    }
}

TEST(CachedDrawer, ACachedPictureGivesTheDrawnPixels)
{
    struct Case
    {
        char const* name;
        QTransform first;
        QTransform second;
        qreal opacity;
        QRectF exposed;
        qreal ratio = 1;
    };
    for (Case const& c : {
             Case {"in place", at(10.4, 20.7), at(10.4, 20.7), 1, itemRect},
             Case {"moved by whole pixels", at(10.4, 20.7), at(61.4, 95.7), 1, itemRect},
             Case {"half transparent", at(10.4, 20.7, 1.3), at(13.4, 22.7, 1.3), 0.5, itemRect},
             Case {"scaled and turned", at(40.1, 10.9, 1.6, 25), at(40.1, 10.9, 1.6, 25), 0.8, itemRect},
             Case {"partly exposed", at(10.4, 20.7), at(10.4, 20.7), 1, QRectF(20, 10, 50, 30)},
         }) {
        SCOPED_TRACE(c.name);
        Counted cached;
        cached.drawer.setCacheType(DeviceCache);
        QImage primed = target(c.ratio);
        paintWith(cached.drawer, primed, c.first, c.opacity);
        QImage fromCache = target(c.ratio);
        paintWith(cached.drawer, fromCache, c.second, c.opacity, c.exposed);
        EXPECT_EQ(cached.draws, 1);

        Counted direct;
        QImage drawn = target(c.ratio);
        paintWith(direct.drawer, drawn, c.second, c.opacity, c.exposed);
        expectSameAtProbes(drawn, fromCache);
    }
}

TEST(CachedDrawer, LiveDrawingsVectorAndOpaqueDevicesAndInvalidationDrawAfresh)
{
    Counted counted;
    counted.drawer.setCacheType(DeviceMultiCache);
    QSignalSpy needed(&counted.drawer, &CachedDrawer::paintNeeded);

    QImage image = target();
    paintWith(counted.drawer, image, at(5, 5), 1, itemRect, true);
    paintWith(counted.drawer, image, at(5, 5), 1, itemRect, true);
    EXPECT_EQ(counted.draws, 2);
    EXPECT_EQ(counted.drawer.cachedPictureCount(), 0);

    QPicture picture;
    for (int i = 0; i < 2; ++i) {
        QPainter painter(&picture);
        QStyleOptionGraphicsItem option;
        option.exposedRect = itemRect;
        counted.drawer.paint(DrawContextText(&painter, itemRect, QTransform(), option, nullptr));
    }
    EXPECT_EQ(counted.draws, 4);
    EXPECT_EQ(counted.drawer.cachedPictureCount(), 0);

    // An opaque device may take text antialiased per colour channel.
    QImage opaque(100, 100, QImage::Format_RGB32);
    paintWith(counted.drawer, opaque, at(5, 5));
    EXPECT_EQ(counted.draws, 5);
    EXPECT_EQ(counted.drawer.cachedPictureCount(), 0);

    paintWith(counted.drawer, image, at(5, 5));
    EXPECT_EQ(counted.drawer.cachedPictureCount(), 1);
    counted.drawer.invalidate();
    EXPECT_EQ(needed.count(), 1);
    EXPECT_EQ(counted.drawer.cachedPictureCount(), 0);
    paintWith(counted.drawer, image, at(5, 5));
    EXPECT_EQ(counted.draws, 7);
}

TEST(CommonDpi, PicturesReadBackNinetySixDotsPerInch)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    applyCommonDPI(image);
    EXPECT_EQ(image.logicalDpiX(), 96);
    EXPECT_EQ(image.logicalDpiY(), 96);
}

} // namespace
