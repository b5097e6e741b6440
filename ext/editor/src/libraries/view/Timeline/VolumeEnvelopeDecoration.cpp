#include "Timeline/VolumeEnvelopeDecoration.h"

#include "Timeline/ItemSupport.h"
#include "Timeline/TimelineGraphicsView.h"

#include "Timeline/Clip.h"

#include <QToolTip>

#include <algorithm>

namespace {

QString percent(double value)
{
    return QStringLiteral("%1%").arg(int(value * 100));
}

} // namespace

TimelineScene::VolumeEnvelopeDecoration::VolumeEnvelopeDecoration() = default;

TimelineScene::VolumeEnvelopeDecoration::~VolumeEnvelopeDecoration() = default;

Animation::VolumeEnvelope TimelineScene::VolumeEnvelopeDecoration::clipEnvelope() const
{
    Animation::VolumeEnvelope const* model = clipEnvelopePointer();
    return model ? *model : Animation::VolumeEnvelope();
}

Animation::VolumeEnvelope const* TimelineScene::VolumeEnvelopeDecoration::clipEnvelopePointer() const
{
    return target() && target()->clip() ? target()->clip()->volumeEnvelope : nullptr;
}

Animation::VolumeEnvelope const* TimelineScene::VolumeEnvelopeDecoration::clipEnvelopePointerOverrided() const
{
    return target() ? target()->volumeEnvelope() : nullptr;
}

void TimelineScene::VolumeEnvelopeDecoration::setClipEnvelope(Animation::VolumeEnvelope* envelope)
{
    std::unique_ptr<Animation::VolumeEnvelope> owned(envelope);
    TimelineScene* owner = TimelineItems::sceneOf(target());
    Timeline::Clip const* clip = !target() ? nullptr : target()->clip() ? target()->clip() : owner ? owner->supplyClip(target()) : nullptr;
    if (!owner || !clip)
        return;
    Message::View<Timeline::Clip>::SetterChain chain(owner->clipView(), clip);
    chain->volumeEnvelope = owned.release();
}

void TimelineScene::VolumeEnvelopeDecoration::overrideClipEnvelope(Animation::VolumeEnvelope const* envelope)
{
    if (target())
        target()->overrideVolumeEnvelope(envelope);
}

int TimelineScene::VolumeEnvelopeDecoration::halfHandle() const
{
    return target() ? target()->envelopeHandlePixmap().width() / 2 : 0;
}

QRectF TimelineScene::VolumeEnvelopeDecoration::valueBand() const
{
    if (!target())
        return {};
    int const h = halfHandle();
    return target()->paintedRect().adjusted(0, h, 0, -h);
}

qint64 TimelineScene::VolumeEnvelopeDecoration::editTimestamp(QPointF const& scenePos) const
{
    if (m_segmentDrag)
        return qint64(scenePos.x());
    return EnvelopeDecoration::editTimestamp(scenePos);
}

double TimelineScene::VolumeEnvelopeDecoration::mapStepFromScenePoint(QPointF const& scenePos) const
{
    if (!target())
        return 0;
    Timeline::ClipTiming const t = target()->timing();
    return (double(t.sourcePosition) + (scenePos.x() - double(t.timestamp))) / double(t.sourceDuration);
}

double TimelineScene::VolumeEnvelopeDecoration::mapValueFromScenePoint(QPointF const& scenePos) const
{
    if (!target())
        return 0;
    QRectF const r = target()->paintedRect();
    int const h = halfHandle();
    double const y = target()->mapFromScene(scenePos).y();
    return (r.y() + r.height() - h - y) / (r.height() - 2 * h);
}

QPointF TimelineScene::VolumeEnvelopeDecoration::mapScenePointFromKeyValue(Key const& key) const
{
    if (!target())
        return {};
    QRectF const s = target()->mapRectToScene(valueBand());
    Timeline::ClipTiming const t = target()->timing();
    return QPointF(double(t.sourceDuration) * key.step + double(t.timestamp) - double(t.sourcePosition),
        s.y() + s.height() - s.height() * key.value);
}

void TimelineScene::VolumeEnvelopeDecoration::updateDecoration()
{
    if (!isInitialized())
        return;
    Animation::VolumeEnvelope& working = currentEnvelope();
    if (!editInProgress())
        working = clipEnvelope();
    auto const hasKeyAt = [&working](double step) {
        return std::any_of(working.keyValues.begin(), working.keyValues.end(),
            [step](Key const& key) { return qFuzzyCompare(key.step, step); });
    };
    // Both ends of the media always carry a key.
    if (!hasKeyAt(0.0))
        working.addKeyValue(Key(0.0, 1.0));
    if (!hasKeyAt(1.0))
        working.addKeyValue(Key(1.0, 1.0));
    if (handles().size() != working.keyValues.size())
        rebuildHandles(working.keyValues.size());

    EnvelopeItem* line = envelopeLine();
    line->setVisible(target() != nullptr);
    if (!target() || !timingUsable()) {
        line->setVisible(false);
        for (auto const& handle : handles())
            handle->setVisible(false);
        return;
    }
    ClipItem* clip = target();
    QPointF const p0 = mapScenePointFromKeyValue(Key(0.0, working.valueAt(0.0)));
    QPointF const p1 = mapScenePointFromKeyValue(Key(1.0, working.valueAt(1.0)));
    QRectF const c = clip->sceneBoundingRect();
    QRectF const inside = c.adjusted(-0.001, 0, 0.001, 0);
    bool const muted = clip->isMuted();
    float const scale = TimelineItems::styleOf(clip).iconScaleFactor();

    QPainterPath path(p0);
    for (std::size_t i = 0; i < working.keyValues.size(); ++i) {
        Key const& key = working.keyValues[i];
        QPointF const pos = mapScenePointFromKeyValue(key);
        HandleItem* handle = handles()[i].data();
        handle->setNormalPixmap(clip->envelopeHandlePixmap());
        handle->setActivePixmap(clip->envelopeActiveHandlePixmap());
        handle->setScale(scale);
        handle->align();
        handle->setPos(pos);
        handle->setToolTip(percent(key.value));
        handle->setVisible(!muted && inside.contains(pos));
        handle->setZValue(clip->zValue() + 50);
        handle->setEnabled(!muted);
        if (muted)
            handle->unsetCursor();
        else
            handle->setCursor(Qt::SizeAllCursor);
        path.lineTo(pos);
    }
    path.lineTo(p1);
    path.connectPath(path.toReversed());

    line->setVisible(!muted);
    line->setPath(path);
    line->setClipRect(c);
    QPen pen(clip->envelopeActiveColor());
    pen.setWidth(TimelineItems::styleOf(clip).envelopeWidth());
    pen.setCosmetic(true);
    line->setPen(pen);
    line->setZValue(clip->zValue() + 45);
    if (muted)
        line->unsetCursor();
    else
        line->setCursor(Qt::SizeVerCursor);
}

void TimelineScene::VolumeEnvelopeDecoration::editStart(QGraphicsItem const* item, QPointF const& scenePos)
{
    if (!target() || !timingUsable())
        return;
    Animation::VolumeEnvelope const& working = currentEnvelope();
    if (isEnvelope(item)) {
        auto const index = working.indexIntervalOf(mapStepFromScenePoint(scenePos)).first;
        if (!index || *index >= handles().size())
            return;
        currentHandleIndex() = int(*index);
        currentHandle() = handles()[*index].data();
        m_segmentDrag = true;
        m_leftStart = working.keyValues[*index].value;
        m_rightStart = *index + 1 < working.keyValues.size() ? working.keyValues[*index + 1].value : m_leftStart;
    } else {
        int const index = handleIndexOf(handles(), item);
        if (index < 0)
            return;
        currentHandleIndex() = index;
        currentHandle() = handles()[std::size_t(index)].data();
    }
    showToolTipAt(scenePos);
    target()->setData(1, true);
}

void TimelineScene::VolumeEnvelopeDecoration::editProcess(QPointF const& pressScenePos, QPointF const& scenePos)
{
    if (!target() || !currentHandle())
        return;
    TimelineScene* owner = TimelineItems::sceneOf(target());
    if (owner && clipEnvelopePointer() == clipEnvelopePointerOverrided())
        owner->onEditStarted();
    Animation::VolumeEnvelope& working = currentEnvelope();
    auto& keys = working.keyValues;
    std::size_t const i = std::size_t(currentHandleIndex());
    double const vp = mapValueFromScenePoint(pressScenePos);
    double const v = mapValueFromScenePoint(scenePos);
    if (m_segmentDrag) {
        // Both ends keep their difference; the drag stops when either reaches a limit.
        double d = v - vp;
        d = std::min(d, 1 - std::max(m_leftStart, m_rightStart));
        d = std::max(d, -std::min(m_leftStart, m_rightStart));
        if (i < keys.size())
            keys[i].value = m_leftStart + d;
        if (i + 1 < keys.size())
            keys[i + 1].value = m_rightStart + d;
    } else if (i == 0 || i + 1 == keys.size()) {
        keys[i].value = std::clamp(v, 0.0, 1.0);
    } else {
        double const gap = clipMinimalGap();
        double const t = mapStepFromScenePoint(scenePos);
        QRectF const c = target()->sceneBoundingRect();
        double tMin = mapStepFromScenePoint(c.topLeft());
        double tMax = mapStepFromScenePoint(QPointF(c.x() + c.width(), c.y()));
        auto const around = working.envelopeIntervalOf(i);
        if (around.first)
            tMin = std::max(tMin, around.first->step + gap);
        if (around.second)
            tMax = std::min(tMax, around.second->step - gap);
        if (tMin <= tMax) {
            keys[i].step = std::max(std::min(t, tMax), tMin);
            keys[i].value = std::clamp(v, 0.0, 1.0);
            std::stable_sort(keys.begin(), keys.end(), [](Key const& a, Key const& b) { return a.step < b.step; });
        }
    }
    overrideClipEnvelope(&working);
    updateDecoration();
    showToolTipAt(scenePos);
    if (owner)
        owner->onEditProgress(editTimestamp(scenePos));
}

void TimelineScene::VolumeEnvelopeDecoration::editFinish(QPointF const& scenePos)
{
    if (!target())
        return;
    qint64 const ts = editTimestamp(scenePos);
    currentHandleIndex() = -1;
    currentHandle() = nullptr;
    m_segmentDrag = false;
    target()->setData(1, false);
    commitEdit(ts);
}

void TimelineScene::VolumeEnvelopeDecoration::showToolTipAt(QPointF const& scenePos) const
{
    TimelineScene const* owner = TimelineItems::sceneOf(target());
    if (!target() || !owner || !owner->view())
        return;
    double const t = std::clamp(mapStepFromScenePoint(scenePos), 0.0, 1.0);
    double const v = currentEnvelope().valueAt(t);
    QGraphicsView* view = owner->view();
    QPoint const global = view->mapToGlobal(view->mapFromScene(mapScenePointFromKeyValue(Key(t, v))));
    // On the line at the pointer's time, not at the pointer.
    QToolTip::showText(global, percent(v));
}

bool TimelineScene::VolumeEnvelopeDecoration::pointAvailable(unsigned long index) const
{
    std::size_t const count = currentEnvelope().keyValues.size();
    return index != 0 && count > 0 && index != count - 1;
}

void TimelineScene::VolumeEnvelopeDecoration::editPointByIndex(unsigned long)
{ }
