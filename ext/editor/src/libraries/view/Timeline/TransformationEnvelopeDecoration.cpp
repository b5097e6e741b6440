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

Animation::TransformationEnvelope TimelineScene::TransformationEnvelopeDecoration::clipEnvelope() const
{
    Animation::TransformationEnvelope const* model = clipEnvelopePointer();
    return model ? *model : Animation::TransformationEnvelope();
}

void TimelineScene::TransformationEnvelopeDecoration::setClipEnvelope(Animation::TransformationEnvelope* envelope)
{
    std::unique_ptr<Animation::TransformationEnvelope> owned(envelope);
    TimelineScene* owner = TimelineItems::sceneOf(target());
    if (!owner || !target() || (m_mode != Crop && m_mode != Move))
        return;
    Timeline::Clip const* clip = target()->clip() ? target()->clip() : owner->supplyClip(target());
    if (!clip)
        return;
    Message::View<Timeline::Clip>::SetterChain chain(owner->clipView(), clip);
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

double TimelineScene::TransformationEnvelopeDecoration::mapStepFromScenePoint(QPointF const& scenePos) const
{
    if (!target())
        return 0;
    Timeline::ClipTiming const t = target()->timing();
    return (double(t.sourcePosition) + (scenePos.x() - double(t.timestamp))) / double(t.sourceDuration);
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
    if (!isInitialized())
        return;
    Animation::TransformationEnvelope& working = currentEnvelope();
    if (!editInProgress())
        working = clipEnvelope();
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
    EnvelopeItem* line = envelopeLine();
    line->setVisible(target() != nullptr);
    if (!target() || !timingUsable()) {
        line->setVisible(false);
        for (auto const& handle : handles())
            handle->setVisible(false);
        return;
    }
    ClipItem* clip = target();
    QRectF const c = clip->sceneBoundingRect();
    QRectF const inside = c.adjusted(-0.001, 0, 0.001, 0);
    bool const muted = clip->isMuted();
    float const scale = TimelineItems::styleOf(clip).iconScaleFactor();

    QPainterPath path;
    auto const& keys = working.keyValues;
    if (!keys.empty()) {
        path.moveTo(mapScenePointFromKeyValue(keys.front()));
        Transformation::Object previous = keys.front().value;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            QPointF const pos = mapScenePointFromKeyValue(keys[i]);
            HandleItem* handle = handles()[i].data();
            handle->setNormalPixmap(clip->envelopeHandlePixmap());
            handle->setActivePixmap(clip->envelopeActiveHandlePixmap());
            handle->setScale(scale);
            handle->align();
            handle->setPos(pos);
            handle->setVisible(!muted && inside.contains(pos));
            handle->setZValue(clip->zValue() + 50);
            handle->setEnabled(!muted);
            if (muted)
                handle->unsetCursor();
            else
                handle->setCursor(Qt::SizeHorCursor);
            QGraphicsItem* arrow = m_arrows.value(handle);
            if (arrow)
                arrow->setVisible(false);
            // The line runs only where the picture moves or zooms.
            if (!(keys[i].value == previous)) {
                path.lineTo(pos);
                if (arrow)
                    arrow->setVisible(true);
            }
            path.moveTo(pos);
            previous = keys[i].value;
        }
        path.connectPath(path.toReversed());
    }
    line->setVisible(!muted);
    line->setPath(path);
    line->setClipRect(c);
    QPen pen(clip->envelopeActiveColor());
    pen.setWidth(TimelineItems::styleOf(clip).envelopeWidth());
    pen.setCosmetic(true);
    pen.setStyle(Qt::SolidLine);
    line->setPen(pen);
    line->setZValue(clip->zValue() + 45);
    line->setCursor(m_segmentDrag ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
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

void TimelineScene::TransformationEnvelopeDecoration::editStart(QGraphicsItem const* item, QPointF const& scenePos)
{
    if (!target() || !timingUsable())
        return;
    auto const& keys = currentEnvelope().keyValues;
    if (isEnvelope(item)) {
        double const t = mapStepFromScenePoint(scenePos);
        auto const index = currentEnvelope().indexIntervalOf(t).first;
        // Left of the first key or from the last one on there is no segment to drag.
        if (!index || *index + 1 >= keys.size() || *index >= handles().size())
            return;
        currentHandleIndex() = int(*index);
        currentHandle() = handles()[*index].data();
        envelopeLine()->setCursor(Qt::ClosedHandCursor);
        m_segmentDrag = true;
        m_pressOffset = t - keys[*index].step;
    } else {
        int const index = handleIndexOf(handles(), item);
        if (index < 0)
            return;
        currentHandleIndex() = index;
        currentHandle() = handles()[std::size_t(index)].data();
    }
    target()->setData(1, true);
}

void TimelineScene::TransformationEnvelopeDecoration::editProcess(QPointF const&, QPointF const& scenePos)
{
    if (!target() || !currentHandle())
        return;
    TimelineScene* owner = TimelineItems::sceneOf(target());
    if (owner && clipEnvelopePointer() == clipEnvelopePointerOverrided())
        owner->onEditStarted();
    Animation::TransformationEnvelope& working = currentEnvelope();
    std::size_t const i = std::size_t(currentHandleIndex());
    if (i >= working.keyValues.size())
        return;
    double const t0 = working.keyValues[i].step;
    double const t = mapStepFromScenePoint(scenePos) - m_pressOffset;
    double const gap = clipMinimalGap();
    QRectF const c = target()->sceneBoundingRect();
    double tMin = mapStepFromScenePoint(c.topLeft());
    double const right = mapStepFromScenePoint(QPointF(c.x() + c.width(), c.y()));
    double tMax = right;
    auto const around = working.envelopeIntervalOf(i);
    if (around.first)
        tMin = std::max(tMin, around.first->step + gap);
    if (around.second)
        tMax = std::min(tMax, around.second->step - gap);
    if (m_segmentDrag && i + 1 < working.keyValues.size()) {
        double const width = working.keyValues[i + 1].step - t0;
        auto const beyond = working.envelopeIntervalOf(i + 1);
        tMax = beyond.second ? (beyond.second->step - gap) - width : right - width;
    }
    if (tMin <= tMax) {
        double const delta = std::max(std::min(t, tMax), tMin) - t0;
        working.keyValues[i].step += delta;
        if (m_segmentDrag && i + 1 < working.keyValues.size())
            working.keyValues[i + 1].step += delta;
        Animation::TransformationEnvelope sorted;
        sorted.defaultValue = working.defaultValue;
        for (Key const& key : working.keyValues)
            sorted.addKeyValue(key);
        working.keyValues = std::move(sorted.keyValues);
    }
    overrideClipEnvelope(&working);
    updateDecoration();
    if (owner)
        owner->onEditProgress(editTimestamp(scenePos));
}

void TimelineScene::TransformationEnvelopeDecoration::editFinish(QPointF const& scenePos)
{
    if (!target())
        return;
    qint64 const ts = editTimestamp(scenePos);
    currentHandleIndex() = -1;
    currentHandle() = nullptr;
    m_segmentDrag = false;
    m_pressOffset = 0;
    if (envelopeLine())
        envelopeLine()->setCursor(Qt::OpenHandCursor);
    target()->setData(1, false);
    commitEdit(ts);
}

void TimelineScene::TransformationEnvelopeDecoration::showToolTipAt(QPointF const&) const
{ }

bool TimelineScene::TransformationEnvelopeDecoration::pointAvailable(unsigned long) const
{
    return true;
}
