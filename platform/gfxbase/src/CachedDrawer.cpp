#include <gfxbase/CachedDrawer.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <list>
#include <mutex>

namespace {

// Pictures larger than this are not worth their memory: such items are drawn afresh.
constexpr qint64 maxPicturePixels = 4096LL * 4096LL;
constexpr int maxPictureSide = 8192;
// Whole-pixel moves leave the fractional part of the translation; sums of doubles differ in the last bits.
constexpr double translationTolerance = 1e-9;

CacheType validCacheType(int value)
{
    return value >= NoCache && value <= DeviceMultiCache ? static_cast<CacheType>(value) : NoCache;
}

int capacityOf(CacheType type)
{
    switch (type) {
    case SameTransformCache:
    case DeviceCache:
        return 1;
    case SameTransformMultiCache:
    case DeviceMultiCache:
        return 4;
    case NoCache:
        break;
    }
    return 0;
}

bool followsMoves(CacheType type)
{
    return type == DeviceCache || type == DeviceMultiCache;
}

} // namespace

void registerCacheTypeMetaType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<CacheType>("CacheType");
        QMetaType::registerConverter<CacheType, int>([](CacheType type) { return static_cast<int>(type); });
        QMetaType::registerConverter<int, CacheType>(&validCacheType);
    });
}

DrawContextText::DrawContextText(QPainter* painter, QRectF const& rect, QTransform const& sceneTransform,
    QStyleOptionGraphicsItem const& option, QWidget* widget)
    : painter(painter)
    , rect(rect)
    , sceneTransform(sceneTransform)
    , option(option)
    , widget(widget)
{ }

class CachedDrawer::Impl
{
public:
    struct Picture
    {
        // What the picture was drawn for.
        QTransform device;
        QRectF rect;
        QStyle::State state;
        QPainter::RenderHints hints;
        // Opacity applies to each primitive drawn, not to the drawing as a whole (overlaps differ), so a
        // picture is drawn at the painter's opacity and laid down opaque.
        qreal opacity = 1;
        int dpiX = 0;
        int dpiY = 0;
        // Where its top-left pixel lies on the device, and the picture itself (premultiplied).
        QPoint origin;
        QImage image;
    };

    // The device rectangle a drawing of `rect` under `device` may touch, in whole pixels, with a pixel of
    // margin for antialiasing.
    static QRect deviceBounds(QTransform const& device, QRectF const& rect)
    {
        QRectF const mapped = device.mapRect(rect);
        int const left = static_cast<int>(std::floor(mapped.left())) - 1;
        int const top = static_cast<int>(std::floor(mapped.top())) - 1;
        int const right = static_cast<int>(std::ceil(mapped.right())) + 1;
        int const bottom = static_cast<int>(std::ceil(mapped.bottom())) + 1;
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }

    // Raster devices whose pixels keep alpha, drawn over. Text drawn straight onto an opaque device may be
    // antialiased per colour channel, which a transparent picture cannot hold.
    static bool cacheablePainter(QPainter* painter)
    {
        QPaintEngine* engine = painter->paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster
            || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        QPaintDevice* const device = engine->paintDevice();
        if (!device)
            return false;
        switch (device->devType()) {
        case QInternal::Image:
            return static_cast<QImage const*>(device)->hasAlphaChannel();
        case QInternal::Pixmap:
            return static_cast<QPixmap const*>(device)->hasAlphaChannel();
        default:
            return false;
        }
    }

    // The picture drawn under `device` at the same scale, rotation and state, moved to the device's
    // translation when that is allowed; null when none fits.
    Picture* find(QTransform const& device, DrawContextText const& context, int dpiX, int dpiY)
    {
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            Picture& picture = *it;
            if (picture.rect != context.rect || picture.state != context.option.state
                || picture.hints != context.painter->renderHints() || picture.opacity != context.painter->opacity()
                || picture.dpiX != dpiX || picture.dpiY != dpiY)
                continue;
            QTransform const& old = picture.device;
            if (old.m11() != device.m11() || old.m12() != device.m12() || old.m21() != device.m21()
                || old.m22() != device.m22())
                continue;
            double const shiftX = device.dx() - old.dx();
            double const shiftY = device.dy() - old.dy();
            double const wholeX = std::round(shiftX);
            double const wholeY = std::round(shiftY);
            if (std::abs(shiftX - wholeX) > translationTolerance || std::abs(shiftY - wholeY) > translationTolerance)
                continue;
            if ((wholeX != 0 || wholeY != 0) && !followsMoves(type))
                continue;
            if (std::abs(wholeX) > 1e9 || std::abs(wholeY) > 1e9)
                continue;
            picture.origin += QPoint(static_cast<int>(wholeX), static_cast<int>(wholeY));
            picture.device = device;
            pictures.splice(pictures.begin(), pictures, it);
            return &pictures.front();
        }
        return nullptr;
    }

    Picture* make(QTransform const& device, DrawContextText const& context, int dpiX, int dpiY)
    {
        QRect const bounds = deviceBounds(device, context.rect);
        if (bounds.isEmpty() || bounds.width() > maxPictureSide || bounds.height() > maxPictureSide
            || qint64(bounds.width()) * bounds.height() > maxPicturePixels)
            return nullptr;
        Picture picture;
        picture.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        if (picture.image.isNull())
            return nullptr;
        picture.image.fill(Qt::transparent);
        // The same resolution as the device, for anything that measures on the painter's device.
        picture.image.setDotsPerMeterX(qRound(dpiX / 0.0254));
        picture.image.setDotsPerMeterY(qRound(dpiY / 0.0254));
        picture.device = device;
        picture.rect = context.rect;
        picture.state = context.option.state;
        picture.hints = context.painter->renderHints();
        picture.opacity = context.painter->opacity();
        picture.dpiX = dpiX;
        picture.dpiY = dpiY;
        picture.origin = bounds.topLeft();
        {
            QPainter painter(&picture.image);
            painter.setRenderHints(picture.hints);
            painter.setOpacity(picture.opacity);
            painter.setTransform(device * QTransform::fromTranslate(-bounds.left(), -bounds.top()));
            DrawContextText whole = context;
            whole.painter = &painter;
            whole.option.exposedRect = context.rect;
            draw(whole);
        }
        pictures.push_front(std::move(picture));
        while (static_cast<int>(pictures.size()) > capacityOf(type))
            pictures.pop_back();
        return &pictures.front();
    }

    void lay(Picture const& picture, DrawContextText const& context)
    {
        QPainter* painter = context.painter;
        painter->save();
        // Drawing afresh would clip to the exposed part of the item.
        QRectF const exposed = context.option.exposedRect;
        if (!exposed.isNull() && !exposed.contains(context.rect))
            painter->setClipRect(exposed, Qt::IntersectClip);
        qreal const ratio = painter->device()->devicePixelRatioF();
        QImage image = picture.image;
        image.setDevicePixelRatio(ratio);
        painter->setWorldTransform(QTransform());
        painter->setOpacity(1);
        painter->drawImage(QPointF(picture.origin.x() / ratio, picture.origin.y() / ratio), image);
        painter->restore();
    }

    DrawFunction draw;
    CacheType type = NoCache;
    std::list<Picture> pictures;
};

CachedDrawer::CachedDrawer(DrawFunction draw, QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>())
{
    m_impl->draw = std::move(draw);
}

CachedDrawer::~CachedDrawer() = default;

CacheType CachedDrawer::cacheType() const
{
    return m_impl->type;
}

void CachedDrawer::setCacheType(CacheType type)
{
    type = validCacheType(type);
    if (type == m_impl->type)
        return;
    m_impl->type = type;
    m_impl->pictures.clear();
}

void CachedDrawer::paint(DrawContextText const& context)
{
    QPainter* painter = context.painter;
    if (!painter || !m_impl->draw)
        return;
    QTransform const device = painter->deviceTransform();
    if (m_impl->type == NoCache || context.live || device.type() == QTransform::TxProject
        || !Impl::cacheablePainter(painter) || !painter->device()) {
        m_impl->draw(context);
        return;
    }
    int const dpiX = painter->device()->logicalDpiX();
    int const dpiY = painter->device()->logicalDpiY();
    Impl::Picture const* picture = m_impl->find(device, context, dpiX, dpiY);
    if (!picture)
        picture = m_impl->make(device, context, dpiX, dpiY);
    if (!picture) {
        m_impl->draw(context);
        return;
    }
    m_impl->lay(*picture, context);
}

void CachedDrawer::invalidate()
{
    m_impl->pictures.clear();
    emit paintNeeded();
}

int CachedDrawer::cachedPictureCount() const
{
    return static_cast<int>(m_impl->pictures.size());
}
