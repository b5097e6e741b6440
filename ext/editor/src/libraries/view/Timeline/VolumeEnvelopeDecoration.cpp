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
    Timeline::Clip const* clip = modelClip();
    if (!clip)
        return;
    Message::View<Timeline::Clip>::SetterChain chain(TimelineItems::sceneOf(target())->clipView(), clip);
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
    if (segmentDrag())
        return qint64(scenePos.x());
    return EnvelopeDecoration::editTimestamp(scenePos);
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
    Animation::VolumeEnvelope* shown = workingCopyToShow();
    if (!shown)
        return;
    Animation::VolumeEnvelope& working = *shown;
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

    if (!showsTarget())
        return;
    std::vector<QPointF> points;
    points.reserve(working.keyValues.size());
    for (Key const& key : working.keyValues)
        points.push_back(mapScenePointFromKeyValue(key));
    placeHandles(points, Qt::SizeAllCursor);
    for (std::size_t i = 0; i < points.size(); ++i)
        handles()[i]->setToolTip(percent(working.keyValues[i].value));

    QPainterPath path(mapScenePointFromKeyValue(Key(0.0, working.valueAt(0.0))));
    for (QPointF const& point : points)
        path.lineTo(point);
    path.lineTo(mapScenePointFromKeyValue(Key(1.0, working.valueAt(1.0))));
    path.connectPath(path.toReversed());
    drawLine(path);
    if (target()->isMuted())
        envelopeLine()->unsetCursor();
    else
        envelopeLine()->setCursor(Qt::SizeVerCursor);
}

std::optional<std::size_t> TimelineScene::VolumeEnvelopeDecoration::segmentAt(QPointF const& scenePos) const
{
    return currentEnvelope().indexIntervalOf(mapStepFromScenePoint(scenePos)).first;
}

void TimelineScene::VolumeEnvelopeDecoration::segmentGrabbed(std::size_t index, QPointF const&)
{
    auto const& keys = currentEnvelope().keyValues;
    m_leftStart = keys[index].value;
    m_rightStart = index + 1 < keys.size() ? keys[index + 1].value : m_leftStart;
}

bool TimelineScene::VolumeEnvelopeDecoration::dragKeys(QPointF const& pressScenePos, QPointF const& scenePos)
{
    Animation::VolumeEnvelope& working = currentEnvelope();
    auto& keys = working.keyValues;
    std::size_t const i = std::size_t(currentHandleIndex());
    double const vp = mapValueFromScenePoint(pressScenePos);
    double const v = mapValueFromScenePoint(scenePos);
    if (segmentDrag()) {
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
        double const t = mapStepFromScenePoint(scenePos);
        StepLimits const limits = stepLimits(i);
        if (limits.lowest <= limits.highest) {
            keys[i].step = std::max(std::min(t, limits.highest), limits.lowest);
            keys[i].value = std::clamp(v, 0.0, 1.0);
            std::stable_sort(keys.begin(), keys.end(), [](Key const& a, Key const& b) { return a.step < b.step; });
        }
    }
    return true;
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
