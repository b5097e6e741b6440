#include "Overlay/TitleOverlayProvider.h"

#include "Animation/Item.h"
#include "Overlay/EnvelopeAnimations.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/TitleCatalogue.h"

#include "Items/FrameItem.h"
#include "RelativeTimeMediator.h"
#include "TextAlgorithms.h"
#include "TimelineAnimationWrapper.h"
#include "TitleItem/TitleItem.h"
#include "VideoItem/VideoItem.h"

#include <gfxsvg/SvgItem.h>

#include <QGraphicsScene>
#include <QPen>
#include <QSet>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimeLine>

#include <algorithm>

namespace {

QString const emptyScript = QStringLiteral("Empty");

template <class Map> QStringList keysOf(Map const& map)
{
    QStringList names;
    for (auto const& entry : map)
        names << entry.first;
    return names;
}

// The item's placement for the reference scene. Without a scene there is no size to take the scaling
// back out against, so the record keeps what it had.
void storeTransform(QGraphicsItem const* item, Overlay::Item& out)
{
    QGraphicsScene const* scene = item->scene();
    if (!scene)
        return;
    QTransform const rescale = TitleHelper::referenceRescale(scene->sceneRect().size());
    QTransform const stored = item->sceneTransform() * rescale.inverted();
    Types::Transform const values = Types::Transform::fromQTransform(stored);
    out.transform.m11 = values.m11;
    out.transform.m12 = values.m12;
    out.transform.m13 = values.m13;
    out.transform.m21 = values.m21;
    out.transform.m22 = values.m22;
    out.transform.m23 = values.m23;
    out.transform.m31 = values.m31;
    out.transform.m32 = values.m32;
    out.transform.m33 = values.m33;
}

} // namespace

TitleOverlayProvider* TitleOverlayProvider::instance()
{
    static TitleOverlayProvider provider;
    return &provider;
}

TitleOverlayProvider::TitleOverlayProvider()
    : m_scripts(&TitleHelper::scriptMap)
    , m_standardRoles(&TitleHelper::standardRoleMap)
{
    TitleCatalogue::registerAll();
}

TitleOverlayProvider::~TitleOverlayProvider() = default;

QStringList TitleOverlayProvider::scripts() const
{
    return keysOf(*m_scripts);
}

QStringList TitleOverlayProvider::standardRoles() const
{
    return keysOf(*m_standardRoles);
}

QStringList TitleOverlayProvider::availableScriptRoles(QString const& script) const
{
    auto const found = m_scripts->find(script);
    return found == m_scripts->end() ? QStringList() : found->second.roles;
}

QString TitleOverlayProvider::scriptLocalized(QString const& name) const
{
    return name;
}

QString TitleOverlayProvider::standardRoleLocalized(QString const& name) const
{
    return name;
}

QString TitleOverlayProvider::scriptRoleLocalized(QString const& name) const
{
    return name;
}

TitleItem* TitleOverlayProvider::createEditItem(Overlay::Item const& item, QSizeF const& sceneSize) const
{
    return TitleHelper::createEditItem(item, sceneSize);
}

SvgItem* TitleOverlayProvider::createEditItemSvg(Overlay::Item const& item, QSizeF const& sceneSize, int duration) const
{
    return TitleHelper::createEditItemSvg(item, sceneSize, duration);
}

VideoItem* TitleOverlayProvider::createEditItemVideo(
    Overlay::Item const& item, QSizeF const& sceneSize, int value) const
{
    return TitleHelper::createEditItemVideo(item, sceneSize, value);
}

void TitleOverlayProvider::storeItem(TitleItem const* titleItem, Overlay::Item& out) const
{
    if (!titleItem || !titleItem->document())
        return;
    QTextDocument const& document = *titleItem->document();
    out.text = titleItem->toHtmlEx().toStdString();
    QPen const outline = ExtractDefaultFormat(document).textOutline();
    Types::Pen const pen = Types::Pen::fromQPen(outline);
    out.outline.color = pen.color;
    out.outline.width = pen.width;
    out.outline.enabled = pen.enabled;
    out.textWidth = titleItem->textWidth();
    storeTransform(titleItem, out);
}

void TitleOverlayProvider::storeItem(SvgItem const* svgItem, Overlay::Item& out) const
{
    if (!svgItem)
        return;
    out.text = svgItem->toSvgText().toStdString();
    storeTransform(svgItem, out);
}

void TitleOverlayProvider::storeItem(VideoItem const* videoItem, Overlay::Item& out) const
{
    if (!videoItem)
        return;
    storeTransform(videoItem, out);
}

void TitleOverlayProvider::createOverlayPreset(Overlay::Preset const& preset, int start, int end, int sourcePosition,
    int sourceDuration, QTimeLine const* timeline, QGraphicsScene* scene,
    Animation::TransformationEnvelope const* moveEnvelope) const
{
    if (!scene)
        return;
    auto found = m_scripts->find(QString::fromStdString(preset.scriptId));
    if (found == m_scripts->end())
        found = m_scripts->find(emptyScript);
    if (found == m_scripts->end() || !found->second.builder)
        return;
    SceneTiming timing;
    timing.start = start;
    timing.end = end;
    timing.speed = preset.scriptSpeed;
    timing.timeline = timeline;

    if (!moveEnvelope) {
        found->second.builder(preset, timing, scene);
        return;
    }

    QList<QGraphicsItem*> const before = scene->items(Qt::DescendingOrder);
    QSet<QGraphicsItem*> const earlier(before.begin(), before.end());
    found->second.builder(preset, timing, scene);
    QList<QGraphicsItem*> added;
    for (QGraphicsItem* item : scene->items(Qt::DescendingOrder)) {
        if (!earlier.contains(item))
            added.push_front(item); // bottom of the stacking order first
    }

    QRectF const sceneRect = scene->sceneRect();
    auto* frame = new FrameItem();
    frame->setRect(sceneRect);
    TitleHelper::addVisibilitySwitcher(frame, timing);
    for (QGraphicsItem* item : added) {
        if (!item->parentItem())
            item->setParentItem(frame);
    }

    auto* transform
        = new EnvelopeTransformationTransform(timeline, start, end, sourcePosition, sourceDuration, sceneRect, scene);
    transform->setEnvelope(moveEnvelope);
    QList<QGraphicsTransform*> transformations = frame->transformations();
    transformations.append(transform);
    frame->setTransformations(transformations);

    auto* opacity = new EnvelopeOpacityAnimation(frame);
    opacity->setEnvelope(moveEnvelope);
    opacity->setTimings(start, end, sourcePosition, sourceDuration);

    auto* mediator = new RelativeTimeMediator(const_cast<QTimeLine*>(timeline), frame);
    mediator->setRelativeRange(start, end);
    auto* wrapper = new TimelineAnimationWrapper(opacity, frame);
    QObject::connect(mediator, &RelativeTimeMediator::timeChanged, wrapper, &TimelineAnimationWrapper::setCurrentTime);

    scene->addItem(frame);
}
