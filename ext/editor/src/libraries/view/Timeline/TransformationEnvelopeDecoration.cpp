#include "Timeline/TransformationEnvelopeDecoration.h"

#include "Timeline/ItemSupport.h"

#include "Timeline/Clip.h"

#include <QCursor>
#include <QGraphicsPixmapItem>

#include <algorithm>

TimelineScene::TransformationEnvelopeDecoration::TransformationEnvelopeDecoration(Mode mode)
    : PubSub::Agent("TransformationEnvelopeDecoration")
    , m_mode(mode)
{
    subscribeAll(typeid(Animation::TransformationEnvelope).name());
}

TimelineScene::TransformationEnvelopeDecoration::~TransformationEnvelopeDecoration()
{
    m_arrows.clear();
    unsubscribeAll(typeid(Animation::TransformationEnvelope).name());
}

Animation::TransformationEnvelope const* TimelineScene::TransformationEnvelopeDecoration::shownEnvelope() const
{
    if (!target())
        return nullptr;
    switch (m_mode) {
    case Crop:
        return target()->cropEnvelope();
    case Move:
        return target()->moveEnvelope();
    }
    return nullptr;
}

Animation::TransformationEnvelope const* TimelineScene::TransformationEnvelopeDecoration::clipEnvelopePointer() const
{
    Timeline::Clip const* clip = target() ? target()->clip() : nullptr;
    if (!clip)
        return nullptr;
    switch (m_mode) {
    case Crop:
        return clip->cropEnvelope;
    case Move:
        return clip->moveEnvelope;
    }
    return nullptr;
}

Animation::TransformationEnvelope const*
TimelineScene::TransformationEnvelopeDecoration::clipEnvelopePointerOverrided() const
{
    return shownEnvelope();
}

void TimelineScene::TransformationEnvelopeDecoration::setClipEnvelope(Animation::TransformationEnvelope* envelope)
{
    std::unique_ptr<Animation::TransformationEnvelope> owned(envelope);
    Timeline::Clip const* clip = modelClip();
    if (!clip || (m_mode != Crop && m_mode != Move))
        return;
    Message::View<Timeline::Clip>::SetterChain chain(TimelineItems::sceneOf(target())->clipView(), clip);
    if (m_mode == Crop)
        chain->cropEnvelope = owned.release();
    else
        chain->moveEnvelope = owned.release();
}

void TimelineScene::TransformationEnvelopeDecoration::overrideClipEnvelope(
    Animation::TransformationEnvelope const* envelope)
{
    if (!target())
        return;
    if (m_mode == Crop)
        target()->overrideCropEnvelope(envelope);
    else if (m_mode == Move)
        target()->overrideMoveEnvelope(envelope);
}

Transformation::Object TimelineScene::TransformationEnvelopeDecoration::mapValueFromScenePoint(
    QPointF const& scenePos) const
{
    return currentEnvelope().valueAt(mapStepFromScenePoint(scenePos));
}

QPointF TimelineScene::TransformationEnvelopeDecoration::mapScenePointFromKeyValue(Key const& key) const
{
    if (!target() || (m_mode != Crop && m_mode != Move))
        return {};
    QRectF const s = target()->mapRectToScene(target()->paintedRect());
    Timeline::ClipTiming const t = target()->timing();
    double const x = double(t.timestamp) + (double(t.sourceDuration) * key.step - double(t.sourcePosition));
    double const y = m_mode == Crop ? s.y() + s.height() - target()->cropEnvelopeMargin()
                                    : s.y() + target()->moveEnvelopeMargin();
    return QPointF(x, double(int(y)));
}

void TimelineScene::TransformationEnvelopeDecoration::updateDecoration()
{
    Animation::TransformationEnvelope* shown = workingCopyToShow();
    if (!shown)
        return;
    Animation::TransformationEnvelope const& working = *shown;
    if (handles().size() != working.keyValues.size()) {
        rebuildHandles(working.keyValues.size());
        m_arrows.clear();
        QPixmap const arrow = target() ? target()->envelopeActiveArrowPixmap() : QPixmap();
        double const handleWidth = target() ? target()->envelopeHandlePixmap().width() : 0;
        for (auto const& handle : handles()) {
            auto* item = new QGraphicsPixmapItem(arrow, handle.data());
            item->setTransformationMode(Qt::SmoothTransformation);
            // Just left of the handle, vertically centred.
            item->setPos(-handleWidth * 0.5 - arrow.width(), -arrow.height() * 0.5);
            m_arrows.insert(handle.data(), item);
        }
    }
    if (!showsTarget())
        return;
    auto const& keys = working.keyValues;
    std::vector<QPointF> points;
    points.reserve(keys.size());
    for (Key const& key : keys)
        points.push_back(mapScenePointFromKeyValue(key));
    placeHandles(points, Qt::SizeHorCursor);

    QPainterPath path;
    if (!keys.empty()) {
        path.moveTo(points.front());
        Transformation::Object previous = keys.front().value;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            QGraphicsItem* arrow = m_arrows.value(handles()[i].data());
            // The line runs only where the picture moves or zooms.
            bool const changes = !(keys[i].value == previous);
            if (changes)
                path.lineTo(points[i]);
            if (arrow)
                arrow->setVisible(changes);
            path.moveTo(points[i]);
            previous = keys[i].value;
        }
        path.connectPath(path.toReversed());
    }
    drawLine(path);
    envelopeLine()->setCursor(segmentDrag() ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void TimelineScene::TransformationEnvelopeDecoration::addPoint(QPointF const& scenePos)
{
    // An empty envelope is never started from the timeline.
    if (!currentEnvelope().keyValues.empty())
        EnvelopeDecoration::addPoint(scenePos);
}

void TimelineScene::TransformationEnvelopeDecoration::clearPoints()
{
    if (Animation::TransformationEnvelope const* envelope = shownEnvelope())
        publish(Animation::ClearRequest<Animation::TransformationEnvelope>(envelope));
}

void TimelineScene::TransformationEnvelopeDecoration::editPointByIndex(unsigned long index)
{
    Animation::TransformationEnvelope const* envelope = shownEnvelope();
    if (!envelope || index >= envelope->keyValues.size())
        return;
    if (TimelineScene* owner = TimelineItems::sceneOf(target())) {
        if (m_mode == Crop)
            emit owner->panAndZoomRequested();
        else
            emit owner->animationRequested();
    }
    publish(Animation::KeyValueEditRequest<Animation::TransformationEnvelope>(envelope, index));
}

void TimelineScene::TransformationEnvelopeDecoration::notify(
    Animation::KeyValueEditRequest<Animation::TransformationEnvelope> const& request)
{
    HandleList const all = handles();
    for (auto const& handle : all)
        handle->setActive(false);
    Animation::TransformationEnvelope const* envelope = clipEnvelopePointer();
    if (envelope && envelope == request.object && request.index < all.size())
        all[std::size_t(request.index)]->setActive(true);
}

std::optional<std::size_t> TimelineScene::TransformationEnvelopeDecoration::segmentAt(QPointF const& scenePos) const
{
    auto const index = currentEnvelope().indexIntervalOf(mapStepFromScenePoint(scenePos)).first;
    // Left of the first key or from the last one on there is no segment to drag.
    if (!index || *index + 1 >= currentEnvelope().keyValues.size())
        return std::nullopt;
    return index;
}

void TimelineScene::TransformationEnvelopeDecoration::segmentGrabbed(std::size_t index, QPointF const& scenePos)
{
    envelopeLine()->setCursor(Qt::ClosedHandCursor);
    m_pressOffset = mapStepFromScenePoint(scenePos) - currentEnvelope().keyValues[index].step;
}

bool TimelineScene::TransformationEnvelopeDecoration::dragKeys(QPointF const&, QPointF const& scenePos)
{
    Animation::TransformationEnvelope& working = currentEnvelope();
    std::size_t const i = std::size_t(currentHandleIndex());
    if (i >= working.keyValues.size())
        return false;
    double const t0 = working.keyValues[i].step;
    double const t = mapStepFromScenePoint(scenePos) - m_pressOffset;
    StepLimits limits = stepLimits(i);
    if (segmentDrag() && i + 1 < working.keyValues.size()) {
        // The segment's right key keeps its distance and its own gap to the key after it.
        double const width = working.keyValues[i + 1].step - t0;
        auto const beyond = working.envelopeIntervalOf(i + 1);
        limits.highest = beyond.second ? (beyond.second->step - clipMinimalGap()) - width : limits.clipEnd - width;
    }
    if (limits.lowest <= limits.highest) {
        double const delta = std::max(std::min(t, limits.highest), limits.lowest) - t0;
        working.keyValues[i].step += delta;
        if (segmentDrag() && i + 1 < working.keyValues.size())
            working.keyValues[i + 1].step += delta;
        Animation::TransformationEnvelope sorted;
        sorted.defaultValue = working.defaultValue;
        for (Key const& key : working.keyValues)
            sorted.addKeyValue(key);
        working.keyValues = std::move(sorted.keyValues);
    }
    return true;
}

void TimelineScene::TransformationEnvelopeDecoration::editFinish(QPointF const& scenePos)
{
    // The line shows the open hand again also when the drag changed nothing and nothing is redrawn.
    if (target() && envelopeLine())
        envelopeLine()->setCursor(Qt::OpenHandCursor);
    m_pressOffset = 0;
    Base::editFinish(scenePos);
}

void TimelineScene::TransformationEnvelopeDecoration::showToolTipAt(QPointF const&) const
{ }

bool TimelineScene::TransformationEnvelopeDecoration::pointAvailable(unsigned long) const
{
    return true;
}
