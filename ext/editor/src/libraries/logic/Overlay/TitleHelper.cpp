#include "Overlay/TitleHelper.h"

#include "Overlay/Item.h"
#include "Overlay/VideoOverlayController.h"

#include "PropertyAnimationControlled.h"
#include "RelativeTimeMediator.h"
#include "SequentialAnimationControlled.h"
#include "TextAlgorithms.h"
#include "TimelineAnimationWrapper.h"
#include "TimerItem/TimerItem.h"
#include "TitleItem/TitleItem.h"
#include "VideoItem/VideoItem.h"

#include <corebase/ScopedFunctionCall.h>
#include <gfxbase/CacheType.h>
#include <gfxbase/GraphicsEffectClip.h>
#include <gfxbase/RescaleTransform.h>
#include <gfxsvg/SvgItem.h>
#include <libVQtUtil/PropertyTimeSwitcher.h>

#include <QGraphicsScene>
#include <QPen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeLine>

#include <algorithm>
#include <cmath>
#include <limits>

std::map<QString, ScriptDescription> TitleHelper::scriptMap;
std::map<QString, RoleFactory> TitleHelper::standardRoleMap;

namespace {

QSizeF const referenceSize(1280.0, 720.0);

QRectF sceneRectOf(QGraphicsObject const* item)
{
    return item && item->scene() ? item->scene()->sceneRect() : QRectF();
}

QTimeLine* timelineOf(SceneTiming const& timing)
{
    // The mediators only connect to the time line's signal; they never change it.
    return const_cast<QTimeLine*>(timing.timeline);
}

} // namespace

int TitleHelper::timeBySpeed(double ms, double speed)
{
    double const quotient = ms / speed;
    if (std::isnan(quotient))
        return 0;
    if (quotient >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (quotient <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(quotient);
}

QTransform TitleHelper::referenceRescale(QSizeF const& sceneSize)
{
    if (qFuzzyCompare(sceneSize.width(), referenceSize.width())
        && qFuzzyCompare(sceneSize.height(), referenceSize.height()))
        return QTransform();
    return Vorlix::Gfx::RescaleTransform(referenceSize, sceneSize);
}

TitleItem* TitleHelper::createEditItem(Overlay::Item const& item, QSizeF const& sceneSize)
{
    TitleItem* titleItem = nullptr;
    if (item.type == Overlay::Item::Timer) {
        auto* timer = new TimerItem(sceneSize, nullptr, nullptr);
        TimerItem::Settings settings;
        settings.parse(QString::fromStdString(item.text));
        timer->setSettings(settings);
        titleItem = timer;
    } else {
        titleItem = new TitleItem(sceneSize, nullptr, nullptr);
    }
    fillEditItem(titleItem, item, sceneSize);
    return titleItem;
}

void TitleHelper::fillEditItem(TitleItem* titleItem, Overlay::Item const& item, QSizeF const& sceneSize)
{
    if (!titleItem || !titleItem->document())
        return;
    QTextDocument* document = titleItem->document();
    document->setUndoRedoEnabled(false);
    Vorlix::Core::ScopedFunctionCall const undoBack([document] { document->setUndoRedoEnabled(true); });

    document->setHtml(QString::fromStdString(item.text));
    document->setDefaultFont(ExtractDefaultFormat(*document).font());
    titleItem->setTextWidth(item.textWidth);
    SyncFormats(document);
    titleItem->setArcRadius(item.arcRadius);

    QPen const outline = item.outline.toQPen();
    EditAll(document, [&outline](QTextCursor& cursor) {
        QTextCharFormat format;
        format.setProperty(QTextFormat::TextOutline, outline);
        cursor.mergeCharFormat(format);
        cursor.mergeBlockCharFormat(format);
    });

    titleItem->setTransformOriginPoint(titleItem->boundingRect().center());
    titleItem->setTransform(item.transform.toQTransform() * referenceRescale(sceneSize));
}

SvgItem* TitleHelper::createEditItemSvg(Overlay::Item const& item, QSizeF const& sceneSize, int duration)
{
    auto* svg = new SvgItem(QString::fromStdString(item.text), nullptr);
    svg->setTransformOriginPoint(svg->boundingRect().center());
    svg->setFlags(QGraphicsItem::ItemClipsToShape);
    svg->setCacheMode(QGraphicsItem::NoCache);
    svg->setZValue(0);
    svg->setDuration(duration);
    svg->setTransform(item.transform.toQTransform() * referenceRescale(sceneSize));
    return svg;
}

VideoItem* TitleHelper::createEditItemVideo(Overlay::Item const& item, QSizeF const& sceneSize, int)
{
    auto* video = new VideoItem(QSizeF(qRound(sceneSize.width()), qRound(sceneSize.height())), nullptr);
    video->setCacheMode(QGraphicsItem::NoCache);
    video->setZValue(0);
    VideoOverlayController::registerItem(video, item.text);
    video->setTransform(item.transform.toQTransform() * referenceRescale(sceneSize));
    return video;
}

QGraphicsObject* TitleHelper::createGraphicsItem(
    Overlay::Item const& item, QSizeF const& sceneSize, SceneTiming const& timing)
{
    QGraphicsObject* graphicsItem = nullptr;
    switch (int(item.type)) {
    case Overlay::Item::Text:
    case Overlay::Item::Timer:
        graphicsItem = createEditItem(item, sceneSize);
        break;
    case Overlay::Item::Svg: {
        SvgItem* svg = createEditItemSvg(item, sceneSize, timing.end - timing.start);
        svg->setAnimationSpeed(timing.speed);
        auto* mediator = new RelativeTimeMediator(timelineOf(timing), svg);
        mediator->setRelativeRange(timing.start, timing.end);
        QObject::connect(mediator, &RelativeTimeMediator::timeChanged, svg, &SvgItem::setCurrentTime);
        graphicsItem = svg;
        break;
    }
    case Overlay::Item::Video: {
        VideoItem* video = createEditItemVideo(item, sceneSize, 0);
        auto* mediator = new RelativeTimeMediator(timelineOf(timing), video);
        mediator->setRelativeRange(timing.start, timing.end);
        VideoOverlayController::setItemDuration(video, mediator, timing.end - timing.start);
        graphicsItem = video;
        break;
    }
    default:
        return nullptr;
    }
    if (!graphicsItem)
        return nullptr;
    registerCacheTypeMetaType();
    graphicsItem->setProperty("cacheType", QVariant::fromValue(DeviceCache));
    return graphicsItem;
}

QGraphicsObject* TitleHelper::addTimedItem(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene)
{
    if (!scene || timing.start >= timing.end)
        return nullptr;
    QGraphicsObject* graphicsItem = createGraphicsItem(item, scene->sceneRect().size(), timing);
    if (!graphicsItem)
        return nullptr;
    scene->addItem(graphicsItem);
    // The switcher is connected before the role's mediator, so an item is shown or hidden for a time
    // before its animation is seeked to it.
    addVisibilitySwitcher(graphicsItem, timing);
    createStandardRole(graphicsItem, item, timing);
    return graphicsItem;
}

TimelineAnimationWrapper* TitleHelper::createStandardRole(
    QGraphicsObject* graphicsItem, Overlay::Item const& item, SceneTiming const& timing)
{
    if (!graphicsItem)
        return nullptr;
    auto const found = standardRoleMap.find(QString::fromStdString(item.scriptRole));
    if (found == standardRoleMap.end() || !found->second)
        return nullptr;
    QAbstractAnimation* animation = found->second(graphicsItem, timing);
    if (!animation)
        return nullptr;
    return addTimingWrapper(graphicsItem, animation, timing);
}

void TitleHelper::addVisibilitySwitcher(QGraphicsObject* graphicsItem, SceneTiming const& timing)
{
    if (!graphicsItem)
        return;
    auto* switcher = new Vorlix::Util::PropertyTimeSwitcher("visible", false, graphicsItem);
    switcher->setRange(timing.start, timing.end, true);
    if (timing.timeline)
        QObject::connect(
            timing.timeline, &QTimeLine::frameChanged, switcher, &Vorlix::Util::PropertyTimeSwitcher::setCurrentTime);
}

TimelineAnimationWrapper* TitleHelper::addTimingWrapper(
    QObject* owner, QAbstractAnimation* animation, SceneTiming const& timing)
{
    auto* mediator = new RelativeTimeMediator(timelineOf(timing), owner);
    mediator->setRelativeRange(timing.start, timing.end);
    auto* wrapper = new TimelineAnimationWrapper(animation, owner);
    QObject::connect(mediator, &RelativeTimeMediator::timeChanged, wrapper, &TimelineAnimationWrapper::setCurrentTime);
    return wrapper;
}

PropertyAnimationControlled* TitleHelper::addPropertyAnimation(QObject* target, QByteArray const& propertyName,
    int duration, QVariant const& from, QVariant const& to, QEasingCurve::Type easing)
{
    auto* animation = new PropertyAnimationControlled(target, propertyName, target);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // A negative length (a life shorter than the steps a script wants) animates nothing.
    animation->setDuration(std::max(0, duration));
    animation->setEasingCurve(easing);
    return animation;
}

SequentialAnimationControlled* TitleHelper::addFadeOutToAnimation(
    PropertyAnimationControlled* animation, QGraphicsObject* graphicsItem, int total, int fadeLength)
{
    int const length = animation ? animation->duration() : 0;
    int const pause = std::max(1000, total - length - fadeLength);
    int const fade = total - length - pause;
    auto* group = new SequentialAnimationControlled(graphicsItem);
    if (animation)
        group->addAnimation(animation);
    group->addPause(pause);
    if (fade >= 1)
        group->addAnimation(addPropertyAnimation(graphicsItem, "opacity", fade, 1.0, 0.0));
    return group;
}

PropertyAnimationControlled* TitleHelper::makeRollAnimation(QGraphicsObject* graphicsItem, int duration, bool vertical,
    bool reverse, double startOffset, double endOffset, QEasingCurve::Type easing)
{
    QRectF const scene = sceneRectOf(graphicsItem);
    QRectF const bounds = graphicsItem->sceneBoundingRect();
    QPointF const position = graphicsItem->scenePos();
    double const before
        = vertical ? scene.top() - (bounds.bottom() - position.y()) : scene.left() - (bounds.right() - position.x());
    double const after
        = vertical ? scene.bottom() + (position.y() - bounds.top()) : scene.right() + (position.x() - bounds.left());
    setDefaultTransform(graphicsItem);
    double const from = (reverse ? before : after) + startOffset;
    double const to = (reverse ? after : before) + endOffset;
    return addPropertyAnimation(graphicsItem, vertical ? "y" : "x", duration, from, to, easing);
}

void TitleHelper::setDefaultTransform(QGraphicsObject* graphicsItem)
{
    if (!graphicsItem)
        return;
    QPointF const position = graphicsItem->scenePos();
    QTransform const transform
        = graphicsItem->sceneTransform() * QTransform::fromTranslate(-position.x(), -position.y());
    graphicsItem->setTransform(transform);
    graphicsItem->setPos(position);
}

SequentialAnimationControlled* TitleHelper::makeZoomAnimation(
    QGraphicsObject* graphicsItem, SceneTiming const& timing, bool zoomOut)
{
    QRectF const bounds = graphicsItem->sceneBoundingRect();
    int const length = timing.end - timing.start;
    int const zoomDuration = std::min(length, timeBySpeed(4000.0, timing.speed));
    double factor = sceneRectOf(graphicsItem).height() / (bounds.height() + bounds.height() / -2.5);
    // An item without height has nothing to fill the scene with.
    if (!(bounds.height() > 0.0) || !std::isfinite(factor))
        factor = 1.0;

    double const from = zoomOut ? factor : 1.0;
    double const to = zoomOut ? 1.0 : factor;
    graphicsItem->setProperty("scale", to);
    auto* group = new SequentialAnimationControlled(graphicsItem);
    group->addAnimation(addPropertyAnimation(graphicsItem, "scale", zoomDuration, from, to));
    group->addPause(std::max(0, length - zoomDuration));
    return group;
}

namespace {

QRectF slideLine(QRectF const& b, TitleHelper::Direction direction, bool appearing)
{
    switch (direction) {
    case TitleHelper::Up:
        return appearing ? QRectF(b.left(), b.bottom(), b.width(), 0) : QRectF(b.left(), b.top(), b.width(), 0);
    case TitleHelper::Down:
        return appearing ? QRectF(b.left(), b.top(), b.width(), 0) : QRectF(b.left(), b.bottom(), b.width(), 0);
    case TitleHelper::Left:
        return appearing ? QRectF(b.right(), b.top(), 0, b.height()) : QRectF(b.left(), b.top(), 0, b.height());
    case TitleHelper::Right:
        return appearing ? QRectF(b.left(), b.top(), 0, b.height()) : QRectF(b.right(), b.top(), 0, b.height());
    }
    return b;
}

bool isVertical(TitleHelper::Direction direction)
{
    return direction == TitleHelper::Up || direction == TitleHelper::Down;
}

// The sign of the shift's offset on the side the item comes from (appearing) or goes to (disappearing,
// which is the opposite sign).
double appearingSign(TitleHelper::Direction direction)
{
    return direction == TitleHelper::Up || direction == TitleHelper::Left ? 1.0 : -1.0;
}

PropertyAnimationControlled* shift(QGraphicsObject* item, SceneTiming const& timing, TitleHelper::Direction direction,
    QEasingCurve::Type easing, bool appearing)
{
    QRectF const scene = sceneRectOf(item);
    QRectF const bounds = item->sceneBoundingRect();
    QPointF const position = item->scenePos();
    bool const vertical = isVertical(direction);
    double const resting = vertical ? position.y() + scene.top() : position.x() + scene.left();
    double const offset = (vertical ? bounds.height() : bounds.width()) * appearingSign(direction);
    double const from = appearing ? resting + offset : resting;
    double const to = appearing ? resting : resting - offset;
    return TitleHelper::addPropertyAnimation(item, vertical ? "y" : "x", timing.end - timing.start, from, to, easing);
}

} // namespace

PropertyAnimationControlled* TitleHelper::addSlideEffectAppearing(QGraphicsObject* graphicsItem,
    GraphicsEffectClip* clip, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing)
{
    QRectF const bounds = graphicsItem->boundingRect();
    return addPropertyAnimation(
        clip, "clipRect", timing.end - timing.start, slideLine(bounds, direction, true), bounds, easing);
}

PropertyAnimationControlled* TitleHelper::addSlideEffectDisappearing(QGraphicsObject* graphicsItem,
    GraphicsEffectClip* clip, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing)
{
    QRectF const bounds = graphicsItem->boundingRect();
    return addPropertyAnimation(
        clip, "clipRect", timing.end - timing.start, bounds, slideLine(bounds, direction, false), easing);
}

PropertyAnimationControlled* TitleHelper::addShiftAppearing(
    QGraphicsObject* graphicsItem, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing)
{
    return shift(graphicsItem, timing, direction, easing, true);
}

PropertyAnimationControlled* TitleHelper::addShiftDisappearing(
    QGraphicsObject* graphicsItem, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing)
{
    return shift(graphicsItem, timing, direction, easing, false);
}
